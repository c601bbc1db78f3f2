#include "platform/object/DataJson.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/object/DataError.h"

namespace platform {

nlohmann::json ParseDataJson(std::string_view text, const std::string& file) {
    const auto deepest = [&file](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        // The depth counts the open arrays and objects around the one being started.
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= kMaxDataDepth) {
            throw DataError(file + ": nested deeper than " + std::to_string(kMaxDataDepth) + " levels");
        }
        return true;
    };
    try {
        return nlohmann::json::parse(text, deepest);
    } catch (const nlohmann::json::exception& e) {
        throw DataError(file + ": not valid JSON: " + e.what());
    }
}

std::optional<int> DataInt(const nlohmann::json& value) {
    constexpr int kLow = std::numeric_limits<int>::min();
    constexpr int kHigh = std::numeric_limits<int>::max();
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(kHigh)) return std::nullopt;
        return static_cast<int>(n);
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n < kLow || n > kHigh) return std::nullopt;
        return static_cast<int>(n);
    }
    if (value.is_number_float()) {
        // Checked before the conversion, which is undefined outside int's range.
        const double d = value.get<double>();
        if (!(d >= kLow && d <= kHigh) || std::floor(d) != d) return std::nullopt;
        return static_cast<int>(d);
    }
    return std::nullopt;
}

} // namespace platform
