#include "backend/ranks/OpenRankIndex.h"

#include "backend/ranks/MemoryRankIndex.h"

#include <stdexcept>

namespace backend {

RankIndexFactory OpenRankIndex(const std::string& url) {
  if (url == "memory")
    return [](const std::string&) -> std::unique_ptr<RankIndex> { return std::make_unique<MemoryRankIndex>(); };
  if (url.starts_with("redis://")) throw std::runtime_error("ranks " + url + ": this build has no Redis index");
  throw std::runtime_error("ranks " + url + ": not \"memory\" nor \"redis://HOST:PORT\"");
}

}  // namespace backend
