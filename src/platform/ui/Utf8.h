#pragma once

#include <string>
#include <string_view>

namespace platform::utf8 {

// Code points of UTF-8 text; a malformed byte reads as U+FFFD.
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view text);
void Append(std::string& out, char32_t c);
// The number of code points (what a person counts as characters, for limits).
size_t Length(std::string_view text);

} // namespace platform::utf8
