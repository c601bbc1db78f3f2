/*
 * Refills a bucket from the time passed since its last use, so no timer runs; one mutex covers the
 * table and the buckets in it.
 */
#include "backend/service/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace backend {

int RateLimiter::Take(const std::string& name, Clock::time_point now) {
  const std::lock_guard lock(_mutex);
  Prune(now);
  auto [it, added] = _buckets.try_emplace(name, Bucket{_limit.burst, now});
  Bucket& bucket = it->second;
  const double elapsed = std::chrono::duration<double>(now - bucket.last).count();
  bucket.tokens = std::min(_limit.burst, bucket.tokens + elapsed * _limit.rate);
  bucket.last = now;
  if (bucket.tokens >= 1) {
    bucket.tokens -= 1;
    return 0;
  }
  // At 0.5 tokens per second with 0.2 left, (1 - 0.2) / 0.5 = 1.6 rounds up to 2 seconds; a wait
  // is never given as 0, which means go on.
  return std::max(1, static_cast<int>(std::ceil((1 - bucket.tokens) / _limit.rate)));
}

void RateLimiter::Prune(Clock::time_point now) {
  if (now - _lastPrune < std::chrono::seconds(60)) return;
  _lastPrune = now;
  // A bucket idle long enough to have refilled is the same as no bucket.
  const auto refill = std::chrono::duration<double>(_limit.burst / _limit.rate);
  std::erase_if(_buckets, [&](const auto& entry) { return now - entry.second.last > refill; });
}

}  // namespace backend
