#include "platform/ads/LocalAdSettings.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace platform {
namespace {

struct Limit {
    const char* key;
    double LocalAdSettings::*field;
    double low, high;
};
constexpr Limit kNumbers[] = {
    {"fill", &LocalAdSettings::fill, 0, 1},
    {"latency", &LocalAdSettings::latency, 0, 3600},
    {"fail", &LocalAdSettings::fail, 0, 1},
    {"retry", &LocalAdSettings::retry, 0.1, 3600},
    {"videoSeconds", &LocalAdSettings::videoSeconds, 0.1, 3600},
    {"skipAfter", &LocalAdSettings::skipAfter, 0, 3600},
};
// The keys the command line may set.
constexpr std::string_view kOverridable[] = {"fill", "latency", "fail"};

std::string RangeText(const Limit& limit) {
    auto number = [](double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    };
    return "from " + number(limit.low) + " to " + number(limit.high);
}

const Limit* FindLimit(std::string_view key) {
    for (const Limit& limit : kNumbers)
        if (key == limit.key) return &limit;
    return nullptr;
}

bool Set(LocalAdSettings& settings, const Limit& limit, double value, std::string& error) {
    if (!std::isfinite(value) || value < limit.low || value > limit.high) {
        error = std::string(limit.key) + " must be a number " + RangeText(limit);
        return false;
    }
    settings.*limit.field = value;
    return true;
}

} // namespace

bool LocalAdSettings::Read(const nlohmann::json& settings, std::string& error) {
    if (!settings.is_object()) {
        error = "localNetwork must be an object";
        return false;
    }
    for (const auto& [key, value] : settings.items()) {
        if (const Limit* limit = FindLimit(key)) {
            if (!value.is_number()) {
                error = key + " must be a number " + RangeText(*limit);
                return false;
            }
            if (!Set(*this, *limit, value.get<double>(), error)) return false;
            continue;
        }
        std::string* text = key == "overlay"           ? &overlay
                            : key == "standardBanner"  ? &standardBanner
                            : key == "smartBanner"     ? &smartBanner
                            : key == "rectangleBanner" ? &rectangleBanner
                                                       : nullptr;
        if (!text) {
            error = "unknown key \"" + key + "\"";
            return false;
        }
        if (!value.is_string() || value.get<std::string>().empty()) {
            error = key + " must be a template's path";
            return false;
        }
        *text = value.get<std::string>();
    }
    return true;
}

bool LocalAdSettings::ApplyOverrides(std::string_view text, std::string& error) {
    LocalAdSettings changed = *this;
    for (bool more = !text.empty(); more;) {
        const size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        more = comma != std::string_view::npos; // "fill=1," ends in an empty part, which is refused
        if (more) text = text.substr(comma + 1);
        const size_t equals = part.find('=');
        const std::string_view key = part.substr(0, equals);
        const bool known = std::find(std::begin(kOverridable), std::end(kOverridable), key) != std::end(kOverridable);
        if (equals == std::string_view::npos || !known) {
            error = "\"" + std::string(part) + "\" is not fill=N, latency=N or fail=N";
            return false;
        }
        const std::string value(part.substr(equals + 1));
        double number = 0;
        size_t used = 0;
        try {
            number = std::stod(value, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        const Limit& limit = *FindLimit(key);
        if (value.empty() || used != value.size()) {
            error = std::string(key) + " must be a number " + RangeText(limit) + ", not \"" + value + "\"";
            return false;
        }
        if (!Set(changed, limit, number, error)) return false;
    }
    *this = changed;
    return true;
}

} // namespace platform
