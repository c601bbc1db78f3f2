#pragma once

#include "backend/ranks/RankIndex.h"

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <mutex>
#include <tuple>
#include <unordered_map>

namespace backend {

// The rank order of one statistic in memory, for a single server process: a red-black tree whose
// nodes know their subtree sizes, so a player's position and the row at a position both take
// O(log N). Filled from the store at start (Rebuild).
class MemoryRankIndex final : public RankIndex {
public:
  void Update(const std::string& playerId, std::int64_t value, std::int64_t seq) override;
  void Remove(const std::string& playerId) override;
  void Clear() override;
  void Rebuild(const std::vector<StatisticRow>& rows) override;

  std::optional<std::int64_t> Rank(const std::string& playerId) override;
  std::vector<RankRow>        Range(std::int64_t start, std::int64_t max) override;
  std::vector<RankRow>        Around(const std::string& playerId, std::int64_t max) override;
  std::int64_t                Size() override;

private:
  // (-value, seq, player): ascending order is rank order; the player id only makes keys unique.
  using Key = std::tuple<std::int64_t, std::int64_t, std::string>;
  using Tree = __gnu_pbds::tree<Key, __gnu_pbds::null_type, std::less<Key>, __gnu_pbds::rb_tree_tag,
                                __gnu_pbds::tree_order_statistics_node_update>;

  void                 UpdateLocked(const std::string& playerId, std::int64_t value, std::int64_t seq);
  std::vector<RankRow> RowsFrom(std::int64_t start, std::int64_t max) const;

  std::mutex                           _mutex;
  Tree                                 _tree;
  std::unordered_map<std::string, Key> _keys;  // each player's key in the tree
};

}  // namespace backend
