/*
 * Picks the store by the URL's prefix: SqliteStore gets just the path after the seven characters
 * of "sqlite:", while PostgresStore gets the whole URL under either spelling of its scheme.
 */
#include "backend/store/OpenStore.h"

#include "backend/store/PostgresStore.h"
#include "backend/store/SqliteStore.h"

namespace backend {

std::unique_ptr<Store> OpenStore(const std::string& url) {
    if (url.starts_with("sqlite:")) {
        const std::string path = url.substr(7);
        if (path.empty()) throw std::runtime_error("store " + url + ": no file after \"sqlite:\"");
        return std::make_unique<SqliteStore>(path);
    }
    if (url.starts_with("postgresql://") || url.starts_with("postgres://")) return std::make_unique<PostgresStore>(url);
    throw std::runtime_error("store " + url + ": not \"sqlite:PATH\" nor \"postgresql://...\"");
}

} // namespace backend
