#pragma once

#include "backend/service/Settings.h"

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace backend {

// Token buckets, one per name (a player id, an address). Each request takes one token; a full
// bucket that has not been touched for a while is forgotten, so the table stays small.
class RateLimiter {
public:
  using Clock = std::chrono::steady_clock;

  explicit RateLimiter(RateLimit limit) : _limit(limit) {}

  // 0 when the request may go on; else the whole seconds to wait before the next token.
  int Take(const std::string& name, Clock::time_point now = Clock::now());

private:
  struct Bucket {
    double            tokens = 0;
    Clock::time_point last;
  };

  void Prune(Clock::time_point now);

  const RateLimit                         _limit;
  std::mutex                              _mutex;
  std::unordered_map<std::string, Bucket> _buckets;
  Clock::time_point                       _lastPrune;
};

}  // namespace backend
