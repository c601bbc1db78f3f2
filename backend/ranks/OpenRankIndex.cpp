/*
 * Chooses the rank index by the form of the URL and returns a factory for it, without creating an
 * index yet.
 */
#include "backend/ranks/OpenRankIndex.h"

#include "backend/ranks/MemoryRankIndex.h"
#include "backend/ranks/RedisRankIndex.h"

#include <stdexcept>

namespace backend {

RankIndexFactory OpenRankIndex(const std::string& url) {
    // The statistic's name is unused, since each call makes a separate index.
    if (url == "memory")
        return [](const std::string&) -> std::unique_ptr<RankIndex> { return std::make_unique<MemoryRankIndex>(); };
    if (url.starts_with("redis://") || url.starts_with("redis+unix://")) return RedisRankIndex::Factory(url);
    throw std::runtime_error("ranks " + url + ": not \"memory\" nor \"redis://HOST:PORT\"");
}

} // namespace backend
