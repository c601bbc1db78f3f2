# The engines a studio's server scales out on: PostgreSQL for the store (libpqxx) and Redis sorted
# sets for the ranks (hiredis), so several server processes can share one store and one index.
pkg_check_modules(PQXX REQUIRED IMPORTED_TARGET libpqxx)
pkg_check_modules(HIREDIS REQUIRED IMPORTED_TARGET hiredis)

add_library(longshot_backend_scale STATIC
  ${CMAKE_CURRENT_LIST_DIR}/store/PostgresStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ranks/RedisRankIndex.cpp)
target_include_directories(longshot_backend_scale PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(longshot_backend_scale PUBLIC PkgConfig::PQXX PkgConfig::HIREDIS Threads::Threads)
