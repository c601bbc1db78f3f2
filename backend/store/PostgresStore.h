#pragma once

#include "backend/store/Store.h"

#include <memory>

namespace backend {

// The store in a PostgreSQL database, for a studio's server: several server processes may share
// one database. A small pool of connections serves the threads of this process; every operation is
// one transaction whose statements take their values as parameters. Free-form values (custom ids,
// user and title data) are kept as bytea, so any bytes survive as they came.
class PostgresStore final : public Store {
public:
    // Connects to url ("postgresql://user@host/db" or any libpq connection string) and makes the
    // tables when absent. Throws StoreError with the server's reason.
    explicit PostgresStore(const std::string& url, int maxConnections = 8);
    ~PostgresStore() override;

    std::optional<LoginResult> Login(const std::string& customId, bool create, const std::string& newPlayerId,
                                     const std::string& country, std::int64_t now) override;
    std::optional<Profile> GetProfile(const std::string& playerId) override;
    std::vector<Profile> GetProfiles(const std::vector<std::string>& playerIds) override;
    bool SetDisplayName(const std::string& playerId, const std::string& displayName) override;

    void CreateSession(const std::string& ticketHash, const std::string& playerId, std::int64_t expires) override;
    std::optional<std::string> UseSession(const std::string& ticketHash, std::int64_t now,
                                          std::int64_t newExpires) override;
    void DeleteExpiredSessions(std::int64_t now) override;

    StatisticUpdate UpdateStatistics(const std::string& playerId, const std::vector<StatisticPost>& posts,
                                     std::int64_t maxStep) override;
    std::vector<StatisticRow> GetStatistics(const std::string& playerId) override;
    std::vector<StatisticRow> StatisticValues(const std::string& name) override;
    std::vector<std::string> StatisticNames() override;
    std::int64_t ResetStatistic(const std::string& name) override;

    UserData GetUserData(const std::string& playerId) override;
    std::int64_t PutUserData(const std::string& playerId, const std::string& key, const UserDataEntry& entry) override;

    std::map<std::string, std::string> GetTitleData(const std::vector<std::string>& keys) override;
    void SetTitleData(const std::string& key, const std::string& value) override;

    std::optional<ContentEntry> GetContent(const std::string& key) override;
    void PutContent(const ContentEntry& entry) override;

private:
    class Pool;

    // Runs work(pqxx::connection&) with a connection of the pool; the library's errors come out as
    // StoreError, and a connection that broke is dropped instead of returned.
    template <typename Work>
    auto WithConnection(Work&& work);

    std::unique_ptr<Pool> pool_;
};

} // namespace backend
