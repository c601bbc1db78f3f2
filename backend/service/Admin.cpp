/*
 * Runs maintenance commands straight on the store, without a server in between. RunAdmin asks for
 * at least two words, Run matches them and the argument count against the known commands, and the
 * chosen branch opens the store and does the work. Failures travel as exceptions, AdminError for
 * bad input and the libraries' own for the rest, until RunAdmin turns them into a message on err
 * and the return value 2. Files named in a command are read whole into memory before the content
 * folder or the store is changed.
 */
#include "backend/service/Admin.h"

#include "backend/Service.h"
#include "backend/ranks/MemoryRankIndex.h"
#include "backend/service/Settings.h"
#include "backend/service/Validation.h"
#include "backend/store/OpenStore.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

namespace backend {

namespace fs = std::filesystem;

namespace {

struct AdminError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string ReadFile(const std::string& path, std::int64_t cap) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw AdminError("cannot read " + path);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  std::string text = bytes.str();
  // A file of exactly cap bytes passes. For content the cap is 1 << 30, or 1073741824 bytes; for
  // title data it is Settings::kBodyCap.
  if (static_cast<std::int64_t>(text.size()) > cap)
    throw AdminError(path + " is larger than " + std::to_string(cap) + " bytes");
  return text;
}

// Hands back the same reference it was given, so the check can wrap an argument in place; the
// result lives only as long as that argument.
const std::string& Key(const std::string& key) {
  if (!IsValidKey(key)) throw AdminError("key \"" + key + "\" must match [A-Za-z0-9_.-]{1,64}");
  return key;
}

// Goes by the text after the last dot, in lower case: "Photo.PNG" gives ".png" and image/png,
// while "pack.tar.gz" gives ".gz", which is not in the table, and so the general binary type.
std::string ContentType(const std::string& key) {
  static const std::map<std::string, std::string> types{
      {".png", "image/png"},   {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"}, {".json", "application/json"},
      {".txt", "text/plain"},  {".ogg", "audio/ogg"},  {".wav", "audio/wav"},   {".webp", "image/webp"}};
  const auto dot = key.rfind('.');
  if (dot != std::string::npos) {
    std::string extension = key.substr(dot);
    for (auto& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (const auto type = types.find(extension); type != types.end()) return type->second;
  }
  return "application/octet-stream";
}

std::int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Copies the file into the content folder under its key (whole or not at all), then indexes it.
void PutContent(Store& store, const fs::path& folder, const std::string& key, const std::string& source) {
  const std::string bytes = ReadFile(source, std::int64_t{1} << 30);
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) throw AdminError("content folder " + folder.string() + ": " + error.message());
  const fs::path target = folder / key;
  // The partial file lies beside its target, so the rename stays within one file system and
  // replaces an older file in a single step.
  const fs::path partial = folder / (key + ".partial");
  {
    // The flush comes before the test so that a failed write shows in the stream's state, and the
    // block closes the file before it is renamed.
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.flush();
    if (!file) throw AdminError("cannot write " + partial.string());
  }
  fs::rename(partial, target, error);
  if (error) throw AdminError("cannot write " + target.string() + ": " + error.message());
  // Indexing comes last: if an earlier step throws, the store has no new entry for a file that is
  // not in place.
  store.PutContent({key, ContentType(key), static_cast<std::int64_t>(bytes.size()), Now()});
}

void ListStatistic(Store& store, const std::string& name, std::int64_t count, std::ostream& out) {
  MemoryRankIndex order;
  order.Rebuild(store.StatisticValues(name));
  const auto rows = order.Range(0, count);
  std::vector<std::string> ids;
  for (const auto& row : rows) ids.push_back(row.playerId);
  std::map<std::string, std::string> names;
  for (const auto& profile : store.GetProfiles(ids)) names[profile.playerId] = profile.displayName.value_or("");
  // A player without a profile or a display name still gets a row, with an empty last column,
  // since names[] yields "" for an unknown id.
  for (const auto& row : rows)
    out << row.position << '\t' << row.playerId << '\t' << row.value << '\t' << names[row.playerId] << '\n';
}

void ShowPlayer(Store& store, const std::string& playerId, std::ostream& out) {
  const auto profile = store.GetProfile(playerId);
  if (!profile) throw AdminError("no player " + playerId);
  nlohmann::json shown{{"playerId", profile->playerId},
                       {"displayName", profile->displayName ? nlohmann::json(*profile->displayName) : nlohmann::json()},
                       {"created", profile->created},
                       {"locations", profile->locations}};
  // The "statistics" and "data" members appear only when the player has at least one of them.
  // Private entries are printed too, with their permission.
  for (const auto& row : store.GetStatistics(playerId)) shown["statistics"][row.name] = row.value;
  const UserData data = store.GetUserData(playerId);
  shown["dataVersion"] = data.dataVersion;
  for (const auto& [key, entry] : data.entries)
    shown["data"][key] = {{"value", entry.value}, {"permission", entry.permission == Permission::Public ? "public" : "private"}};
  out << shown.dump(2) << '\n';
}

void Run(const AdminOptions& options, const std::vector<std::string>& command, std::ostream& out) {
  // Tells whether the command starts with these words. Other words give false, so the next branch
  // is tried; the right words with too few or too many arguments throw at once. "statistics list
  // NAME 5" has 4 words, 2 of them fixed, so 2 extra, within the range 1 to 2.
  const auto is = [&](std::initializer_list<const char*> words, std::size_t extraLow, std::size_t extraHigh) {
    if (command.size() < words.size()) return false;
    std::size_t i = 0;
    for (const char* word : words)
      if (command[i++] != word) return false;
    const std::size_t extra = command.size() - words.size();
    if (extra < extraLow || extra > extraHigh)
      throw AdminError("wrong number of arguments for \"" + command[0] + " " + command[1] + "\"");
    return true;
  };
  const fs::path data = options.data.empty() ? fs::path(DefaultDataFolder()) : fs::path(options.data);
  const auto open = [&] {
    if (!options.store.empty()) return OpenStore(options.store);
    std::error_code error;
    fs::create_directories(data, error);
    return OpenStore("sqlite:" + (data / "longshot-server.sqlite").string());
  };

  if (is({"title-data", "set"}, 2, 2)) {
    const std::string value = ReadFile(command[3], Settings::kBodyCap);
    open()->SetTitleData(Key(command[2]), value);
  } else if (is({"title-data", "get"}, 1, 1)) {
    const auto values = open()->GetTitleData({Key(command[2])});
    if (values.empty()) throw AdminError("no title data \"" + command[2] + "\"");
    out << values.begin()->second;
  } else if (is({"content", "put"}, 2, 2)) {
    PutContent(*open(), options.content.empty() ? data / "content" : fs::path(options.content), Key(command[2]),
               command[3]);
  } else if (is({"statistics", "list"}, 1, 2)) {
    std::int64_t count = 100;
    if (command.size() == 4) {
      std::size_t used = 0;
      try {
        count = std::stoll(command[3], &used);
      } catch (const std::exception&) {
      }
      // The whole argument must be used up: "12x" parses as 12 with used at 2, but its size is 3,
      // so it is refused.
      if (used != command[3].size() || count < 1) throw AdminError("N must be a whole number above 0");
    }
    ListStatistic(*open(), Key(command[2]), count, out);
  } else if (is({"statistics", "reset"}, 1, 1)) {
    out << "reset " << command[2] << ": " << open()->ResetStatistic(Key(command[2])) << " values removed\n";
  } else if (is({"player", "show"}, 1, 1)) {
    ShowPlayer(*open(), command[2], out);
  } else {
    throw AdminError(
        "unknown admin command; use title-data set KEY FILE | title-data get KEY | content put KEY FILE | "
        "statistics list NAME [N] | statistics reset NAME | player show PLAYER_ID");
  }
}

}  // namespace

int RunAdmin(const AdminOptions& options, const std::vector<std::string>& command, std::ostream& out,
             std::ostream& err) {
  try {
    if (command.size() < 2) throw AdminError("admin: a command is needed (for example: player show PLAYER_ID)");
    Run(options, command, out);
    return 0;
  } catch (const std::exception& e) {
    err << "admin: " << e.what() << '\n';
    return 2;
  }
}

}  // namespace backend
