#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace backend {

// A key of user data, title data, content or a statistic: [A-Za-z0-9_.-]{1,64}, and never "." or
// "..", which the pattern lets through but which name folders rather than a content file.
bool IsValidKey(std::string_view key);
// Why a display name is refused, or nullopt when it is fine: 1-25 characters of valid UTF-8 with no
// control characters. Blanks are kept as sent.
std::optional<std::string> DisplayNameProblem(std::string_view name);
// Whether text is valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);
// The region of the first language of an Accept-Language header, upper-cased ("zh-CN,zh;q=0.9" ->
// "CN", "zh-Hans-TW" -> "TW"); empty when it names none.
std::string RegionFromAcceptLanguage(std::string_view header);

}  // namespace backend
