/*
 * Keeps the game's accounts, sessions, statistics, user data, title data and content index in one
 * SQLite file, through a single connection. The public methods take _mutex first, because the
 * connection and its cached statements are shared by all threads. They fetch a statement with
 * Prepare, bind it, step through its rows and leave it reset for the next use. Writes that depend
 * on an earlier read or span several statements run inside a Transaction, which rolls back unless
 * Commit is reached. SQLite failures come out as StoreError.
 */
#include "backend/store/SqliteStore.h"

#include <sqlite3.h>

#include <set>

namespace backend {

namespace {

// Executed at each open, so every statement must be repeatable. INSERT OR IGNORE starts the
// counter at 0 once and leaves a running count alone. Changing a table here does not alter one
// that already exists.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS players (
  player_id    TEXT PRIMARY KEY,
  custom_id    TEXT NOT NULL UNIQUE,
  display_name TEXT,
  created      INTEGER NOT NULL,
  avatar_url   TEXT NOT NULL DEFAULT '',
  country      TEXT NOT NULL DEFAULT '',
  data_version INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS sessions (
  ticket_hash TEXT PRIMARY KEY,
  player_id   TEXT NOT NULL,
  expires     INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions(expires);
CREATE TABLE IF NOT EXISTS statistics (
  name      TEXT NOT NULL,
  player_id TEXT NOT NULL,
  value     INTEGER NOT NULL,
  seq       INTEGER NOT NULL,
  PRIMARY KEY (name, player_id)
);
CREATE INDEX IF NOT EXISTS statistics_by_rank ON statistics(name, value DESC, seq);
CREATE TABLE IF NOT EXISTS counters (
  name  TEXT PRIMARY KEY,
  value INTEGER NOT NULL
);
INSERT OR IGNORE INTO counters(name, value) VALUES ('statistic_seq', 0);
CREATE TABLE IF NOT EXISTS user_data (
  player_id  TEXT NOT NULL,
  key        TEXT NOT NULL,
  value      TEXT NOT NULL,
  permission TEXT NOT NULL,
  PRIMARY KEY (player_id, key)
);
CREATE TABLE IF NOT EXISTS title_data (
  key   TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS content (
  key          TEXT PRIMARY KEY,
  content_type TEXT NOT NULL,
  size         INTEGER NOT NULL,
  updated      INTEGER NOT NULL
);
)";

}  // namespace

// A prepared statement, reset after each use so it can be bound again.
class SqliteStore::Statement {
public:
  // The persistent flag tells SQLite that the statement will be kept for long. When preparing
  // fails SQLite leaves the handle null, so the throw leaks nothing although the destructor does
  // not run.
  Statement(sqlite3* db, const char* sql) : _db(db) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &_stmt, nullptr) != SQLITE_OK)
      throw StoreError(std::string("sqlite: cannot prepare a statement: ") + sqlite3_errmsg(db));
  }
  // Must run before the connection is closed.
  ~Statement() { sqlite3_finalize(_stmt); }
  // A copy would finalize the same handle twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Binds the values to ?1, ?2, ... in order.
  template <typename... Values>
  Statement& Bind(const Values&... values) {
    // SQLite refuses to bind a statement that is in the middle of a run, so any unfinished read is
    // ended first. Clearing makes a parameter that is not given NULL instead of its value from the
    // last use.
    sqlite3_reset(_stmt);
    sqlite3_clear_bindings(_stmt);
    // Parameters count from 1, whereas the columns read by Int and Text count from 0.
    int index = 1;
    (BindOne(index++, values), ...);
    return *this;
  }
  // Steps once: true while there is a row.
  bool Step() {
    const int rc = sqlite3_step(_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) {
      // A finished statement is reset at once, so a loop that reads to the end needs no Done.
      sqlite3_reset(_stmt);
      return false;
    }
    // Copied first, because the reset may overwrite the connection's message. The reset then
    // leaves the statement usable after the error.
    const std::string message = sqlite3_errmsg(_db);
    sqlite3_reset(_stmt);
    throw StoreError("sqlite: " + message);
  }
  void Run() {
    while (Step()) {
    }
  }
  // The column readers are valid only after Step returned true and before the next Step, Bind or
  // Done.
  std::int64_t Int(int column) const { return sqlite3_column_int64(_stmt, column); }
  bool         IsNull(int column) const { return sqlite3_column_type(_stmt, column) == SQLITE_NULL; }
  std::string  Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
    // The length comes from SQLite, so text with zero bytes inside is kept whole. It is asked for
    // after the text pointer, since fetching the text may convert the value. NULL gives an empty
    // string; use IsNull to tell them apart.
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_stmt, column))) : std::string();
  }
  // Ends a read that stopped before the last row.
  void Done() { sqlite3_reset(_stmt); }

private:
  void BindOne(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string may be bound and
    // destroyed before the statement runs.
    sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void BindOne(int index, std::int64_t number) { sqlite3_bind_int64(_stmt, index, number); }

  sqlite3*      _db;
  sqlite3_stmt* _stmt = nullptr;
};

// BEGIN IMMEDIATE .. COMMIT, rolled back when left by an exception or without Commit.
class SqliteStore::Transaction {
public:
  // IMMEDIATE takes the write lock at the start, so what the transaction reads stays true until it
  // commits, even with other processes on the file. The caller must hold _mutex, and transactions
  // do not nest: a second BEGIN fails.
  explicit Transaction(SqliteStore& store) : _store(store) { _store.Prepare("BEGIN IMMEDIATE").Bind().Run(); }
  ~Transaction() {
    if (_open) {
      try {
        // A destructor must not throw, least of all while another exception is in flight.
        _store.Prepare("ROLLBACK").Bind().Run();
      } catch (const StoreError&) {  // the connection already rolled back
      }
    }
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit() {
    _store.Prepare("COMMIT").Bind().Run();
    // Cleared only after COMMIT succeeded; if it throws, the destructor still rolls back.
    _open = false;
  }

private:
  SqliteStore& _store;
  bool         _open = true;
};

SqliteStore::SqliteStore(const std::string& path) : _path(path) {
  // NOMUTEX turns off SQLite's own lock on the connection, so _mutex is what keeps threads apart.
  if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle, which carries the message and has to be closed.
    // The text is copied before the close, and the destructor will not run after a throw here.
    const std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
    sqlite3_close(_db);
    throw StoreError("cannot open the store " + path + ": " + message);
  }
  // Waits up to 5000 milliseconds for a lock held by another connection before a statement fails
  // as busy.
  sqlite3_busy_timeout(_db, 5000);
  // Fixed set-up text with no outside input: the one place a statement is not bound.
  char* error = nullptr;
  const std::string setup = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;") + kSchema;
  if (sqlite3_exec(_db, setup.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    sqlite3_close(_db);
    throw StoreError("cannot set up the store " + path + ": " + message);
  }
}

SqliteStore::~SqliteStore() {
  // sqlite3_close refuses to close while prepared statements exist, so they are finalized first.
  _statements.clear();
  sqlite3_close(_db);
}

// The same SQL text yields the same Statement, so two reads of one text cannot overlap: binding it
// again ends the first. If preparing throws, the slot stays empty and the next call tries again.
SqliteStore::Statement& SqliteStore::Prepare(const char* sql) {
  auto& slot = _statements[sql];
  if (!slot) slot = std::make_unique<Statement>(_db, sql);
  return *slot;
}

// ---- Accounts and profiles ----

std::optional<LoginResult> SqliteStore::Login(const std::string& customId, bool create,
                                              const std::string& newPlayerId, const std::string& country,
                                              std::int64_t now) {
  const std::lock_guard lock(_mutex);
  // The write lock covers the lookup as well, so no other process can insert the same custom id
  // between the lookup and the insert.
  Transaction transaction(*this);
  auto& find = Prepare("SELECT player_id FROM players WHERE custom_id = ?1").Bind(customId);
  if (find.Step()) {
    LoginResult result{find.Text(0), false};
    // The id was copied out on the line above, as the row is gone after this.
    find.Done();
    transaction.Commit();
    return result;
  }
  // Left without Commit; nothing was written, so the rollback just ends the transaction.
  if (!create) return std::nullopt;
  Prepare("INSERT INTO players(player_id, custom_id, created, country) VALUES (?1, ?2, ?3, ?4)")
      .Bind(newPlayerId, customId, now, country)
      .Run();
  transaction.Commit();
  return LoginResult{newPlayerId, true};
}

// Does not lock: the caller must hold _mutex. This lets GetProfiles read many players under one
// hold.
std::optional<Profile> SqliteStore::ProfileLocked(const std::string& playerId) {
  auto& read = Prepare("SELECT display_name, created, avatar_url, country FROM players WHERE player_id = ?1")
                   .Bind(playerId);
  // Step has already reset the statement when it returns false, so this exit needs no Done.
  if (!read.Step()) return std::nullopt;
  Profile profile;
  profile.playerId = playerId;
  if (!read.IsNull(0)) profile.displayName = read.Text(0);
  profile.created = read.Int(1);
  profile.avatarUrl = read.Text(2);
  if (const auto country = read.Text(3); !country.empty()) profile.locations.push_back(country);
  read.Done();
  return profile;
}

std::optional<Profile> SqliteStore::GetProfile(const std::string& playerId) {
  const std::lock_guard lock(_mutex);
  return ProfileLocked(playerId);
}

std::vector<Profile> SqliteStore::GetProfiles(const std::vector<std::string>& playerIds) {
  const std::lock_guard lock(_mutex);
  std::vector<Profile> profiles;
  // The set drops repeated ids and sorts them: b, a, b gives the profiles of a and then b. Unknown
  // ids are skipped.
  for (const auto& id : std::set<std::string>(playerIds.begin(), playerIds.end()))
    if (auto profile = ProfileLocked(id)) profiles.push_back(std::move(*profile));
  return profiles;
}

bool SqliteStore::SetDisplayName(const std::string& playerId, const std::string& displayName) {
  const std::lock_guard lock(_mutex);
  Prepare("UPDATE players SET display_name = ?2 WHERE player_id = ?1").Bind(playerId, displayName).Run();
  // Reports on the connection's latest write, so it must be read before _mutex is released.
  // Matched rows count even if the name was the same.
  return sqlite3_changes(_db) > 0;
}

// ---- Session tickets ----

void SqliteStore::CreateSession(const std::string& ticketHash, const std::string& playerId, std::int64_t expires) {
  const std::lock_guard lock(_mutex);
  // A ticket hash that is already stored breaks the primary key and throws StoreError.
  Prepare("INSERT INTO sessions(ticket_hash, player_id, expires) VALUES (?1, ?2, ?3)")
      .Bind(ticketHash, playerId, expires)
      .Run();
}

std::optional<std::string> SqliteStore::UseSession(const std::string& ticketHash, std::int64_t now,
                                                   std::int64_t newExpires) {
  const std::lock_guard lock(_mutex);
  auto& read = Prepare("SELECT player_id, expires FROM sessions WHERE ticket_hash = ?1").Bind(ticketHash);
  if (!read.Step()) return std::nullopt;
  const std::string playerId = read.Text(0);
  const std::int64_t expires = read.Int(1);
  read.Done();
  // A session with expires 1000 is refused at now 1000, and its row is removed on the way out.
  if (expires <= now) {
    Prepare("DELETE FROM sessions WHERE ticket_hash = ?1").Bind(ticketHash).Run();
    return std::nullopt;
  }
  // Saves a disk write on frequent use: with expires 1000 stored, 1059 is not written and 1060 is.
  // The stored expiry may therefore lag behind by up to 59, and an earlier newExpires does not
  // shorten a session.
  if (newExpires - expires >= 60)
    Prepare("UPDATE sessions SET expires = ?2 WHERE ticket_hash = ?1").Bind(ticketHash, newExpires).Run();
  return playerId;
}

void SqliteStore::DeleteExpiredSessions(std::int64_t now) {
  const std::lock_guard lock(_mutex);
  Prepare("DELETE FROM sessions WHERE expires <= ?1").Bind(now).Run();
}

// ---- Statistics ----

StatisticUpdate SqliteStore::UpdateStatistics(const std::string& playerId, const std::vector<StatisticPost>& posts,
                                              std::int64_t maxStep) {
  const std::lock_guard lock(_mutex);
  Transaction transaction(*this);
  StatisticUpdate update;
  // Posts that passed the check and need writing. The first loop only reads, so a refusal comes
  // before anything has been written.
  std::vector<StatisticPost> rising;
  for (const auto& post : posts) {
    auto& read = Prepare("SELECT value FROM statistics WHERE name = ?1 AND player_id = ?2").Bind(post.name, playerId);
    const bool held = read.Step();
    // A missing row counts as 0, so the step bound applies to a first value too.
    const std::int64_t stored = held ? read.Int(0) : 0;
    if (held) read.Done();
    // With maxStep 100 and 80 stored, 180 passes, 181 is StepTooLarge and 70 is Lower. A negative
    // maxStep lifts the bound.
    if (post.value < stored || (maxStep >= 0 && post.value - stored > maxStep)) {
      update.outcome = post.value < stored ? StatisticUpdate::Outcome::Lower : StatisticUpdate::Outcome::StepTooLarge;
      update.refusedName = post.name;
      update.storedValue = stored;
      return update;  // the transaction rolls back: nothing of this post is kept
    }
    // A first value of 0 equals the assumed 0 but is still stored, as there is no row yet. A
    // repeated value is skipped and keeps its old seq.
    if (!held || post.value != stored) rising.push_back(post);
  }
  for (const auto& post : rising) {
    // Draws the next number inside the transaction, so a rollback returns it. With the counter at
    // 7, two rising posts get 8 and 9.
    auto& next = Prepare("UPDATE counters SET value = value + 1 WHERE name = 'statistic_seq' RETURNING value").Bind();
    next.Step();
    const std::int64_t seq = next.Int(0);
    // Ends the statement after its single row, so the next turn can bind it again.
    next.Done();
    Prepare(
        "INSERT INTO statistics(name, player_id, value, seq) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT(name, player_id) DO UPDATE SET value = excluded.value, seq = excluded.seq")
        .Bind(post.name, playerId, post.value, seq)
        .Run();
    update.changed.push_back({playerId, post.name, post.value, seq});
  }
  transaction.Commit();
  return update;
}

std::vector<StatisticRow> SqliteStore::GetStatistics(const std::string& playerId) {
  const std::lock_guard lock(_mutex);
  std::vector<StatisticRow> rows;
  // The loop reads to the end, which resets the statement. An unknown player gives an empty list.
  auto& read = Prepare("SELECT name, value, seq FROM statistics WHERE player_id = ?1 ORDER BY name").Bind(playerId);
  while (read.Step()) rows.push_back({playerId, read.Text(0), read.Int(1), read.Int(2)});
  return rows;
}

std::vector<StatisticRow> SqliteStore::StatisticValues(const std::string& name) {
  const std::lock_guard lock(_mutex);
  std::vector<StatisticRow> rows;
  // The rows have no defined order; ranking by value and seq is left to the caller.
  auto& read = Prepare("SELECT player_id, value, seq FROM statistics WHERE name = ?1").Bind(name);
  while (read.Step()) rows.push_back({read.Text(0), name, read.Int(1), read.Int(2)});
  return rows;
}

std::vector<std::string> SqliteStore::StatisticNames() {
  const std::lock_guard lock(_mutex);
  std::vector<std::string> names;
  // A name is listed while at least one player has a row for it.
  auto& read = Prepare("SELECT DISTINCT name FROM statistics ORDER BY name").Bind();
  while (read.Step()) names.push_back(read.Text(0));
  return names;
}

std::int64_t SqliteStore::ResetStatistic(const std::string& name) {
  const std::lock_guard lock(_mutex);
  Prepare("DELETE FROM statistics WHERE name = ?1").Bind(name).Run();
  // The number of rows deleted, read under the same lock as the delete. The seq counter is
  // untouched, so later posts still get higher numbers.
  return sqlite3_changes(_db);
}

// ---- User data ----

UserData SqliteStore::GetUserData(const std::string& playerId) {
  const std::lock_guard lock(_mutex);
  UserData data;
  auto& version = Prepare("SELECT data_version FROM players WHERE player_id = ?1").Bind(playerId);
  // An unknown player keeps the default version and ends up with no entries.
  if (version.Step()) {
    data.dataVersion = version.Int(0);
    version.Done();
  }
  auto& read = Prepare("SELECT key, value, permission FROM user_data WHERE player_id = ?1").Bind(playerId);
  // Any stored word other than public is read as private, so an unexpected value does not expose
  // an entry.
  while (read.Step())
    data.entries[read.Text(0)] = {read.Text(1), read.Text(2) == "public" ? Permission::Public : Permission::Private};
  return data;
}

std::int64_t SqliteStore::PutUserData(const std::string& playerId, const std::string& key, const UserDataEntry& entry) {
  const std::lock_guard lock(_mutex);
  Transaction transaction(*this);
  // The two words written here must match the one GetUserData compares with.
  Prepare(
      "INSERT INTO user_data(player_id, key, value, permission) VALUES (?1, ?2, ?3, ?4) "
      "ON CONFLICT(player_id, key) DO UPDATE SET value = excluded.value, permission = excluded.permission")
      .Bind(playerId, key, entry.value, std::string(entry.permission == Permission::Public ? "public" : "private"))
      .Run();
  auto& bump =
      Prepare("UPDATE players SET data_version = data_version + 1 WHERE player_id = ?1 RETURNING data_version")
          .Bind(playerId);
  // No row means there is no such player; the throw rolls back the entry written just above.
  if (!bump.Step()) throw StoreError("no player " + playerId);
  const std::int64_t version = bump.Int(0);
  // The version was copied out first, and the statement is ended before the commit.
  bump.Done();
  transaction.Commit();
  return version;
}

// ---- Title data ----

std::map<std::string, std::string> SqliteStore::GetTitleData(const std::vector<std::string>& keys) {
  const std::lock_guard lock(_mutex);
  std::map<std::string, std::string> values;
  // One lookup per key with the same cached statement. Keys that are not stored are left out of
  // the map, and no keys give an empty map.
  for (const auto& key : keys) {
    auto& read = Prepare("SELECT value FROM title_data WHERE key = ?1").Bind(key);
    if (read.Step()) {
      values[key] = read.Text(0);
      read.Done();
    }
  }
  return values;
}

void SqliteStore::SetTitleData(const std::string& key, const std::string& value) {
  const std::lock_guard lock(_mutex);
  // The conflict clause turns the insert into an overwrite, so a single statement does both
  // without a Transaction.
  Prepare("INSERT INTO title_data(key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value")
      .Bind(key, value)
      .Run();
}

// ---- Content index ----

std::optional<ContentEntry> SqliteStore::GetContent(const std::string& key) {
  const std::lock_guard lock(_mutex);
  auto& read = Prepare("SELECT content_type, size, updated FROM content WHERE key = ?1").Bind(key);
  if (!read.Step()) return std::nullopt;
  // Copies the columns before Done, after which they can no longer be read.
  ContentEntry entry{key, read.Text(0), read.Int(1), read.Int(2)};
  read.Done();
  return entry;
}

void SqliteStore::PutContent(const ContentEntry& entry) {
  const std::lock_guard lock(_mutex);
  // Replaces all columns but the key, so nothing of an earlier entry remains.
  Prepare(
      "INSERT INTO content(key, content_type, size, updated) VALUES (?1, ?2, ?3, ?4) ON CONFLICT(key) DO UPDATE "
      "SET content_type = excluded.content_type, size = excluded.size, updated = excluded.updated")
      .Bind(entry.key, entry.contentType, entry.size, entry.updated)
      .Run();
}

}  // namespace backend
