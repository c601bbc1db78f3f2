// TEMPORARY: replaced by the SQLite store on merge.
// An in-memory PreferenceStore and the PlayerPrefs front, so that code reading preferences links
// and can be tested before the real store arrives. Nothing is written to disk.
#include <charconv>
#include <map>
#include <variant>

#include "platform/store/PreferenceStore.h"

namespace platform {

// Each key maps to one variant, so a key has a single type at a time. Nothing here fills
// movedAside, as no file is ever opened.
struct PreferenceStore::Impl {
    std::filesystem::path file;
    std::optional<std::filesystem::path> movedAside;
    std::map<std::string, std::variant<int, float, std::string>> values;
};

// The path is only remembered for file() to return.
PreferenceStore::PreferenceStore(const std::filesystem::path& file) : impl_(std::make_unique<Impl>()) {
    impl_->file = file;
}
PreferenceStore::~PreferenceStore() = default;

namespace {
// T is deduced from the fallback, so the type of the caller's default picks which alternative is
// looked for. A missing key and a key held as another type both give the fallback, with no
// conversion: after SetInt("a", 3), GetFloat("a", 1.5f) returns 1.5, while HasKey("a") is true.
template <class T, class Map> T Read(const Map& values, const std::string& key, const T& fallback) {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : fallback;
}
} // namespace

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    return Read(impl_->values, key, defaultValue);
}
float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    return Read(impl_->values, key, defaultValue);
}
std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Read(impl_->values, key, defaultValue);
}
// Indexing creates the entry when the key is new; assigning then replaces both the value and its
// type, so a float stored earlier under this key is gone.
void PreferenceStore::SetInt(const std::string& key, int value) { impl_->values[key] = value; }
void PreferenceStore::SetFloat(const std::string& key, float value) { impl_->values[key] = value; }
void PreferenceStore::SetString(const std::string& key, const std::string& value) { impl_->values[key] = value; }
bool PreferenceStore::HasKey(const std::string& key) const { return impl_->values.count(key) > 0; }
// Erasing a key that is not there does nothing.
void PreferenceStore::DeleteKey(const std::string& key) { impl_->values.erase(key); }
void PreferenceStore::DeleteAll() { impl_->values.clear(); }

std::string PreferenceStore::Describe(const std::string& key) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return "absent";
    if (const int* i = std::get_if<int>(&it->second)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&it->second)) {
        char buffer[32];
        // Without a precision, to_chars writes the shortest text that reads back as the same
        // float, so 0.1f becomes "0.1". It adds no terminating zero, which is why the string is
        // built up to the returned end pointer.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, *f).ptr;
        return std::string(buffer, end);
    }
    // Int and float have been ruled out above, so the string alternative is the one left.
    return std::get<std::string>(it->second);
}

const std::filesystem::path& PreferenceStore::file() const { return impl_->file; }
const std::optional<std::filesystem::path>& PreferenceStore::movedAside() const { return impl_->movedAside; }

namespace {
PreferenceStore*& InstalledStore() {
    static PreferenceStore* store = nullptr;
    return store;
}
} // namespace

// Ownership stays with the caller, who must replace the pointer before the store goes away.
void PlayerPrefs::Install(PreferenceStore* store) { InstalledStore() = store; }
PreferenceStore* PlayerPrefs::Installed() { return InstalledStore(); }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return InstalledStore() ? InstalledStore()->GetInt(key, defaultValue) : defaultValue;
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return InstalledStore() ? InstalledStore()->GetFloat(key, defaultValue) : defaultValue;
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return InstalledStore() ? InstalledStore()->GetString(key, defaultValue) : defaultValue;
}
void PlayerPrefs::SetInt(const std::string& key, int value) {
    if (InstalledStore()) InstalledStore()->SetInt(key, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    if (InstalledStore()) InstalledStore()->SetFloat(key, value);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    if (InstalledStore()) InstalledStore()->SetString(key, value);
}
bool PlayerPrefs::HasKey(const std::string& key) { return InstalledStore() && InstalledStore()->HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) {
    if (InstalledStore()) InstalledStore()->DeleteKey(key);
}
// Values live only in the map, so there is nothing to flush.
void PlayerPrefs::Save() {}

} // namespace platform
