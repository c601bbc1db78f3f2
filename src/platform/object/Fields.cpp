#include "platform/object/Fields.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/engine/Engine.h"
#include "platform/object/DataJson.h"

namespace platform {

Fields::Fields(const nlohmann::json& data, Engine& engine, Resolver resolver, std::string where)
    : data_(data), engine_(engine), resources_(engine.resources()), resolver_(std::move(resolver)),
      where_(std::move(where)) {}

bool Fields::Has(std::string_view key) const { return data_.is_object() && data_.contains(key); }

const nlohmann::json* Fields::Find(std::string_view key) {
    if (!data_.is_object()) return nullptr;
    auto it = data_.find(key);
    if (it == data_.end()) return nullptr;
    read_.emplace(key);
    return &*it;
}

void Fields::Fail(std::string_view key, std::string_view problem) const {
    throw DataError(where_ + ": field \"" + std::string(key) + "\": " + std::string(problem));
}

namespace {
// A bound as the messages write it: 0, 1, 0.5, 180, or the name of the field it comes from.
std::string BoundText(double bound, std::string_view name) {
    if (!name.empty()) return std::string(name);
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, bound).ptr;
    return std::string(text, end);
}
// NaN fails every comparison; an infinity passes none of the rules either.
bool Above(double value, double bound) { return std::isfinite(value) && value > bound; }
bool AtLeast(double value, double bound) { return std::isfinite(value) && value >= bound; }
} // namespace

void Fields::RequireAbove(std::string_view key, double value, double bound, std::string_view boundName) const {
    if (!Above(value, bound)) Fail(key, "must be above " + BoundText(bound, boundName));
}

void Fields::RequireAtLeast(std::string_view key, double value, double bound, std::string_view boundName) const {
    if (!AtLeast(value, bound)) Fail(key, "must be " + BoundText(bound, boundName) + " or more");
}

void Fields::RequireBelow(std::string_view key, double value, double bound) const {
    if (!(std::isfinite(value) && value < bound)) Fail(key, "must be below " + BoundText(bound, {}));
}

void Fields::RequireRange(std::string_view key, double value, double lo, double hi) const {
    if (!(AtLeast(value, lo) && value <= hi)) {
        Fail(key, "must be from " + BoundText(lo, {}) + " to " + BoundText(hi, {}));
    }
}

void Fields::RequireAbove(std::string_view key, const Vector2& size, double bound, std::string_view boundName) const {
    if (!Above(size.x, bound) || !Above(size.y, bound)) {
        Fail(key, "every side must be above " + BoundText(bound, boundName));
    }
}

void Fields::RequireAtLeast(std::string_view key, const Vector3& size, double bound, std::string_view boundName) const {
    if (!AtLeast(size.x, bound) || !AtLeast(size.y, bound) || !AtLeast(size.z, bound)) {
        Fail(key, "every side must be " + BoundText(bound, boundName) + " or more");
    }
}

void Fields::Finish() const {
    if (!data_.is_object()) return;
    for (const auto& [k, v] : data_.items()) {
        if (k == "type" || k == "enabled") continue;
        if (!read_.contains(k)) throw DataError(where_ + ": unknown field \"" + k + "\"");
    }
}

bool Fields::Get(std::string_view key, bool& out) {
    const nlohmann::json* v = Find(key);
    if (!v) return false;
    if (!v->is_boolean()) Fail(key, "expected true or false");
    out = v->get<bool>();
    return true;
}

bool Fields::Get(std::string_view key, int& out) {
    const nlohmann::json* v = Find(key);
    if (!v) return false;
    if (v->is_number()) {
        const auto n = DataInt(*v);
        if (!n)
            Fail(key, "expected an integer from " + std::to_string(std::numeric_limits<int>::min()) + " to " +
                          std::to_string(std::numeric_limits<int>::max()));
        out = *n;
    } else if (v->is_string() && v->get<std::string>().rfind("0x", 0) == 0) {
        // Masks such as "0x953fffeb": up to 32 bits, kept as the int with those bits.
        const std::string& text = v->get_ref<const std::string&>();
        std::uint32_t bits = 0;
        const auto [end, error] = std::from_chars(text.data() + 2, text.data() + text.size(), bits, 16);
        if (text.size() == 2 || error == std::errc::invalid_argument || end != text.data() + text.size())
            Fail(key, "\"" + text + "\" is not a hexadecimal number");
        if (error == std::errc::result_out_of_range) Fail(key, "\"" + text + "\" does not fit in 32 bits");
        out = static_cast<int>(bits);
    } else {
        Fail(key, "expected an integer");
    }
    return true;
}

bool Fields::Get(std::string_view key, float& out) {
    double d = out;
    if (!Get(key, d)) return false;
    out = static_cast<float>(d);
    return true;
}

bool Fields::Get(std::string_view key, double& out) {
    const nlohmann::json* v = Find(key);
    if (!v) return false;
    if (!v->is_number()) Fail(key, "expected a number");
    out = v->get<double>();
    return true;
}

bool Fields::Get(std::string_view key, std::string& out) {
    const nlohmann::json* v = Find(key);
    if (!v) return false;
    if (!v->is_string()) Fail(key, "expected a string");
    out = v->get<std::string>();
    return true;
}

namespace {
std::vector<float> Numbers(const nlohmann::json& v, size_t n, const std::function<void()>& fail) {
    if (!v.is_array() || v.size() != n) fail();
    std::vector<float> out;
    for (const auto& x : v) {
        if (!x.is_number()) fail();
        out.push_back(x.get<float>());
    }
    return out;
}
} // namespace

bool Fields::Get(std::string_view key, Vector2& out) {
    const nlohmann::json* v = Find(key);
    if (!v) return false;
    auto n = Numbers(*v, 2, [&] { Fail(key, "expected [x, y]"); });
    out = {n[0], n[1]};
    return true;
}

bool Fields::Get(std::string_view key, Vector3& out) {
    const nlohmann::json* v = Find(key);
    if (!v) return false;
    auto n = Numbers(*v, 3, [&] { Fail(key, "expected [x, y, z]"); });
    out = {n[0], n[1], n[2]};
    return true;
}

bool Fields::Get(std::string_view key, Quaternion& out) {
    Vector3 e;
    if (!Get(key, e)) return false;
    out = Quaternion::Euler(e);
    return true;
}

bool Fields::Get(std::string_view key, Color& out) {
    const nlohmann::json* v = Find(key);
    if (!v) return false;
    if (v->is_string()) {
        const std::string s = v->get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Fail(key, "expected \"#RRGGBB\" or \"#RRGGBBAA\"");
        auto ch = [&](size_t i) {
            try {
                return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f;
            } catch (...) {
                Fail(key, "expected \"#RRGGBB\" or \"#RRGGBBAA\"");
            }
        };
        out = {ch(1), ch(3), ch(5), s.size() == 9 ? ch(7) : 1.0f};
        return true;
    }
    if (!v->is_array() || (v->size() != 3 && v->size() != 4)) Fail(key, "expected [r, g, b, a]");
    auto n = Numbers(*v, v->size(), [&] { Fail(key, "expected [r, g, b, a]"); });
    out = {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
    return true;
}

bool Fields::Get(std::string_view key, TemplateRef& out) { return GetResource<Template>(key, out); }

bool Fields::Get(std::string_view key, std::vector<std::string>& out) {
    const nlohmann::json* v = Find(key);
    if (!v) return false;
    if (!v->is_array()) Fail(key, "expected an array of strings");
    out.clear();
    for (const auto& x : *v) {
        if (!x.is_string()) Fail(key, "expected an array of strings");
        out.push_back(x.get<std::string>());
    }
    return true;
}

bool Fields::Get(std::string_view key, std::vector<float>& out) {
    const nlohmann::json* v = Find(key);
    if (!v) return false;
    if (!v->is_array()) Fail(key, "expected an array of numbers");
    out = Numbers(*v, v->size(), [&] { Fail(key, "expected an array of numbers"); });
    return true;
}

bool Fields::Get(std::string_view key, std::vector<int>& out) {
    const nlohmann::json* v = Find(key);
    if (!v) return false;
    if (!v->is_array()) Fail(key, "expected an array of integers");
    out.clear();
    for (const auto& x : *v) {
        const auto n = x.is_number_integer() ? DataInt(x) : std::nullopt;
        if (!n) Fail(key, "expected an array of integers that fit an int");
        out.push_back(*n);
    }
    return true;
}

bool Fields::Get(std::string_view key, Ref<GameObject>& out) {
    const nlohmann::json* v = Find(key);
    if (!v) return false;
    if (v->is_null()) {
        out = nullptr;
        return true;
    }
    if (!v->is_string()) Fail(key, "expected an object path");
    GameObject* go = resolver_(v->get<std::string>());
    if (!go) Fail(key, "no object at path \"" + v->get<std::string>() + "\"");
    out = go;
    return true;
}

} // namespace platform
