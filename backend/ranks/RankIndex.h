#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace backend {

struct StatisticRow;

// One row of a leaderboard: its 0-based position, the player and the value.
struct RankRow {
  std::int64_t position = 0;
  std::string  playerId;
  std::int64_t value = 0;
};

// The order of one statistic's players: higher value first; between equal values the one updated
// earlier (smaller seq, see StatisticRow) first. MemoryRankIndex keeps it in an order-statistics tree
// for a single server; RedisRankIndex in a sorted set shared by several server processes.
//
// Every method is safe to call from many threads at once. Rank, Range and Around cost O(log N)
// plus the rows returned.
class RankIndex {
public:
  virtual ~RankIndex() = default;

  // Puts the player at value/seq, replacing their earlier entry. An update whose seq is not newer
  // than the entry held is ignored, so updates that arrive out of order cannot undo a later one.
  virtual void Update(const std::string& playerId, std::int64_t value, std::int64_t seq) = 0;
  virtual void Remove(const std::string& playerId) = 0;
  // Empties the index (a statistic reset, or before a rebuild).
  virtual void Clear() = 0;
  // Replaces the whole content with the rows (the store's values at start).
  virtual void Rebuild(const std::vector<StatisticRow>& rows) = 0;

  // The player's 0-based position; nullopt when the player has no entry.
  virtual std::optional<std::int64_t> Rank(const std::string& playerId) = 0;
  // At most max rows from position start on.
  virtual std::vector<RankRow> Range(std::int64_t start, std::int64_t max) = 0;
  // At most max rows around the player: the window is centred on them ((max-1)/2 rows above when
  // there are enough), moved down at the top and up at the bottom so it stays full. Empty when the
  // player has no entry.
  virtual std::vector<RankRow> Around(const std::string& playerId, std::int64_t max) = 0;
  virtual std::int64_t         Size() = 0;
};

// Makes the index of one statistic by its name ("HeadShot"). The service asks once per statistic
// and keeps the index.
using RankIndexFactory = std::function<std::unique_ptr<RankIndex>(const std::string& statistic)>;

// The window Around returns for a player at position rank in an index of size rows: its first
// position. Shared by every index so they all agree.
inline std::int64_t AroundStart(std::int64_t rank, std::int64_t size, std::int64_t max) {
  std::int64_t start = rank - (max - 1) / 2;
  if (start + max > size) start = size - max;
  return start < 0 ? 0 : start;
}

}  // namespace backend
