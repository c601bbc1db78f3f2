/*
 * Forwards each static preference call to one process-wide store pointer, which Install sets and
 * the other calls look up afresh. While it is null, reads hand back the caller's default and
 * HasKey answers false. The pointer is borrowed: nothing here deletes the store, so whoever
 * installs one must install null or another store before destroying it.
 */
#include "platform/store/PreferenceStore.h"

namespace platform {
namespace {
// Returns a reference so that Install can assign through it; the static inside is null until then,
// even for calls made during static initialisation.
PreferenceStore*& InstalledStore() {
    static PreferenceStore* store = nullptr;
    return store;
}
} // namespace

void PlayerPrefs::Install(PreferenceStore* store) { InstalledStore() = store; }
PreferenceStore* PlayerPrefs::Installed() { return InstalledStore(); }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    PreferenceStore* s = InstalledStore();
    return s != nullptr ? s->GetInt(key, defaultValue) : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    PreferenceStore* s = InstalledStore();
    return s != nullptr ? s->GetFloat(key, defaultValue) : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    PreferenceStore* s = InstalledStore();
    return s != nullptr ? s->GetString(key, defaultValue) : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    if (PreferenceStore* s = InstalledStore()) s->SetInt(key, value);
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    if (PreferenceStore* s = InstalledStore()) s->SetFloat(key, value);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    if (PreferenceStore* s = InstalledStore()) s->SetString(key, value);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    PreferenceStore* s = InstalledStore();
    return s != nullptr && s->HasKey(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    if (PreferenceStore* s = InstalledStore()) s->DeleteKey(key);
}

void PlayerPrefs::WriteTogether(const std::function<void()>& writes) {
    if (PreferenceStore* s = InstalledStore()) {
        s->WriteTogether(writes);
    } else {
        // The callback's other effects still happen, and an exception from it goes straight to the
        // caller.
        writes();
    }
}

// Every write is already committed and flushed when it returns, so there is nothing to do.
void PlayerPrefs::Save() {}

} // namespace platform
