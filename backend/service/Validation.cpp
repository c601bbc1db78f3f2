/*
 * Checks and takes apart text byte by byte, independent of the locale. IsValidUtf8 and
 * DisplayNameProblem both walk a string through NextCodePoint, which moves the index only past a
 * well-formed sequence, so a caller must stop at the first failure or it would loop for ever.
 */
#include "backend/service/Validation.h"

#include <cstdint>

namespace backend {

namespace {

bool IsAsciiAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Decodes the code point at text[i], moving i past it; nullopt on a malformed sequence.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  int length = 0;
  char32_t point = 0;
  char32_t lowest = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, point = lead & 0x1F, lowest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, point = lead & 0x0F, lowest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, point = lead & 0x07, lowest = 0x10000;
  } else {
    return std::nullopt;
  }
  // Comes before the loop so that a sequence cut short by the end of the text is not read past it.
  if (i + length > text.size()) return std::nullopt;
  for (int k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    point = (point << 6) | (next & 0x3F);
  }
  // The bytes C0 AF decode to 0x2F, below the 0x80 that a two-byte form must reach, so this
  // overlong slash is refused.
  if (point < lowest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return std::nullopt;
  i += length;
  return point;
}

}  // namespace

bool IsValidKey(std::string_view key) {
  if (key.empty() || key.size() > 64 || key == "." || key == "..") return false;
  for (const char c : key)
    if (!IsAsciiAlpha(c) && !(c >= '0' && c <= '9') && c != '_' && c != '.' && c != '-') return false;
  return true;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();)
    if (!NextCodePoint(text, i)) return false;
  return true;
}

std::optional<std::string> DisplayNameProblem(std::string_view name) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < name.size();) {
    const auto point = NextCodePoint(name, i);
    if (!point) return "the display name is not valid UTF-8";
    if (*point < 0x20 || (*point >= 0x7F && *point <= 0x9F)) return "the display name holds a control character";
    // Counts code points, not bytes: 25 three-byte characters take 75 bytes and still pass, while
    // a letter with a separate combining accent counts as two.
    ++count;
  }
  if (count == 0) return "the display name is empty";
  if (count > 25) return "the display name is longer than 25 characters";
  return std::nullopt;
}

std::string RegionFromAcceptLanguage(std::string_view header) {
  const auto end = header.find_first_of(",;");
  std::string_view tag = header.substr(0, end);
  while (!tag.empty() && tag.front() == ' ') tag.remove_prefix(1);
  while (!tag.empty() && tag.back() == ' ') tag.remove_suffix(1);
  // Subtags after the language: a 4-letter script may come first; the region is 2 letters.
  auto dash = tag.find_first_of("-_");
  while (dash != std::string_view::npos) {
    tag.remove_prefix(dash + 1);
    dash = tag.find_first_of("-_");
    // With no further dash this takes the whole rest, so the last subtag is tested too before the
    // loop ends.
    const auto subtag = tag.substr(0, dash);
    if (subtag.size() == 2 && IsAsciiAlpha(subtag[0]) && IsAsciiAlpha(subtag[1])) {
      std::string region(subtag);
      // Clearing bit 0x20 turns 'c' (0x63) into 'C' (0x43); this holds only for letters, which the
      // check above ensures.
      for (auto& c : region) c = static_cast<char>(c & ~0x20);
      return region;
    }
  }
  return {};
}

}  // namespace backend
