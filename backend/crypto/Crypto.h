#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace backend {

// Bytes from the operating system's random source (getrandom). Throws std::runtime_error when the
// source fails; never falls back to a weaker generator.
std::string RandomBytes(std::size_t count);
// Lower-case hexadecimal of bytes.
std::string Hex(std::string_view bytes);
// SHA-256 of data, as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view data);
// HMAC-SHA-256 of data under key, as 64 lower-case hex digits.
std::string HmacSha256Hex(std::string_view key, std::string_view data);
// Compares two texts in a time that does not depend on where they differ.
bool ConstantTimeEqual(std::string_view a, std::string_view b);

}  // namespace backend
