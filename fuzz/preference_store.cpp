// The preference store's values: keys and values of any bytes, written, read back and deleted
// in an in-memory store, against a plain map of what should be there. The input is a list of
// operations: one byte (the operation), then a key and, for a write, a value, each a length
// byte and that many bytes.
#include "FuzzSupport.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <variant>

#include "platform/store/PreferenceStore.h"

namespace {

using Value = std::variant<int, float, std::string>;

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t Byte() { return empty() ? 0 : data_[at_++]; }
    std::string Text() {
        const std::size_t n = std::min<std::size_t>(Byte(), size_ - std::min(at_, size_));
        std::string s(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return s;
    }
    template <class T>
    T Number() {
        std::uint8_t raw[sizeof(T)] = {};
        for (auto& b : raw) b = Byte();
        T value;
        std::memcpy(&value, raw, sizeof(T));
        return value;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// What the store must answer for `key`, given what was last written there.
void Check(const platform::PreferenceStore& store, const std::string& key, const std::optional<Value>& expected) {
    if (store.HasKey(key) != expected.has_value()) std::abort();
    if (!expected) {
        if (store.GetInt(key, 7) != 7 || store.GetString(key, "none") != "none") std::abort();
        return;
    }
    if (const int* i = std::get_if<int>(&*expected)) {
        if (store.GetInt(key, ~*i) != *i) std::abort();
    } else if (const float* f = std::get_if<float>(&*expected)) {
        // The same number comes back; any NaN as a NaN (SQLite keeps no NaN's bits).
        const float read = store.GetFloat(key, 1.5f);
        if (std::isnan(*f) ? !std::isnan(read) : read != *f) std::abort();
    } else if (store.GetString(key, std::get<std::string>(*expected) + "x") != std::get<std::string>(*expected)) {
        std::abort();
    }
}

} // namespace

namespace {
// One store for the target's life, as the game has one: each input starts from it emptied.
std::unique_ptr<platform::PreferenceStore> kept;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    kept = std::make_unique<platform::PreferenceStore>("fuzz-prefs.db", platform::PreferenceStore::Keeping::InMemory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    platform::PreferenceStore& store = *kept;
    store.DeleteAll();
    std::map<std::string, Value> model;
    Reader in(bytes, size);
    while (!in.empty()) {
        const std::uint8_t op = in.Byte() % 6;
        const std::string key = in.Text();
        switch (op) {
        case 0:
            model[key] = in.Number<int>();
            store.SetInt(key, std::get<int>(model[key]));
            break;
        case 1:
            model[key] = in.Number<float>();
            store.SetFloat(key, std::get<float>(model[key]));
            break;
        case 2:
            model[key] = in.Text();
            store.SetString(key, std::get<std::string>(model[key]));
            break;
        case 3:
            model.erase(key);
            store.DeleteKey(key);
            break;
        case 4:
            if (in.Byte() == 0) {
                model.clear();
                store.DeleteAll();
            }
            break;
        default:
            store.Describe(key);
            break;
        }
        const auto it = model.find(key);
        Check(store, key, it == model.end() ? std::nullopt : std::optional<Value>(it->second));
    }
    for (const auto& [key, value] : model) Check(store, key, value);
    return 0;
}
