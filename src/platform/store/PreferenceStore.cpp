#include "platform/store/PreferenceStore.h"

#include "platform/log/Log.h"
#include "platform/store/SafeFile.h"

#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <sqlite3.h>
#include <string_view>

namespace platform {
namespace {

namespace fs = std::filesystem;

// The type column: what the value was written as.
constexpr std::string_view kInt = "int";
constexpr std::string_view kFloat = "float";
constexpr std::string_view kString = "string";

// Files SQLite keeps beside the store; they travel with it when it is moved aside.
constexpr std::array<std::string_view, 3> kCompanions = {"-wal", "-shm", "-journal"};

struct DbClose {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbClose>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

// Resets a statement when the scope ends, whatever happened in it.
class StmtScope {
public:
    explicit StmtScope(sqlite3_stmt* s) : s_(s) {}
    ~StmtScope() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StmtScope(const StmtScope&) = delete;
    StmtScope& operator=(const StmtScope&) = delete;

private:
    sqlite3_stmt* s_;
};

std::string ShortestFloat(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// SQLite's message for the last failure, with the system's reason when there was one.
std::string ErrorOf(sqlite3* db) {
    std::string out = sqlite3_errmsg(db);
    if (const int err = sqlite3_system_errno(db); err != 0) out += std::string(" (") + std::strerror(err) + ")";
    return out;
}

// A multi-line report folded onto one log line, cut short when long.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ';';
    if (text.size() > 300) text = text.substr(0, 300) + "...";
    return text;
}

std::string_view TextOf(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    if (text == nullptr) return {};
    return {text, static_cast<size_t>(sqlite3_column_bytes(s, column))};
}

// Result of an attempt to open: an error, and whether it says the file itself is bad (moved
// aside) rather than the machine being in trouble (busy, out of memory, disk errors).
struct OpenFailure {
    std::string reason;
    bool fileIsBad = true;
    bool needsAccess = false; // the user may not read or write the file: the fix is theirs to make
};

bool AccessCode(int code) {
    switch (code & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return true;
    default:
        return false;
    }
}

// A store file this short cannot hold SQLite's header: nothing in it can be read back.
constexpr std::uintmax_t kShortestStore = 100;

constexpr int kBusyMilliseconds = 100;

// Only what SQLite says of the file's contents makes it bad. A file this user may not open or
// write (another owner, its mode, a read-only folder) is fine as it is and must not be moved.
bool FileIsBadCode(int code) {
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_ERROR: // e.g. a table of the same name with other columns
    case SQLITE_SCHEMA:
        return true;
    default:
        return false;
    }
}

// Revisions come from one counter for all stores, so a store opened where another was closed
// never repeats the revision a reader kept.
std::uint64_t NextRevision() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

} // namespace

struct PreferenceStore::Impl {
    fs::path file;
    std::optional<fs::path> movedAside;
    bool inMemory = false;
    std::mutex mutex;
    Db db;
    Stmt get, set, del, delAll;
    std::atomic<std::uint64_t> revision{NextRevision()};

    void Touch() { revision = NextRevision(); }

    std::optional<OpenFailure> Unusable() const;
    std::optional<OpenFailure> TryOpen(const std::string& target);
    void Open();
    void OpenInMemory();
    std::string Where() const { return "preference store " + file.string(); }
    void LogFailure(std::string_view what, std::string_view key) const {
        Log::Error(Where() + ": cannot " + std::string(what) + " key '" + std::string(key) + "': " + ErrorOf(db.get()));
    }

    // Runs `onRow(statement)` on the stored row of `key`; false when there is none (or on errors).
    template <class OnRow>
    bool Lookup(const std::string& key, OnRow&& onRow) {
        std::lock_guard lock(mutex);
        sqlite3_stmt* s = get.get();
        StmtScope scope(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            onRow(s);
            return true;
        }
        if (rc != SQLITE_DONE) LogFailure("read", key);
        return false;
    }

    template <class Bind>
    void Write(const std::string& key, std::string_view type, Bind&& bindValue) {
        std::lock_guard lock(mutex);
        sqlite3_stmt* s = set.get();
        StmtScope scope(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 2, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
        bindValue(s, 3);
        if (sqlite3_step(s) != SQLITE_DONE) LogFailure("write", key);
        Touch();
    }
};

// What is wrong with the file before SQLite looks: a folder in its place, or a file too short to
// be a store (SQLite would take it for a new one and write over it, silently). An empty file is
// a fresh store, and said to be one.
std::optional<OpenFailure> PreferenceStore::Impl::Unusable() const {
    std::error_code ec;
    if (fs::is_directory(file, ec)) return OpenFailure{"a folder stands in its place", true};
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size >= kShortestStore) return std::nullopt;
    if (size == 0) {
        Log::Warning(Where() + ": the file is empty, no preferences were kept in it; starting fresh");
        return std::nullopt;
    }
    return OpenFailure{"it holds only " + std::to_string(size) + " bytes, too few for a store", true};
}

std::optional<OpenFailure> PreferenceStore::Impl::TryOpen(const std::string& target) {
    get.reset();
    set.reset();
    del.reset();
    delAll.reset();
    db.reset();
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(target.c_str(), &raw, flags, nullptr);
    db.reset(raw);
    if (rc != SQLITE_OK) {
        const std::string reason = raw != nullptr ? ErrorOf(raw) : sqlite3_errstr(rc);
        return OpenFailure{reason, FileIsBadCode(rc), AccessCode(rc)};
    }
    sqlite3_extended_result_codes(raw, 1);
    // Another program holding the file locked must not stall the game's frames: a write that
    // waits longer than this is logged and dropped.
    sqlite3_busy_timeout(raw, kBusyMilliseconds);
    const auto failure = [&]() {
        const int code = sqlite3_errcode(raw);
        return OpenFailure{ErrorOf(raw), FileIsBadCode(code), AccessCode(code)};
    };
    // SQLite falls back to reading only when the file or its folder is write-protected.
    if (sqlite3_db_readonly(raw, "main") == 1) return OpenFailure{"the file can be read but not written", false, true};

    // The journal mode is answered as a row; anything but "wal" means the file refused it.
    Stmt mode;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(raw, "PRAGMA journal_mode=WAL", -1, &s, nullptr) != SQLITE_OK) return failure();
    mode.reset(s);
    if (sqlite3_step(s) != SQLITE_ROW) return failure();
    const std::string journal(TextOf(s, 0));
    mode.reset();
    if (journal != "wal" && !inMemory) return OpenFailure{"journal mode stays '" + journal + "'", true};

    if (sqlite3_exec(raw, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) return failure();

    // A damaged file may open cleanly and fail only on some page: look at every page once now.
    if (sqlite3_prepare_v2(raw, "PRAGMA quick_check", -1, &s, nullptr) != SQLITE_OK) return failure();
    Stmt check(s);
    const int checkRc = sqlite3_step(s);
    if (checkRc != SQLITE_ROW) return failure();
    const std::string verdict(TextOf(s, 0));
    check.reset();
    if (verdict != "ok") return OpenFailure{"integrity check: " + OneLine(verdict), true};

    if (sqlite3_exec(raw, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return failure();

    const auto prepare = [&](Stmt& into, const char* sql) {
        sqlite3_stmt* p = nullptr;
        const int prc = sqlite3_prepare_v3(raw, sql, -1, SQLITE_PREPARE_PERSISTENT, &p, nullptr);
        into.reset(p);
        return prc == SQLITE_OK;
    };
    if (!prepare(get, "SELECT type, value FROM prefs WHERE key = ?1") ||
        !prepare(set, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value") ||
        !prepare(del, "DELETE FROM prefs WHERE key = ?1") || !prepare(delAll, "DELETE FROM prefs"))
        return failure();
    return std::nullopt;
}

void PreferenceStore::Impl::Open() {
    std::error_code ec;
    const fs::path folder = file.parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);

    auto failure = Unusable();
    if (!failure) failure = TryOpen(file.string());
    if (!failure) {
        std::string syncError;
        if (!folder.empty()) SafeFile::SyncFolder(folder, syncError);
        return;
    }
    if (failure->fileIsBad && fs::symlink_status(file, ec).type() != fs::file_type::not_found) {
        db.reset();
        std::string moveError;
        movedAside = SafeFile::MoveAside(file, moveError, kCompanions);
        if (movedAside) {
            Log::Error(Where() + ": cannot be used (" + failure->reason + "); moved aside to " + movedAside->string() +
                       ", starting empty");
            if (!moveError.empty()) Log::Error(Where() + ": " + moveError);
            failure = TryOpen(file.string());
            if (!failure) return;
        } else {
            Log::Error(Where() + ": cannot be used (" + failure->reason + ") nor moved aside (" + moveError + ")");
        }
    }
    Log::Error(Where() + ": cannot open (" + failure->reason +
               "); keeping preferences in memory only, they will not be kept after quitting" +
               (failure->needsAccess ? "; to keep them, give this user read and write access to the file and its "
                                       "folder (its owner and mode), then start again"
                                     : ""));
    OpenInMemory();
}

void PreferenceStore::Impl::OpenInMemory() {
    inMemory = true;
    if (const auto failure = TryOpen(":memory:"))
        Log::Error(Where() + ": cannot open a store in memory either (" + failure->reason + ")");
}

PreferenceStore::PreferenceStore(const fs::path& file, Keeping keeping) : impl_(std::make_unique<Impl>()) {
    impl_->file = file;
    if (keeping == Keeping::OnDisk) {
        impl_->Open();
    } else {
        impl_->OpenInMemory();
    }
}

PreferenceStore::~PreferenceStore() = default;

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    if (!impl_->get) return defaultValue;
    int out = defaultValue;
    impl_->Lookup(key, [&](sqlite3_stmt* s) {
        if (TextOf(s, 0) != kInt) return;
        if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) {
            Log::Error(impl_->Where() + ": key '" + key + "' is marked int but holds no integer");
            return;
        }
        const sqlite3_int64 v = sqlite3_column_int64(s, 1);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            Log::Error(impl_->Where() + ": key '" + key + "' holds " + std::to_string(v) + ", out of int range");
            return;
        }
        out = static_cast<int>(v);
    });
    return out;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    if (!impl_->get) return defaultValue;
    float out = defaultValue;
    impl_->Lookup(key, [&](sqlite3_stmt* s) {
        if (TextOf(s, 0) != kFloat) return;
        switch (sqlite3_column_type(s, 1)) {
        case SQLITE_FLOAT:
        case SQLITE_INTEGER:
            out = static_cast<float>(sqlite3_column_double(s, 1));
            break;
        case SQLITE_NULL: // SQLite keeps a NaN as NULL
            out = std::numeric_limits<float>::quiet_NaN();
            break;
        default:
            Log::Error(impl_->Where() + ": key '" + key + "' is marked float but holds no number");
        }
    });
    return out;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    if (!impl_->get) return defaultValue;
    std::string out = defaultValue;
    impl_->Lookup(key, [&](sqlite3_stmt* s) {
        if (TextOf(s, 0) != kString) return;
        const int type = sqlite3_column_type(s, 1);
        if (type != SQLITE_TEXT && type != SQLITE_BLOB) {
            Log::Error(impl_->Where() + ": key '" + key + "' is marked string but holds no text");
            return;
        }
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, 1));
        out.assign(bytes != nullptr ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(s, 1)));
    });
    return out;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    if (!impl_->set) return;
    impl_->Write(key, kInt, [&](sqlite3_stmt* s, int i) { sqlite3_bind_int64(s, i, value); });
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
    if (!impl_->set) return;
    impl_->Write(key, kFloat, [&](sqlite3_stmt* s, int i) { sqlite3_bind_double(s, i, value); });
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    if (!impl_->set) return;
    impl_->Write(key, kString, [&](sqlite3_stmt* s, int i) {
        sqlite3_bind_text(s, i, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    });
}

bool PreferenceStore::HasKey(const std::string& key) const {
    if (!impl_->get) return false;
    return impl_->Lookup(key, [](sqlite3_stmt*) {});
}

void PreferenceStore::DeleteKey(const std::string& key) {
    if (!impl_->del) return;
    std::lock_guard lock(impl_->mutex);
    sqlite3_stmt* s = impl_->del.get();
    StmtScope scope(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (sqlite3_step(s) != SQLITE_DONE) impl_->LogFailure("delete", key);
    impl_->Touch();
}

void PreferenceStore::DeleteAll() {
    if (!impl_->delAll) return;
    std::lock_guard lock(impl_->mutex);
    sqlite3_stmt* s = impl_->delAll.get();
    StmtScope scope(s);
    if (sqlite3_step(s) != SQLITE_DONE)
        Log::Error(impl_->Where() + ": cannot delete all keys: " + ErrorOf(impl_->db.get()));
    impl_->Touch();
}

std::string PreferenceStore::Describe(const std::string& key) const {
    if (!impl_->get) return "absent";
    std::string out = "absent";
    impl_->Lookup(key, [&](sqlite3_stmt* s) {
        const std::string_view type = TextOf(s, 0);
        if (type == kFloat && sqlite3_column_type(s, 1) == SQLITE_NULL) {
            out = ShortestFloat(std::numeric_limits<float>::quiet_NaN());
        } else if (type == kFloat) {
            out = ShortestFloat(static_cast<float>(sqlite3_column_double(s, 1)));
        } else if (type == kInt) {
            out = std::to_string(sqlite3_column_int64(s, 1));
        } else {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, 1));
            out.assign(bytes != nullptr ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(s, 1)));
        }
    });
    return out;
}

void PreferenceStore::WriteTogether(const std::function<void()>& writes) {
    const auto run = [&](const char* sql) {
        std::lock_guard lock(impl_->mutex);
        if (!impl_->db || sqlite3_exec(impl_->db.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        Log::Error(impl_->Where() + ": cannot " + sql + ": " + ErrorOf(impl_->db.get()));
        return false;
    };
    const bool began = run("BEGIN IMMEDIATE");
    try {
        writes();
    } catch (...) {
        if (began) run("ROLLBACK");
        impl_->Touch(); // the writes taken back were seen by readers meanwhile
        throw;
    }
    if (began && !run("COMMIT")) run("ROLLBACK");
    impl_->Touch();
}

std::uint64_t PreferenceStore::revision() const { return impl_->revision; }

const fs::path& PreferenceStore::file() const { return impl_->file; }

const std::optional<fs::path>& PreferenceStore::movedAside() const { return impl_->movedAside; }

} // namespace platform
