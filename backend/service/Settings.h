#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace backend {

// A token bucket's shape: rate tokens per second, at most burst held.
struct RateLimit {
  double rate = 0;
  double burst = 0;
};

// The server's limits, read from the --settings file (JSON, every member optional):
//   {"playerRate": {"rate": 10, "burst": 40}, "addressRate": {"rate": 50, "burst": 200},
//    "maxBodyBytes": 262144, "maxValueBytes": 65536, "maxUserDataKeys": 32,
//    "statistics": {"GlobalKillLeaderboard_MaxNum": {"maxStep": 10000}},
//    "ticketLifetimeSeconds": 86400, "contentUrlLifetimeSeconds": 600,
//    "contentSigningKeyFile": "/path", "publicUrl": "https://scores.example.org",
//    "workers": 8, "queuedConnections": 64, "readTimeoutSeconds": 5, "writeTimeoutSeconds": 5}
struct Settings {
  static constexpr std::int64_t kBodyCap = 256 * 1024;  // no settings file may raise these two
  static constexpr std::int64_t kValueCap = 64 * 1024;

  RateLimit    playerRate{10, 40};
  RateLimit    addressRate{50, 200};
  std::int64_t maxBodyBytes = kBodyCap;
  std::int64_t maxValueBytes = kValueCap;
  std::int64_t maxUserDataKeys = 32;
  // The statistics players may post, each with the largest rise accepted in one post.
  std::map<std::string, std::int64_t> statistics{{"GlobalHeadShotLeaderboard_MaxNum", 10000},
                                                 {"GlobalKillLeaderboard_MaxNum", 10000}};
  std::int64_t ticketLifetimeSeconds = 24 * 60 * 60;
  std::int64_t contentUrlLifetimeSeconds = 10 * 60;
  std::string  contentSigningKeyFile;  // empty: content-signing.key in the data folder
  std::string  publicUrl;              // empty: content addresses use the request's Host
  int          workers = 8;
  int          queuedConnections = 64;
  int          readTimeoutSeconds = 5;
  int          writeTimeoutSeconds = 5;

  // Reads a settings file; empty path gives the built-in values. Throws std::runtime_error naming
  // the file and the member that is wrong.
  static Settings Load(const std::string& path);
};

}  // namespace backend
