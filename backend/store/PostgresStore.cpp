/*
 * Runs each storage operation as a callable handed to WithConnection, which borrows a connection
 * from the pool, gives it back afterwards and turns library errors into StoreError. The callable
 * opens one transaction on that connection, sends parameterized statements, commits, and copies
 * the rows into plain structs. A write lasts only if commit is reached: leaving early, by return
 * or exception, rolls it back. The constructor makes the schema before the other methods can be
 * called. Threads share just the pool, while processes meet in the database, where unique indexes,
 * row locks and single-statement updates settle their races.
 */
#include "backend/store/PostgresStore.h"

#include <pqxx/pqxx>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace backend {

namespace {

// Several processes may start on one empty database together: the schema is made under a lock
// (an arbitrary constant naming this schema) so that only one of them creates it.
constexpr std::int64_t kSchemaLock = 0x4c6f6e6773686f74; // "Longshot"

// Runs at each start, so every statement must tolerate objects that already exist. IF NOT EXISTS
// leaves an existing table as it is: a column added here does not reach a database made earlier.
// Deleting a player also deletes its sessions, statistics and user data through the cascades. The
// rank index puts higher values first and, among equal values, the lower seq first.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
    player_id    TEXT PRIMARY KEY,
    custom_id    BYTEA NOT NULL UNIQUE,
    display_name TEXT,
    created      BIGINT NOT NULL,
    avatar_url   TEXT NOT NULL DEFAULT '',
    country      TEXT NOT NULL DEFAULT '',
    data_version BIGINT NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS sessions (
    ticket_hash TEXT PRIMARY KEY,
    player_id   TEXT NOT NULL REFERENCES players ON DELETE CASCADE,
    expires     BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_expires ON sessions (expires);
CREATE SEQUENCE IF NOT EXISTS statistic_seq;
CREATE TABLE IF NOT EXISTS statistics (
    name      TEXT NOT NULL,
    player_id TEXT NOT NULL REFERENCES players ON DELETE CASCADE,
    value     BIGINT NOT NULL,
    seq       BIGINT NOT NULL,
    PRIMARY KEY (name, player_id)
);
CREATE INDEX IF NOT EXISTS statistics_player ON statistics (player_id);
CREATE INDEX IF NOT EXISTS statistics_rank ON statistics (name, value DESC, seq);
CREATE TABLE IF NOT EXISTS user_data (
    player_id TEXT NOT NULL REFERENCES players ON DELETE CASCADE,
    key       TEXT NOT NULL,
    value     BYTEA NOT NULL,
    public    BOOLEAN NOT NULL,
    PRIMARY KEY (player_id, key)
);
CREATE TABLE IF NOT EXISTS title_data (
    key   TEXT PRIMARY KEY,
    value BYTEA NOT NULL
);
CREATE TABLE IF NOT EXISTS content (
    key          TEXT PRIMARY KEY,
    content_type TEXT NOT NULL,
    size         BIGINT NOT NULL,
    updated      BIGINT NOT NULL
);
)sql";

// The wrapper makes the library send the text as binary, so zero bytes and invalid UTF-8 reach a
// BYTEA column unchanged. A plain string parameter would be taken as text.
pqxx::binarystring Bytes(const std::string& text) { return pqxx::binarystring(text); }
// The inverse of Bytes: the field arrives in the server's escaped form and is decoded to the raw
// bytes.
std::string Text(const pqxx::field& bytea) { return pqxx::binarystring(bytea).str(); }

// A text[] literal, passed as one parameter: each element quoted, with its quotes and backslashes
// escaped, so no element can end the array early.
std::string ArrayLiteral(const std::vector<std::string>& items) {
    // The items a"b and c become {"a\"b","c"}. Quoting also keeps an empty string, or the word
    // NULL, an ordinary element. No items give {}, which matches no row with ANY.
    std::string out = "{";
    for (const auto& item : items) {
        // The opening brace is one character, so a longer string means an element is already there
        // and needs a comma after it.
        if (out.size() > 1) out += ',';
        out += '"';
        for (const char c : item) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

// Looks columns up by name, so the query must select all of kProfileColumns; a missing one throws.
// A null display name leaves the field at its default, and an empty country, the column's default,
// adds no location.
Profile ProfileFrom(const pqxx::row& row) {
    Profile p;
    p.playerId = row["player_id"].as<std::string>();
    if (!row["display_name"].is_null()) p.displayName = row["display_name"].as<std::string>();
    p.created = row["created"].as<std::int64_t>();
    p.avatarUrl = row["avatar_url"].as<std::string>();
    if (auto country = row["country"].as<std::string>(); !country.empty()) p.locations.push_back(country);
    return p;
}

// The values are listed in the field order of StatisticRow, while the lookup by name lets a query
// select the columns in another order.
StatisticRow StatisticFrom(const pqxx::row& row) {
    return {row["player_id"].as<std::string>(), row["name"].as<std::string>(), row["value"].as<std::int64_t>(),
            row["seq"].as<std::int64_t>()};
}

// Shared by the profile queries and read back by ProfileFrom; change the two together.
const char* const kProfileColumns = "player_id, display_name, created, avatar_url, country";

} // namespace

// At most `limit` connections, made when needed and kept for the next call.
class PostgresStore::Pool {
public:
    // A limit of 0 or less becomes 1, since otherwise Acquire would wait for a slot that could not
    // exist. No connection is made here.
    Pool(std::string url, int limit) : url_(std::move(url)), limit_(std::max(limit, 1)) {}

    // Hands out an idle connection if there is one, else makes a new one while below the limit,
    // else waits without a timeout. The caller owes one Release for each connection it gets. Code
    // holding a connection must not acquire another: with a limit of 1 it would wait for itself.
    std::unique_ptr<pqxx::connection> Acquire() {
        std::unique_lock lock(mutex_);
        returned_.wait(lock, [&] { return !idle_.empty() || open_ < limit_; });
        if (!idle_.empty()) {
            // Takes the connection returned last.
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            return connection;
        }
        // The slot is counted before the lock is dropped, so other threads cannot pass the limit
        // while this one connects. Connecting is slow network work and must not hold up threads
        // that return or take idle connections.
        ++open_;
        lock.unlock();
        try {
            return std::make_unique<pqxx::connection>(url_);
        } catch (...) {
            // Gives the reserved slot back and wakes a waiter. Without this, each failed attempt
            // would shrink the pool by one for good.
            Release(nullptr);
            throw;
        }
    }

    // A connection back to the pool; nullptr or a closed one is counted as gone.
    void Release(std::unique_ptr<pqxx::connection> connection) {
        std::lock_guard lock(mutex_);
        // With a limit of 2 and both connections out, a closed one brings open_ to 1; the woken
        // waiter finds no idle connection but a free slot, and connects anew.
        if (connection && connection->is_open())
            idle_.push_back(std::move(connection));
        else
            --open_;
        // One release frees one connection or one slot, so waking one waiter is enough.
        returned_.notify_one();
    }

private:
    // Read by Acquire after it has dropped the lock, which works because the string is const.
    const std::string url_;
    const int limit_;
    // Guards idle_ and open_, which must change together.
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_; // connections not in use
    // Counts connections that are lent out, idle or still being made, so it stays between 0 and
    // limit_ and is at least the size of idle_.
    int open_ = 0;                                        // connections made and not dropped
};

// The return type is deduced from the body, so this definition must stay above the methods that
// call it.
template <typename Work>
auto PostgresStore::WithConnection(Work&& work) {
    // Declared outside the try so the handlers can see it. It is still null when Acquire itself
    // failed, and then Acquire has already settled the count; releasing again would lower it
    // twice.
    std::unique_ptr<pqxx::connection> connection;
    try {
        connection = pool_->Acquire();
        // A void result cannot be kept in a variable, hence the two branches.
        if constexpr (std::is_void_v<decltype(work(*connection))>) {
            work(*connection);
            pool_->Release(std::move(connection));
        } else {
            // The callable's transaction object is gone once this returns, so the connection goes
            // back with no transaction open on it. The result must therefore hold its own data and
            // no reference to the connection.
            auto result = work(*connection);
            pool_->Release(std::move(connection));
            return result;
        }
    } catch (const pqxx::broken_connection& e) {
        // Passing nullptr frees the slot; the broken connection itself is destroyed when this
        // function is left. This handler must stay before the one for std::exception, its base
        // class, or broken connections would take the general path.
        if (connection) pool_->Release(nullptr);
        throw StoreError(std::string("PostgreSQL connection lost: ") + e.what());
    } catch (const std::exception& e) {
        // The transaction was rolled back when its object went; the connection can serve again.
        if (connection) pool_->Release(std::move(connection));
        throw StoreError(std::string("PostgreSQL: ") + e.what());
    }
}

// Opens the pool's first connection, so a wrong url or an unreachable server shows here and not at
// the first request.
PostgresStore::PostgresStore(const std::string& url, int maxConnections)
    : pool_(std::make_unique<Pool>(url, maxConnections)) {
    WithConnection([](pqxx::connection& c) {
        pqxx::work w(c);
        // The lock belongs to the transaction and ends with its commit or rollback, so there is no
        // unlock call. A second process waits on this line, then finds the tables present and
        // creates nothing.
        w.exec_params("SELECT pg_advisory_xact_lock($1)", kSchemaLock);
        w.exec(kSchema);
        w.commit();
    });
}

// Defined here because destroying the unique_ptr needs the full type of Pool, which the header
// only declares.
PostgresStore::~PostgresStore() = default;

// ---- Accounts and profiles ----

std::optional<LoginResult> PostgresStore::Login(const std::string& customId, bool create,
                                                const std::string& newPlayerId, const std::string& country,
                                                std::int64_t now) {
    // Returns the player id with true when this call made the account, with false when it existed,
    // and nullopt when the custom id is unknown and create is false.
    return WithConnection([&](pqxx::connection& c) -> std::optional<LoginResult> {
        pqxx::work w(c);
        if (create) {
            // Of two logins racing for one new custom id, one inserts; the other waits for it on the
            // unique index, inserts nothing and reads the account below.
            const auto made = w.exec_params("INSERT INTO players (player_id, custom_id, created, country) "
                                            "VALUES ($1, $2, $3, $4) ON CONFLICT (custom_id) DO NOTHING "
                                            "RETURNING player_id",
                                            newPlayerId, Bytes(customId), now, country);
            // DO NOTHING returns no row on a conflict, so a returned row proves this call inserted
            // the account.
            if (!made.empty()) {
                w.commit();
                return LoginResult{newPlayerId, true};
            }
        }
        // At the default isolation level each statement sees what was committed before it began,
        // so an account just inserted by a competing login is found here.
        const auto found = w.exec_params("SELECT player_id FROM players WHERE custom_id = $1", Bytes(customId));
        w.commit();
        // The result lives in client memory and can still be read after the commit.
        if (found.empty()) return std::nullopt;
        return LoginResult{found[0][0].as<std::string>(), false};
    });
}

// An unknown player gives nullopt, not an error.
std::optional<Profile> PostgresStore::GetProfile(const std::string& playerId) {
    return WithConnection([&](pqxx::connection& c) -> std::optional<Profile> {
        pqxx::work w(c);
        const auto r =
            w.exec_params(std::string("SELECT ") + kProfileColumns + " FROM players WHERE player_id = $1", playerId);
        w.commit();
        if (r.empty()) return std::nullopt;
        return ProfileFrom(r[0]);
    });
}

// Ids without a player are left out, a repeated id yields one profile, and the order is the
// database's choice, so callers must match results by playerId and not by position.
std::vector<Profile> PostgresStore::GetProfiles(const std::vector<std::string>& playerIds) {
    if (playerIds.empty()) return {};
    return WithConnection([&](pqxx::connection& c) {
        pqxx::work w(c);
        // The whole list travels as one array parameter, so the statement text is the same for one
        // id or a thousand.
        const auto r =
            w.exec_params(std::string("SELECT ") + kProfileColumns + " FROM players WHERE player_id = ANY($1::text[])",
                          ArrayLiteral(playerIds));
        w.commit();
        std::vector<Profile> out;
        for (const auto& row : r) out.push_back(ProfileFrom(row));
        return out;
    });
}

// PostgreSQL counts matched rows, so setting the name a player already has still returns true;
// false means there is no such player.
bool PostgresStore::SetDisplayName(const std::string& playerId, const std::string& displayName) {
    return WithConnection([&](pqxx::connection& c) {
        pqxx::work w(c);
        const auto r =
            w.exec_params("UPDATE players SET display_name = $2 WHERE player_id = $1", playerId, displayName);
        w.commit();
        return r.affected_rows() == 1;
    });
}

// ---- Session tickets ----

void PostgresStore::CreateSession(const std::string& ticketHash, const std::string& playerId, std::int64_t expires) {
    // A repeated ticket hash breaks the primary key and an unknown player the foreign key; both
    // surface as StoreError.
    WithConnection([&](pqxx::connection& c) {
        pqxx::work w(c);
        w.exec_params("INSERT INTO sessions (ticket_hash, player_id, expires) VALUES ($1, $2, $3)", ticketHash,
                      playerId, expires);
        w.commit();
    });
}

std::optional<std::string> PostgresStore::UseSession(const std::string& ticketHash, std::int64_t now,
                                                     std::int64_t newExpires) {
    return WithConnection([&](pqxx::connection& c) -> std::optional<std::string> {
        pqxx::work w(c);
        // Checking and extending in one statement leaves no gap in which the session could expire
        // or be deleted. A session with expires 1000 is valid at now 999 and expired at now 1000.
        const auto r = w.exec_params("UPDATE sessions SET expires = $3 WHERE ticket_hash = $1 AND expires > $2 "
                                     "RETURNING player_id",
                                     ticketHash, now, newExpires);
        // No row means an unknown or an expired ticket. The delete tests the expiry again, so it
        // removes only an expired session and does nothing for an unknown hash.
        if (r.empty()) w.exec_params("DELETE FROM sessions WHERE ticket_hash = $1 AND expires <= $2", ticketHash, now);
        w.commit();
        if (r.empty()) return std::nullopt;
        return r[0][0].as<std::string>();
    });
}

void PostgresStore::DeleteExpiredSessions(std::int64_t now) {
    WithConnection([&](pqxx::connection& c) {
        pqxx::work w(c);
        // Uses the same boundary as UseSession, so a session that would still be accepted is not
        // removed.
        w.exec_params("DELETE FROM sessions WHERE expires <= $1", now);
        w.commit();
    });
}

// ---- Statistics ----

StatisticUpdate PostgresStore::UpdateStatistics(const std::string& playerId, const std::vector<StatisticPost>& posts,
                                                std::int64_t maxStep) {
    return WithConnection([&](pqxx::connection& c) {
        pqxx::work w(c);
        // The posts are applied in order within one transaction, and a later post of the same name
        // is judged against the value an earlier one wrote.
        StatisticUpdate update;
        for (const auto& post : posts) {
            // One statement keeps the rules: a first value is written only within the step bound
            // (the WHERE; a stored row goes on to the conflict), a stored one only rises, by at most
            // the bound. It locks a stored row whether it writes or not, so the value read after a
            // refusal is the one that refused it.
            const auto written = w.exec_params(
                "INSERT INTO statistics AS s (name, player_id, value, seq) "
                "SELECT $1, $2, $3::bigint, nextval('statistic_seq') "
                "WHERE $4::bigint < 0 OR $3::bigint <= $4::bigint "
                "OR EXISTS (SELECT 1 FROM statistics WHERE name = $1 AND player_id = $2) "
                "ON CONFLICT (name, player_id) DO UPDATE SET value = EXCLUDED.value, seq = EXCLUDED.seq "
                "WHERE s.value < EXCLUDED.value AND ($4::bigint < 0 OR EXCLUDED.value - s.value <= $4::bigint) "
                "RETURNING value, seq",
                post.name, playerId, post.value, maxStep);
            // With maxStep 100 and no stored row, 80 is written and 150 is not. With 80 stored,
            // 180 is written as a rise of 100, while 181 and 70 return no row. A negative maxStep
            // lifts the bound.
            if (!written.empty()) {
                update.changed.push_back(
                    {playerId, post.name, written[0][0].as<std::int64_t>(), written[0][1].as<std::int64_t>()});
                continue;
            }
            const auto stored =
                w.exec_params("SELECT value FROM statistics WHERE name = $1 AND player_id = $2", post.name, playerId);
            // A missing row reads as 0. The insert was then refused because the post exceeds a
            // bound of at least 0, so the choice below yields StepTooLarge.
            const std::int64_t value = stored.empty() ? 0 : stored[0][0].as<std::int64_t>();
            // The row keeps its old seq, and with it its place among equal values, and is not
            // listed as changed.
            if (!stored.empty() && value == post.value) continue; // an equal post changes nothing
            // The transaction goes unfinished: nothing of this call is written.
            StatisticUpdate refused;
            refused.outcome =
                value > post.value ? StatisticUpdate::Outcome::Lower : StatisticUpdate::Outcome::StepTooLarge;
            refused.refusedName = post.name;
            refused.storedValue = value;
            // Earlier posts of this call are rolled back too, but sequence numbers are not given
            // back, so seq may have gaps; rely on its order, not on its being continuous.
            return refused;
        }
        w.commit();
        return update;
    });
}

// A player without statistics, or an unknown one, gives an empty list.
std::vector<StatisticRow> PostgresStore::GetStatistics(const std::string& playerId) {
    return WithConnection([&](pqxx::connection& c) {
        pqxx::work w(c);
        const auto r = w.exec_params(
            "SELECT player_id, name, value, seq FROM statistics WHERE player_id = $1 ORDER BY name", playerId);
        w.commit();
        std::vector<StatisticRow> out;
        for (const auto& row : r) out.push_back(StatisticFrom(row));
        return out;
    });
}

// The rows come in no defined order; a caller that needs ranks must sort them by value and seq.
std::vector<StatisticRow> PostgresStore::StatisticValues(const std::string& name) {
    return WithConnection([&](pqxx::connection& c) {
        pqxx::work w(c);
        const auto r = w.exec_params("SELECT player_id, name, value, seq FROM statistics WHERE name = $1", name);
        w.commit();
        std::vector<StatisticRow> out;
        out.reserve(r.size());
        for (const auto& row : r) out.push_back(StatisticFrom(row));
        return out;
    });
}

// Names are taken from stored rows, so a statistic disappears from this list once its last row is
// deleted.
std::vector<std::string> PostgresStore::StatisticNames() {
    return WithConnection([&](pqxx::connection& c) {
        pqxx::work w(c);
        const auto r = w.exec("SELECT DISTINCT name FROM statistics ORDER BY name");
        w.commit();
        std::vector<std::string> out;
        for (const auto& row : r) out.push_back(row[0].as<std::string>());
        return out;
    });
}

// Returns the number of rows deleted. The next post of each player counts as a first value again,
// and the sequence goes on from where it was.
std::int64_t PostgresStore::ResetStatistic(const std::string& name) {
    return WithConnection([&](pqxx::connection& c) {
        pqxx::work w(c);
        const auto r = w.exec_params("DELETE FROM statistics WHERE name = $1", name);
        w.commit();
        return static_cast<std::int64_t>(r.affected_rows());
    });
}

// ---- User data ----

UserData PostgresStore::GetUserData(const std::string& playerId) {
    return WithConnection([&](pqxx::connection& c) {
        // One snapshot for the version and the entries, so they always belong together.
        pqxx::transaction<pqxx::repeatable_read> w(c);
        UserData data;
        // At the default level a write between the two queries could pair version 4 with the
        // entries of version 5.
        const auto version = w.exec_params("SELECT data_version FROM players WHERE player_id = $1", playerId);
        // An unknown player keeps the default version and gets no entries, without an error.
        if (!version.empty()) data.dataVersion = version[0][0].as<std::int64_t>();
        for (const auto& row : w.exec_params("SELECT key, value, public FROM user_data WHERE player_id = $1", playerId))
            data.entries[row[0].as<std::string>()] = {Text(row[1]),
                                                      row[2].as<bool>() ? Permission::Public : Permission::Private};
        w.commit();
        return data;
    });
}

std::int64_t PostgresStore::PutUserData(const std::string& playerId, const std::string& key,
                                        const UserDataEntry& entry) {
    return WithConnection([&](pqxx::connection& c) {
        pqxx::work w(c);
        // The version first: it locks the player's row, so two writes of one player take turns.
        const auto version = w.exec_params(
            "UPDATE players SET data_version = data_version + 1 WHERE player_id = $1 RETURNING data_version", playerId);
        // Leaves before the commit, so nothing is written for an unknown player.
        if (version.empty()) throw StoreError("no player " + playerId);
        // An existing key has both its value and its visibility replaced.
        w.exec_params("INSERT INTO user_data (player_id, key, value, public) VALUES ($1, $2, $3, $4) "
                      "ON CONFLICT (player_id, key) DO UPDATE SET value = EXCLUDED.value, public = EXCLUDED.public",
                      playerId, key, Bytes(entry.value), entry.permission == Permission::Public);
        w.commit();
        // This is the version made by this very write: a player at 4 gets 5, even when another
        // write follows at once.
        return version[0][0].as<std::int64_t>();
    });
}

// ---- Title data ----

std::map<std::string, std::string> PostgresStore::GetTitleData(const std::vector<std::string>& keys) {
    // Answers without taking a connection from the pool.
    if (keys.empty()) return {};
    return WithConnection([&](pqxx::connection& c) {
        pqxx::work w(c);
        const auto r =
            w.exec_params("SELECT key, value FROM title_data WHERE key = ANY($1::text[])", ArrayLiteral(keys));
        w.commit();
        std::map<std::string, std::string> out;
        // Keys that are not stored are missing from the map, so a caller can tell them from keys
        // with an empty value.
        for (const auto& row : r) out[row[0].as<std::string>()] = Text(row[1]);
        return out;
    });
}

void PostgresStore::SetTitleData(const std::string& key, const std::string& value) {
    WithConnection([&](pqxx::connection& c) {
        pqxx::work w(c);
        // Inserts or overwrites in one statement, so no prior lookup is needed and the last writer
        // wins.
        w.exec_params("INSERT INTO title_data (key, value) VALUES ($1, $2) "
                      "ON CONFLICT (key) DO UPDATE SET value = EXCLUDED.value",
                      key, Bytes(value));
        w.commit();
    });
}

// ---- Content index ----

std::optional<ContentEntry> PostgresStore::GetContent(const std::string& key) {
    return WithConnection([&](pqxx::connection& c) -> std::optional<ContentEntry> {
        pqxx::work w(c);
        const auto r = w.exec_params("SELECT key, content_type, size, updated FROM content WHERE key = $1", key);
        w.commit();
        // An unknown key is an ordinary answer, not an error.
        if (r.empty()) return std::nullopt;
        return ContentEntry{r[0][0].as<std::string>(), r[0][1].as<std::string>(), r[0][2].as<std::int64_t>(),
                            r[0][3].as<std::int64_t>()};
    });
}

void PostgresStore::PutContent(const ContentEntry& entry) {
    WithConnection([&](pqxx::connection& c) {
        pqxx::work w(c);
        // Columns left out of the SET list would keep their old values on a replace, so a column
        // added to the table belongs in both lists.
        w.exec_params("INSERT INTO content (key, content_type, size, updated) VALUES ($1, $2, $3, $4) "
                      "ON CONFLICT (key) DO UPDATE SET content_type = EXCLUDED.content_type, size = EXCLUDED.size, "
                      "updated = EXCLUDED.updated",
                      entry.key, entry.contentType, entry.size, entry.updated);
        w.commit();
    });
}

} // namespace backend
