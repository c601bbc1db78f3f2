#pragma once

#include "backend/ranks/RankIndex.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct redisContext;

namespace backend {

// The rank order of one statistic in a Redis sorted set, shared by every server process that
// points at the same Redis.
//
// A sorted-set score is a double, exact only to 2^53: too narrow for a 31-bit value and a 64-bit
// update number together. So the score is the value alone, and the tie between equal values is
// settled by the member: Redis orders equal scores by member bytes, and ZREVRANK / ZREVRANGE read
// them from the largest. A member is 16 hex digits of (2^63-1 - seq), then ':' and the player id:
// an earlier update gives the larger member and ranks first. (Seqs are unique within a statistic;
// the player id only makes members unique.) A hash beside the set maps each player to their
// current member.
//
// Every change is one Lua script, run by Redis as one step, so server processes updating the same
// player at once cannot leave two members or lose the newer seq.
//
// Keys: "longshot:ranks:{NAME}:set" and "longshot:ranks:{NAME}:members" (the braces keep both in
// one slot of a Redis cluster).
class RedisRankIndex final : public RankIndex {
public:
    // url: "redis://HOST:PORT[/DB]" or "redis+unix://PATH[?db=DB]". Connects at once; throws
    // std::runtime_error naming the address and Redis's reason when it cannot.
    RedisRankIndex(const std::string& url, const std::string& statistic);
    ~RedisRankIndex() override;

    void Update(const std::string& playerId, std::int64_t value, std::int64_t seq) override;
    void Remove(const std::string& playerId) override;
    void Clear() override;
    // Merges the rows in by the same newer-seq rule as Update, then drops entries of players not
    // in the rows unless their seq is newer than every row's (written by another process after the
    // rows were read). A process starting beside running ones so loses none of their updates.
    // No rows at all (a reset statistic) empty the index.
    void Rebuild(const std::vector<StatisticRow>& rows) override;

    std::optional<std::int64_t> Rank(const std::string& playerId) override;
    std::vector<RankRow> Range(std::int64_t start, std::int64_t max) override;
    std::vector<RankRow> Around(const std::string& playerId, std::int64_t max) override;
    std::int64_t Size() override;

    // The member that stands for a player at seq (public for the tests and the benchmarks).
    static std::string Member(const std::string& playerId, std::int64_t seq);

    // A factory for the service: one index per statistic, all on the Redis at url.
    static RankIndexFactory Factory(const std::string& url);

private:
    struct Reply;
    class Connection;

    // Runs work on a connection of the pool (made as needed: one per thread at a time); an error
    // answer comes out as std::runtime_error, and a connection that broke is dropped.
    Reply WithConnection(const std::function<Reply(Connection&)>& work);
    Reply Command(const std::vector<std::string>& argv);
    // Runs a script on this statistic's two keys.
    Reply Script(const char* source, const std::vector<std::string>& argv);

    std::string url_;
    std::string setKey_;
    std::string membersKey_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_; // connections not in use
};

} // namespace backend
