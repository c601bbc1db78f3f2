#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// How deep data may nest: JSON levels in one file, and objects in one build (children and the
// templates they instance, counted together). The deepest shipped file has 18 levels; the limit
// keeps every recursive walk over data well inside the stack.
inline constexpr int kMaxDataDepth = 64;

// Parses one data file's text. Anything the parser rejects (bad syntax, invalid UTF-8, a number
// out of range) or nesting deeper than kMaxDataDepth throws DataError naming `file`.
nlohmann::json ParseDataJson(std::string_view text, const std::string& file);

// The int a JSON number holds: a whole number (2 or 2.0) within int's range; otherwise nothing.
std::optional<int> DataInt(const nlohmann::json& value);

} // namespace platform
