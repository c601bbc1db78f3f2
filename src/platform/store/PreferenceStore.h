#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The player's key-value preference store: int, float and string values by key, kept in SQLite
// (WAL, synchronous FULL) under the player's data folder. A write is durable when it returns.
// A store file that is corrupt or no store at all is moved aside (never deleted), the error is
// logged, and the store starts empty. A file this user may not open or write is left as it is: the
// store then keeps its values in memory and the log says how to mend the file's access.
class PreferenceStore {
public:
    enum class Keeping { OnDisk, InMemory };

    // Opens (or creates) the store file at `file`; its folder is created when missing. Kept in
    // memory, the store never touches `file` and names it only in its log lines.
    explicit PreferenceStore(const std::filesystem::path& file, Keeping keeping = Keeping::OnDisk);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Runs `writes` (Set*, Delete* calls) so that they are kept all together or none of them: a
    // crash part-way keeps none. An exception from `writes` takes them all back and is rethrown.
    void WriteTogether(const std::function<void()>& writes);

    // The stored value as the driver prints it ("absent" when missing): ints in decimal, floats
    // in their shortest round-trip form, strings as they are.
    std::string Describe(const std::string& key) const;

    // A number that changes with every write, delete and transaction through this store and is
    // never shared by two stores of one process: a reader may keep what it read while it stays.
    std::uint64_t revision() const;

    const std::filesystem::path& file() const;
    // Where a bad store file was moved to at open, if that happened.
    const std::optional<std::filesystem::path>& movedAside() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The game's way to the store (like a device's preference API): a static front that forwards to
// the store the front end installed. With none installed, reads return their defaults and writes
// are dropped.
class PlayerPrefs {
public:
    static void Install(PreferenceStore* store);
    static PreferenceStore* Installed();

    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    // See PreferenceStore::WriteTogether; with no store, `writes` just runs.
    static void WriteTogether(const std::function<void()>& writes);
    // Writes are durable when they return; kept for callers that flush before quitting.
    static void Save();
};

} // namespace platform
