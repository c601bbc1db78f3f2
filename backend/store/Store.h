#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace backend {

// Everything the service keeps lives behind this one interface: SqliteStore for the embedded and
// single-server case, PostgresStore for a studio's server shared by several processes.
//
// Rules every engine keeps:
// - Every method is safe to call from many threads at once.
// - Each method is one transaction: it either happens whole or not at all.
// - Times are seconds since the Unix epoch, passed in by the caller (the clock is injected).
// - A failure of the engine itself (disk full, connection lost) throws StoreError; refusals that are
//   part of the rules (a lower statistic, an absent account) are results, never exceptions.
// - Values are bound as parameters of prepared statements; no text is ever spliced into SQL.

struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// ---- Accounts and profiles ----

struct LoginResult {
  std::string playerId;
  bool        newlyCreated = false;
};

struct Profile {
  std::string                playerId;
  std::optional<std::string> displayName;  // absent until the player sets one
  std::int64_t               created = 0;  // when the account was made
  std::string                avatarUrl;    // empty when none
  std::vector<std::string>   locations;    // ISO country codes ("CN"), first is the main one
};

// ---- Statistics ----

// One player's stored value of one statistic. seq is a store-wide increasing number given at each
// write that changed the value: between equal values the smaller seq (the earlier update) ranks
// higher.
struct StatisticRow {
  std::string  playerId;
  std::string  name;
  std::int64_t value = 0;
  std::int64_t seq = 0;
};

struct StatisticPost {
  std::string  name;
  std::int64_t value = 0;  // already checked by the caller to be within 0 .. 2^31-1
};

struct StatisticUpdate {
  enum class Outcome {
    Stored,        // every post applied (a post equal to the stored value changes nothing)
    Lower,         // a post was below the stored value: nothing was written
    StepTooLarge,  // a post rose by more than maxStep: nothing was written
  };
  Outcome                   outcome = Outcome::Stored;
  std::string               refusedName;   // the statistic that was refused
  std::int64_t              storedValue = 0;  // its value in the store, for the error message
  std::vector<StatisticRow> changed;       // rows whose value changed, with their new seq (Stored only)
};

// ---- User data, title data, content ----

enum class Permission { Public, Private };

struct UserDataEntry {
  std::string value;
  Permission  permission = Permission::Private;
};

struct UserData {
  std::map<std::string, UserDataEntry> entries;
  std::int64_t                         dataVersion = 0;  // rises by one at each write; 0 when none
};

// A file in the content folder, known by its key. The bytes stay on disk under the key's name; the
// index tells which keys exist and how they are served.
struct ContentEntry {
  std::string  key;
  std::string  contentType;
  std::int64_t size = 0;
  std::int64_t updated = 0;
};

class Store {
public:
  virtual ~Store() = default;

  // ---- Accounts and profiles ----

  // Finds the account of customId; when absent and create is true, makes it with newPlayerId and
  // country (empty: no location) in the same transaction, so two logins racing for one customId get
  // one account. Absent and create false: nullopt.
  virtual std::optional<LoginResult> Login(const std::string& customId, bool create,
                                           const std::string& newPlayerId,
                                           const std::string& country, std::int64_t now) = 0;
  virtual std::optional<Profile> GetProfile(const std::string& playerId) = 0;
  // Profiles of the ids that exist, in no particular order (for leaderboard rows).
  virtual std::vector<Profile> GetProfiles(const std::vector<std::string>& playerIds) = 0;
  // False when the player does not exist.
  virtual bool SetDisplayName(const std::string& playerId, const std::string& displayName) = 0;

  // ---- Session tickets ----
  // Only a hash of a ticket is ever given to the store; the ticket itself never reaches it.

  virtual void CreateSession(const std::string& ticketHash, const std::string& playerId,
                             std::int64_t expires) = 0;
  // The player of a ticket that has not expired at now; its expiry moves to newExpires (renewal by
  // use; an engine may skip a renewal that gains less than a minute, to save a write per request).
  // Unknown or expired: nullopt (an expired row may be deleted).
  virtual std::optional<std::string> UseSession(const std::string& ticketHash, std::int64_t now,
                                                std::int64_t newExpires) = 0;
  virtual void DeleteExpiredSessions(std::int64_t now) = 0;

  // ---- Statistics ----

  // Applies all posts of one player at once, or none: a value is never lowered (Lower) and never
  // rises by more than maxStep in one post (StepTooLarge; maxStep < 0 means no bound). A first value
  // counts as a step from 0.
  virtual StatisticUpdate UpdateStatistics(const std::string& playerId,
                                           const std::vector<StatisticPost>& posts,
                                           std::int64_t maxStep) = 0;
  virtual std::vector<StatisticRow> GetStatistics(const std::string& playerId) = 0;
  // Every stored value of one statistic, in no particular order (to rebuild its rank index).
  virtual std::vector<StatisticRow> StatisticValues(const std::string& name) = 0;
  virtual std::vector<std::string>  StatisticNames() = 0;
  // Removes every value of the statistic; returns how many there were.
  virtual std::int64_t ResetStatistic(const std::string& name) = 0;

  // ---- User data ----

  // Empty entries (and version 0) when the player has none.
  virtual UserData GetUserData(const std::string& playerId) = 0;
  // Writes one entry and returns the player's new data version.
  virtual std::int64_t PutUserData(const std::string& playerId, const std::string& key,
                                   const UserDataEntry& entry) = 0;

  // ---- Title data ----

  // The values of the keys that exist; absent keys are left out.
  virtual std::map<std::string, std::string> GetTitleData(const std::vector<std::string>& keys) = 0;
  virtual void SetTitleData(const std::string& key, const std::string& value) = 0;

  // ---- Content index ----

  virtual std::optional<ContentEntry> GetContent(const std::string& key) = 0;
  virtual void PutContent(const ContentEntry& entry) = 0;
};

}  // namespace backend
