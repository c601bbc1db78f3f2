/*
 * Keeps the service's accounts, sessions, statistics, user data, title data and content index in a
 * single SQLite database, behind the Store interface. Calls from all threads share one connection
 * and one cache of prepared statements, so they take turns rather than run side by side. The
 * cached statements belong to that connection and are of no use once it closes.
 */
#pragma once

#include "backend/store/Store.h"

#include <memory>
#include <mutex>
#include <unordered_map>

struct sqlite3;

namespace backend {

// The store in one SQLite file: WAL journal with synchronous FULL, so an answered write survives a
// power cut. One connection behind a mutex; every statement is prepared once and bound.
class SqliteStore final : public Store {
public:
  // Opens (creating when absent) the database at path. Throws StoreError naming the file.
  explicit SqliteStore(const std::string& path);
  // sqlite3_close refuses while statements are unfinalized, and members are destroyed only after
  // the destructor's body, so _statements must be emptied before _db is closed.
  ~SqliteStore() override;

  std::optional<LoginResult> Login(const std::string& customId, bool create, const std::string& newPlayerId,
                                   const std::string& country, std::int64_t now) override;
  std::optional<Profile>     GetProfile(const std::string& playerId) override;
  std::vector<Profile>       GetProfiles(const std::vector<std::string>& playerIds) override;
  bool                       SetDisplayName(const std::string& playerId, const std::string& displayName) override;

  void CreateSession(const std::string& ticketHash, const std::string& playerId, std::int64_t expires) override;
  std::optional<std::string> UseSession(const std::string& ticketHash, std::int64_t now,
                                        std::int64_t newExpires) override;
  void DeleteExpiredSessions(std::int64_t now) override;

  // With 10 stored and maxStep 5, a post of 15 is accepted, 16 gives StepTooLarge and 9 gives
  // Lower.
  StatisticUpdate UpdateStatistics(const std::string& playerId, const std::vector<StatisticPost>& posts,
                                   std::int64_t maxStep) override;
  std::vector<StatisticRow> GetStatistics(const std::string& playerId) override;
  std::vector<StatisticRow> StatisticValues(const std::string& name) override;
  std::vector<std::string>  StatisticNames() override;
  std::int64_t              ResetStatistic(const std::string& name) override;

  UserData     GetUserData(const std::string& playerId) override;
  std::int64_t PutUserData(const std::string& playerId, const std::string& key, const UserDataEntry& entry) override;

  std::map<std::string, std::string> GetTitleData(const std::vector<std::string>& keys) override;
  void                               SetTitleData(const std::string& key, const std::string& value) override;

  std::optional<ContentEntry> GetContent(const std::string& key) override;
  void                        PutContent(const ContentEntry& entry) override;

private:
  class Statement;
  class Transaction;

  // Pass a string literal or other text that lives as long as the store: a reused address would
  // find another query's statement.
  Statement& Prepare(const char* sql);
  // For callers already holding _mutex, which is not recursive and must not be locked twice by one
  // thread.
  std::optional<Profile> ProfileLocked(const std::string& playerId);

  std::mutex                                         _mutex;
  std::string                                        _path;
  sqlite3*                                           _db = nullptr;
  std::unordered_map<const char*, std::unique_ptr<Statement>> _statements;  // by the text's address
};

}  // namespace backend
