/*
 * Turns a JSON file into a Settings value, starting from the built-in values and replacing only
 * the members the file holds. Reader checks the type and range of members of one JSON object, and
 * nested objects get a Reader of their own. The first wrong member throws, so a partly read
 * Settings is never returned.
 */
#include "backend/service/Settings.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace backend {

namespace {

using nlohmann::json;

// Borrows the path and the JSON object, so it must not outlive either.
struct Reader {
  const std::string& path;
  const json&        root;

  [[noreturn]] void Fail(const std::string& member, const std::string& what) const {
    throw std::runtime_error("settings " + path + ": \"" + member + "\" " + what);
  }
  template <typename Number>
  void ReadNumber(const char* member, Number& out, double low, double high) const {
    if (!root.contains(member)) return;
    const auto& value = root[member];
    if (!value.is_number()) Fail(member, "must be a number");
    const double number = value.get<double>();
    // Checked before the cast, because converting a double outside the target type's range is
    // undefined. A fraction within range is cut off for an integer member: 8.7 workers become 8.
    if (number < low || number > high)
      Fail(member, "must be between " + std::to_string(low) + " and " + std::to_string(high));
    out = static_cast<Number>(number);
  }
  void ReadRate(const char* member, RateLimit& out) const {
    if (!root.contains(member)) return;
    const auto& value = root[member];
    if (!value.is_object()) Fail(member, "must be an object with \"rate\" and \"burst\"");
    const Reader inner{path, value};
    // The lower bounds matter to RateLimiter: it divides by rate, and a burst below 1 could never
    // hold the whole token a request takes. A missing member keeps its value, so {"rate": 20} for
    // playerRate leaves its burst at 40.
    inner.ReadNumber("rate", out.rate, 0.001, 1e6);
    inner.ReadNumber("burst", out.burst, 1, 1e6);
  }
  void ReadText(const char* member, std::string& out) const {
    if (!root.contains(member)) return;
    if (!root[member].is_string()) Fail(member, "must be a text");
    out = root[member].get<std::string>();
  }
};

}  // namespace

Settings Settings::Load(const std::string& path) {
  Settings settings;
  if (path.empty()) return settings;
  std::ifstream file(path);
  if (!file) throw std::runtime_error("settings " + path + ": cannot be read");
  json root;
  try {
    root = json::parse(file);
  } catch (const json::exception& e) {
    throw std::runtime_error("settings " + path + ": not valid JSON: " + e.what());
  }
  if (!root.is_object()) throw std::runtime_error("settings " + path + ": must hold a JSON object");
  const Reader read{path, root};
  read.ReadRate("playerRate", settings.playerRate);
  read.ReadRate("addressRate", settings.addressRate);
  read.ReadNumber("maxBodyBytes", settings.maxBodyBytes, 1024, kBodyCap);
  read.ReadNumber("maxValueBytes", settings.maxValueBytes, 1, kValueCap);
  read.ReadNumber("maxUserDataKeys", settings.maxUserDataKeys, 1, 10000);
  read.ReadNumber("ticketLifetimeSeconds", settings.ticketLifetimeSeconds, 1, 30 * 24 * 3600);
  read.ReadNumber("contentUrlLifetimeSeconds", settings.contentUrlLifetimeSeconds, 1, 7 * 24 * 3600);
  read.ReadText("contentSigningKeyFile", settings.contentSigningKeyFile);
  read.ReadText("publicUrl", settings.publicUrl);
  read.ReadNumber("workers", settings.workers, 1, 1024);
  read.ReadNumber("queuedConnections", settings.queuedConnections, 1, 100000);
  read.ReadNumber("readTimeoutSeconds", settings.readTimeoutSeconds, 1, 600);
  read.ReadNumber("writeTimeoutSeconds", settings.writeTimeoutSeconds, 1, 600);
  if (root.contains("statistics")) {
    const auto& statistics = root["statistics"];
    if (!statistics.is_object()) read.Fail("statistics", "must be an object of statistic names");
    // The file's list replaces the built-in statistics rather than adding to them; an empty object
    // leaves none.
    settings.statistics.clear();
    for (const auto& [name, limits] : statistics.items()) {
      if (!limits.is_object()) read.Fail("statistics." + name, "must be an object with \"maxStep\"");
      // Lies outside the accepted 0 to 2147483647, so a stored -1 can only mean that maxStep was
      // left out.
      std::int64_t maxStep = -1;
      Reader{path, limits}.ReadNumber("maxStep", maxStep, 0, 2147483647.0);
      settings.statistics[name] = maxStep;
    }
  }
  return settings;
}

}  // namespace backend
