/*
 * Keeps one statistic's players in an ordered tree, beside a map from each player to the exact key
 * the tree holds for them. The tree can be searched only by a full key, so lookups by player go
 * through the map first. Both containers change together under one mutex, which the public methods
 * take and the private helpers expect to be held.
 */
#include "backend/ranks/MemoryRankIndex.h"

#include "backend/store/Store.h"

namespace backend {

void MemoryRankIndex::Update(const std::string& playerId, std::int64_t value, std::int64_t seq) {
  const std::lock_guard lock(_mutex);
  UpdateLocked(playerId, value, seq);
}

// Rebuild calls this rather than Update because the mutex is not recursive and is already locked
// there.
void MemoryRankIndex::UpdateLocked(const std::string& playerId, std::int64_t value, std::int64_t seq) {
  const auto held = _keys.find(playerId);
  if (held != _keys.end()) {
    if (std::get<1>(held->second) >= seq) return;  // an older update arriving late
    // The tree goes first: held->second is the key to erase and dies with the map entry.
    _tree.erase(held->second);
    _keys.erase(held);
  }
  // Values 50 (seq 7), 80 (seq 9) and 50 (seq 3) sort as (-80, 9), (-50, 3), (-50, 7).
  Key key{-value, seq, playerId};
  _tree.insert(key);
  _keys.emplace(playerId, std::move(key));
}

void MemoryRankIndex::Remove(const std::string& playerId) {
  const std::lock_guard lock(_mutex);
  const auto held = _keys.find(playerId);
  if (held == _keys.end()) return;
  _tree.erase(held->second);
  _keys.erase(held);
}

void MemoryRankIndex::Clear() {
  const std::lock_guard lock(_mutex);
  _tree.clear();
  _keys.clear();
}

void MemoryRankIndex::Rebuild(const std::vector<StatisticRow>& rows) {
  const std::lock_guard lock(_mutex);
  _tree.clear();
  _keys.clear();
  for (const auto& row : rows) UpdateLocked(row.playerId, row.value, row.seq);
}

std::optional<std::int64_t> MemoryRankIndex::Rank(const std::string& playerId) {
  const std::lock_guard lock(_mutex);
  const auto held = _keys.find(playerId);
  if (held == _keys.end()) return std::nullopt;
  // Counts the keys smaller than this one, which is the 0-based position.
  return static_cast<std::int64_t>(_tree.order_of_key(held->second));
}

std::vector<RankRow> MemoryRankIndex::RowsFrom(std::int64_t start, std::int64_t max) const {
  std::vector<RankRow> rows;
  if (start < 0 || max <= 0) return rows;
  // A start at or past the size gives end(), so no rows come back.
  auto it = _tree.find_by_order(static_cast<std::size_t>(start));
  for (std::int64_t position = start; it != _tree.end() && position < start + max; ++it, ++position)
    rows.push_back({position, std::get<2>(*it), -std::get<0>(*it)});
  return rows;
}

std::vector<RankRow> MemoryRankIndex::Range(std::int64_t start, std::int64_t max) {
  const std::lock_guard lock(_mutex);
  return RowsFrom(start, max);
}

std::vector<RankRow> MemoryRankIndex::Around(const std::string& playerId, std::int64_t max) {
  const std::lock_guard lock(_mutex);
  const auto held = _keys.find(playerId);
  if (held == _keys.end() || max <= 0) return {};
  const auto rank = static_cast<std::int64_t>(_tree.order_of_key(held->second));
  // For rank 9 of 10 and max 5 the window would start at 7 and run over the end, so it starts at
  // 5.
  return RowsFrom(AroundStart(rank, static_cast<std::int64_t>(_tree.size()), max), max);
}

std::int64_t MemoryRankIndex::Size() {
  const std::lock_guard lock(_mutex);
  return static_cast<std::int64_t>(_tree.size());
}

}  // namespace backend
