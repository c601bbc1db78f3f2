#include "backend/ranks/RedisRankIndex.h"

#include "backend/store/Store.h"

#include <hiredis/hiredis.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace backend {

namespace {

constexpr std::int64_t kSeqMax = 0x7fffffffffffffff;
constexpr size_t kSeqDigits = 16;
constexpr size_t kRebuildBatch = 1000; // players per script call while rebuilding

// KEYS: set, members. ARGV: (player, value, member) repeated. Writes only when the member's seq is
// newer than the one held: its inverted seq, the member's first 16 hex digits, is then smaller.
// They are compared as two 32-bit halves, exact in Lua's doubles and free of the locale's collation.
const char* const kUpdate = R"lua(
-- whether member a carries an older seq than member b
local function older(a, b)
  local ha, hb = tonumber(string.sub(a, 1, 8), 16), tonumber(string.sub(b, 1, 8), 16)
  if ha ~= hb then return ha > hb end
  return tonumber(string.sub(a, 9, 16), 16) > tonumber(string.sub(b, 9, 16), 16)
end
local function put(player, value, member)
  local old = redis.call('HGET', KEYS[2], player)
  if old then
    if not older(old, member) then return end
    redis.call('ZREM', KEYS[1], old)
  end
  redis.call('ZADD', KEYS[1], value, member)
  redis.call('HSET', KEYS[2], player, member)
end
for i = 1, #ARGV, 3 do put(ARGV[i], ARGV[i + 1], ARGV[i + 2]) end
return 0
)lua";

// KEYS: set, members. ARGV: player[, member]. With a member, removes only that entry (one read
// earlier), never a newer one written since.
const char* const kRemove = R"lua(
local old = redis.call('HGET', KEYS[2], ARGV[1])
if not old or (ARGV[2] and old ~= ARGV[2]) then return 0 end
redis.call('ZREM', KEYS[1], old)
redis.call('HDEL', KEYS[2], ARGV[1])
return 1
)lua";

// KEYS: set, members. ARGV: player. The position, or -1 for a player with no entry.
const char* const kRank = R"lua(
local member = redis.call('HGET', KEYS[2], ARGV[1])
if not member then return -1 end
return redis.call('ZREVRANK', KEYS[1], member)
)lua";

// KEYS: set, members. ARGV: player, max (at least 1). {first position, members and scores}, with
// the window of AroundStart (RankIndex.h) computed here, so that it and the rows come from one
// state of the set.
const char* const kAround = R"lua(
local member = redis.call('HGET', KEYS[2], ARGV[1])
if not member then return {} end
local rank = redis.call('ZREVRANK', KEYS[1], member)
local size = redis.call('ZCARD', KEYS[1])
local max = tonumber(ARGV[2])
local start = rank - math.floor((max - 1) / 2)
if start + max > size then start = size - max end
if start < 0 then start = 0 end
return {start, redis.call('ZREVRANGE', KEYS[1], start, start + max - 1, 'WITHSCORES')}
)lua";

struct ReplyFree {
    void operator()(redisReply* r) const { freeReplyObject(r); }
};

std::int64_t SeqOfMember(const std::string& member) {
    std::uint64_t inverted = 0;
    std::from_chars(member.data(), member.data() + std::min(member.size(), kSeqDigits), inverted, 16);
    return kSeqMax - static_cast<std::int64_t>(inverted);
}

struct Address {
    std::string host;
    int port = 6379;
    std::string socket; // a Unix socket instead of host and port
    int db = 0;
};

Address ParseUrl(const std::string& url) {
    const auto bad = [&](const std::string& why) {
        return std::invalid_argument("bad Redis address '" + url + "': " + why +
                                     " (use redis://HOST:PORT[/DB] or redis+unix://PATH[?db=DB])");
    };
    const auto number = [&](const std::string& text, const char* what) {
        int n = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (ec != std::errc() || end != text.data() + text.size() || n < 0) throw bad(std::string("bad ") + what);
        return n;
    };
    Address a;
    if (url.rfind("redis+unix://", 0) == 0) {
        std::string rest = url.substr(13);
        if (const auto q = rest.find("?db="); q != std::string::npos) {
            a.db = number(rest.substr(q + 4), "database number");
            rest.resize(q);
        }
        if (rest.empty() || rest[0] != '/') throw bad("the socket path must be absolute");
        a.socket = rest;
        return a;
    }
    if (url.rfind("redis://", 0) != 0) throw bad("unknown scheme");
    std::string rest = url.substr(8);
    if (const auto slash = rest.find('/'); slash != std::string::npos) {
        if (slash + 1 < rest.size()) a.db = number(rest.substr(slash + 1), "database number");
        rest.resize(slash);
    }
    if (rest.find('@') != std::string::npos) throw bad("passwords in the address are not supported");
    if (const auto colon = rest.rfind(':'); colon != std::string::npos) {
        a.port = number(rest.substr(colon + 1), "port");
        rest.resize(colon);
    }
    if (rest.empty()) throw bad("no host");
    a.host = rest;
    return a;
}

// Rows from a ZREVRANGE ... WITHSCORES answer (member, score, member, score, ...) whose first
// member is at position start.
std::vector<RankRow> RowsOf(const redisReply& pairs, std::int64_t start) {
    std::vector<RankRow> rows;
    for (size_t i = 0; i + 1 < pairs.elements; i += 2) {
        const std::string member(pairs.element[i]->str, pairs.element[i]->len);
        const double score = std::strtod(pairs.element[i + 1]->str, nullptr);
        rows.push_back({start++, member.substr(kSeqDigits + 1), static_cast<std::int64_t>(score)});
    }
    return rows;
}

} // namespace

struct RedisRankIndex::Reply {
    std::unique_ptr<redisReply, ReplyFree> r;
    const redisReply& operator*() const { return *r; }
    const redisReply* operator->() const { return r.get(); }
};

// One connection to Redis with the scripts' hashes it has loaded.
class RedisRankIndex::Connection {
public:
    explicit Connection(const std::string& url) {
        const Address a = ParseUrl(url);
        const timeval timeout{5, 0};
        context_.reset(a.socket.empty() ? redisConnectWithTimeout(a.host.c_str(), a.port, timeout)
                                        : redisConnectUnixWithTimeout(a.socket.c_str(), timeout));
        if (!context_) throw std::runtime_error("Redis at " + url + ": out of memory");
        if (context_->err) throw std::runtime_error("Redis at " + url + ": " + context_->errstr);
        redisSetTimeout(context_.get(), timeout);
        if (a.db != 0) {
            const Reply r = Run({"SELECT", std::to_string(a.db)});
            if (r->type == REDIS_REPLY_ERROR) throw std::runtime_error("Redis at " + url + ": " + r->str);
        }
    }

    bool Broken() const { return context_->err != 0; }

    Reply Run(const std::vector<std::string>& argv) {
        std::vector<const char*> args;
        std::vector<size_t> lengths;
        for (const auto& a : argv) {
            args.push_back(a.data());
            lengths.push_back(a.size());
        }
        auto* raw = static_cast<redisReply*>(
            redisCommandArgv(context_.get(), static_cast<int>(args.size()), args.data(), lengths.data()));
        if (raw == nullptr) throw std::runtime_error(std::string("Redis: ") + context_->errstr);
        return Reply{std::unique_ptr<redisReply, ReplyFree>(raw)};
    }

    std::string& ShaOf(const char* source) { return shas_[source]; }

private:
    struct ContextFree {
        void operator()(redisContext* c) const { redisFree(c); }
    };
    std::unique_ptr<redisContext, ContextFree> context_;
    std::unordered_map<const char*, std::string> shas_; // script source → hash Redis gave it
};

RedisRankIndex::RedisRankIndex(const std::string& url, const std::string& statistic)
    : url_(url), setKey_("longshot:ranks:{" + statistic + "}:set"),
      membersKey_("longshot:ranks:{" + statistic + "}:members") {
    idle_.push_back(std::make_unique<Connection>(url_)); // fails here, at start, when Redis is unreachable
}

RedisRankIndex::~RedisRankIndex() = default;

RankIndexFactory RedisRankIndex::Factory(const std::string& url) {
    ParseUrl(url); // a bad address is refused before the first statistic asks for it
    return [url](const std::string& statistic) { return std::make_unique<RedisRankIndex>(url, statistic); };
}

std::string RedisRankIndex::Member(const std::string& playerId, std::int64_t seq) {
    char digits[kSeqDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(kSeqMax - seq));
    return std::string(digits) + ":" + playerId;
}

// ---- Connections and scripts ----

RedisRankIndex::Reply RedisRankIndex::WithConnection(const std::function<Reply(Connection&)>& work) {
    std::unique_ptr<Connection> connection;
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            connection = std::move(idle_.back());
            idle_.pop_back();
        }
    }
    if (!connection) connection = std::make_unique<Connection>(url_);
    std::optional<Reply> reply;
    try {
        reply = work(*connection);
    } catch (...) {
        if (connection->Broken()) throw; // it goes with its broken link
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
        throw;
    }
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }
    if ((*reply)->type == REDIS_REPLY_ERROR)
        throw std::runtime_error("Redis at " + url_ + ": " + std::string((*reply)->str, (*reply)->len));
    return std::move(*reply);
}

RedisRankIndex::Reply RedisRankIndex::Command(const std::vector<std::string>& argv) {
    return WithConnection([&](Connection& c) { return c.Run(argv); });
}

RedisRankIndex::Reply RedisRankIndex::Script(const char* source, const std::vector<std::string>& argv) {
    return WithConnection([&](Connection& c) {
        std::string& sha = c.ShaOf(source);
        // Redis forgets its scripts when it restarts: a NOSCRIPT answer loads it again, once.
        for (int attempt = 0;; ++attempt) {
            if (sha.empty()) {
                const Reply loaded = c.Run({"SCRIPT", "LOAD", source});
                if (loaded->type != REDIS_REPLY_STRING)
                    throw std::runtime_error("Redis at " + url_ + " refused a rank script");
                sha.assign(loaded->str, loaded->len);
            }
            std::vector<std::string> call{"EVALSHA", sha, "2", setKey_, membersKey_};
            call.insert(call.end(), argv.begin(), argv.end());
            Reply reply = c.Run(call);
            const bool forgotten =
                reply->type == REDIS_REPLY_ERROR && std::string_view(reply->str, reply->len).starts_with("NOSCRIPT");
            if (!forgotten || attempt == 1) return reply;
            sha.clear();
        }
    });
}

// ---- Changes ----

void RedisRankIndex::Update(const std::string& playerId, std::int64_t value, std::int64_t seq) {
    Script(kUpdate, {playerId, std::to_string(value), Member(playerId, seq)});
}

void RedisRankIndex::Remove(const std::string& playerId) { Script(kRemove, {playerId}); }

void RedisRankIndex::Clear() { Command({"DEL", setKey_, membersKey_}); }

void RedisRankIndex::Rebuild(const std::vector<StatisticRow>& rows) {
    // No rows (a statistic reset) give no seq to tell old entries from new: every entry goes, or
    // the reset players would stay ranked for good.
    if (rows.empty()) return Clear();
    std::unordered_set<std::string> players;
    std::int64_t newest = 0;
    std::vector<std::string> batch;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        players.insert(row.playerId);
        newest = std::max(newest, row.seq);
        batch.insert(batch.end(), {row.playerId, std::to_string(row.value), Member(row.playerId, row.seq)});
        if (batch.size() >= 3 * kRebuildBatch || i + 1 == rows.size()) {
            Script(kUpdate, batch);
            batch.clear();
        }
    }
    // Entries the rows do not hold, unless written after the rows were read.
    std::string cursor = "0";
    do {
        const Reply page = Command({"HSCAN", membersKey_, cursor, "COUNT", "1000"});
        cursor.assign(page->element[0]->str, page->element[0]->len);
        const redisReply& pairs = *page->element[1];
        for (size_t i = 0; i + 1 < pairs.elements; i += 2) {
            const std::string player(pairs.element[i]->str, pairs.element[i]->len);
            const std::string member(pairs.element[i + 1]->str, pairs.element[i + 1]->len);
            if (!players.count(player) && SeqOfMember(member) <= newest) Script(kRemove, {player, member});
        }
    } while (cursor != "0");
}

// ---- Reading ----

std::optional<std::int64_t> RedisRankIndex::Rank(const std::string& playerId) {
    const Reply r = Script(kRank, {playerId});
    if (r->type != REDIS_REPLY_INTEGER || r->integer < 0) return std::nullopt;
    return r->integer;
}

std::vector<RankRow> RedisRankIndex::Range(std::int64_t start, std::int64_t max) {
    if (max <= 0 || start < 0) return {};
    const Reply r =
        Command({"ZREVRANGE", setKey_, std::to_string(start), std::to_string(start + max - 1), "WITHSCORES"});
    return RowsOf(*r, start);
}

std::vector<RankRow> RedisRankIndex::Around(const std::string& playerId, std::int64_t max) {
    if (max <= 0) return {};
    const Reply r = Script(kAround, {playerId, std::to_string(max)});
    if (r->elements < 2) return {};
    return RowsOf(*r->element[1], r->element[0]->integer);
}

std::int64_t RedisRankIndex::Size() { return Command({"ZCARD", setKey_})->integer; }

} // namespace backend
