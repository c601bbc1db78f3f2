#pragma once

#include "backend/ranks/RankIndex.h"

namespace backend {

// The rank indexes a --ranks URL names: "memory" or "redis://HOST:PORT". Throws std::runtime_error
// naming the URL when it is of no known kind.
RankIndexFactory OpenRankIndex(const std::string& url);

}  // namespace backend
