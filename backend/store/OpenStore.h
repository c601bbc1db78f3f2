#pragma once

#include "backend/store/Store.h"

#include <memory>

namespace backend {

// The store a --store URL names: "sqlite:PATH" or "postgresql://...". Throws std::runtime_error
// naming the URL when it is of no known kind or cannot be opened.
std::unique_ptr<Store> OpenStore(const std::string& url);

}  // namespace backend
