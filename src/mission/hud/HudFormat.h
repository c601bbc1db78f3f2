#pragma once

#include <string>
#include <string_view>

namespace platform {
class Component;
} // namespace platform

namespace game {

// Numbers in a HUD label's words. The label's LocalizedText holds its format for each language
// ("+{0} Coins", "+{0} コイン"); this is the format of the current language, or `fallback` for a
// label without one.
std::string LocalizedFormat(const platform::Component& label, std::string_view fallback);

// `format` with its first "{0}" replaced by `value`.
std::string FillFormat(std::string_view format, std::string_view value);

} // namespace game
