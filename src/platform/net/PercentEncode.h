#pragma once

#include <string>
#include <string_view>

namespace platform {

// Every byte but A-Z a-z 0-9 - . _ ~ as %XX (upper-case hex), so the text stays one path segment
// or query value whatever it holds; a blank becomes %20.
std::string PercentEncode(std::string_view text);

} // namespace platform
