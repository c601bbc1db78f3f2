#include "platform/device/LocalNotificationService.h"

#include "platform/log/Log.h"
#include "platform/store/SafeFile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace platform {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kFormatVersion = 1;

// What is wrong with the file, for the log.
struct BadFile : std::runtime_error {
    using std::runtime_error::runtime_error;
};

json ToJson(const Notification& n) {
    return json{{"id", n.id},
                {"title", n.title},
                {"message", n.message},
                {"ticker", n.ticker},
                {"delaySeconds", n.delaySeconds},
                {"scheduledAt", n.scheduledAt},
                {"sound", n.sound},
                {"vibrate", n.vibrate},
                {"lights", n.lights},
                {"smallIcon", n.smallIcon},
                {"largeIcon", n.largeIcon},
                {"smallIconColor", n.smallIconColor},
                {"exact", n.exact},
                {"importance", n.importance},
                {"group", n.group},
                {"channelName", n.channelName},
                {"channelId", n.channelId},
                {"multiLine", n.multiLine}};
}

// Reads the fields of one entry; a field that is missing keeps its default.
class EntryReader {
public:
    EntryReader(const json& entry, size_t index) : entry_(entry), where_("pending[" + std::to_string(index) + "]") {
        if (!entry.is_object()) throw BadFile(where_ + " is not an object");
    }
    void Read(const char* key, std::string& into) const {
        if (const json* v = Find(key)) {
            if (!v->is_string()) Wrong(key, "a string");
            into = v->get<std::string>();
        }
    }
    void Read(const char* key, bool& into) const {
        if (const json* v = Find(key)) {
            if (!v->is_boolean()) Wrong(key, "true or false");
            into = v->get<bool>();
        }
    }
    void Read(const char* key, double& into) const {
        if (const json* v = Find(key)) {
            if (!v->is_number()) Wrong(key, "a number");
            into = v->get<double>();
        }
    }
    int ReadId() const {
        const json* v = Find("id");
        if (v == nullptr) throw BadFile(where_ + " has no id");
        if (!v->is_number_integer() || v->get<long long>() < 1 ||
            v->get<long long>() >= std::numeric_limits<int>::max())
            Wrong("id", "a positive integer");
        return v->get<int>();
    }

private:
    const json* Find(const char* key) const {
        const auto it = entry_.find(key);
        return it == entry_.end() ? nullptr : &*it;
    }
    [[noreturn]] void Wrong(const char* key, const char* expected) const {
        throw BadFile(where_ + "." + key + " is not " + expected);
    }

    const json& entry_;
    std::string where_;
};

Notification FromJson(const json& entry, size_t index) {
    const EntryReader r(entry, index);
    Notification n;
    n.id = r.ReadId();
    r.Read("title", n.title);
    r.Read("message", n.message);
    r.Read("ticker", n.ticker);
    r.Read("delaySeconds", n.delaySeconds);
    r.Read("scheduledAt", n.scheduledAt);
    r.Read("sound", n.sound);
    r.Read("vibrate", n.vibrate);
    r.Read("lights", n.lights);
    r.Read("smallIcon", n.smallIcon);
    r.Read("largeIcon", n.largeIcon);
    r.Read("smallIconColor", n.smallIconColor);
    r.Read("exact", n.exact);
    r.Read("importance", n.importance);
    r.Read("group", n.group);
    r.Read("channelName", n.channelName);
    r.Read("channelId", n.channelId);
    r.Read("multiLine", n.multiLine);
    return n;
}

} // namespace

LocalNotificationService::LocalNotificationService(fs::path dataFolder)
    : file_(std::move(dataFolder) / "notifications.json") {
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    if (ec) Log::Error("notifications: cannot create the folder " + file_.parent_path().string() + ": " + ec.message());
    Load();
}

void LocalNotificationService::Load() {
    std::error_code ec;
    if (fs::symlink_status(file_, ec).type() == fs::file_type::not_found) return;
    try {
        std::string error;
        const std::optional<std::string> text = SafeFile::ReadAll(file_, error);
        if (!text) throw BadFile(error);
        const json doc = json::parse(*text, nullptr, false);
        if (doc.is_discarded()) throw BadFile("not valid JSON");
        if (!doc.is_object()) throw BadFile("not a JSON object");
        if (!doc.contains("version") || doc["version"] != kFormatVersion)
            throw BadFile("version is not " + std::to_string(kFormatVersion));
        const auto next = doc.find("nextId");
        if (next == doc.end() || !next->is_number_integer() || next->get<long long>() < 1 ||
            next->get<long long>() > std::numeric_limits<int>::max())
            throw BadFile("nextId is not a positive integer");
        const auto list = doc.find("pending");
        if (list == doc.end() || !list->is_array()) throw BadFile("pending is not a list");

        std::vector<Notification> pending;
        std::set<int> ids;
        for (size_t i = 0; i < list->size(); ++i) {
            Notification n = FromJson((*list)[i], i);
            if (!ids.insert(n.id).second) throw BadFile("id " + std::to_string(n.id) + " appears twice");
            pending.push_back(std::move(n));
        }
        pending_ = std::move(pending);
        // Never give out an id that is still pending.
        nextId_ = std::max(next->get<int>(), ids.empty() ? 1 : *ids.rbegin() + 1);
    } catch (const std::exception& e) {
        pending_.clear();
        nextId_ = 1;
        std::string moveError;
        const auto aside = SafeFile::MoveAside(file_, moveError);
        if (aside) {
            Log::Error("notifications: " + file_.string() + " cannot be read (" + e.what() + "); moved aside to " +
                       aside->string() + ", starting with none pending");
        } else {
            Log::Error("notifications: " + file_.string() + " cannot be read (" + e.what() + ") nor moved aside (" +
                       moveError + "); starting with none pending");
        }
    }
}

void LocalNotificationService::Save() const {
    json list = json::array();
    for (const Notification& n : pending_) list.push_back(ToJson(n));
    const json doc{{"version", kFormatVersion}, {"nextId", nextId_}, {"pending", std::move(list)}};
    std::string error;
    if (!SafeFile::WriteAtomically(file_, doc.dump(2) + "\n", error))
        Log::Error("notifications: cannot save " + file_.string() + " (" + error + ")");
}

int LocalNotificationService::Schedule(const Notification& notification) {
    const std::string what = "notifications: cannot schedule '" + notification.title + "': ";
    if (!std::isfinite(notification.delaySeconds) || !std::isfinite(notification.scheduledAt)) {
        Log::Error(what + "delaySeconds and scheduledAt must be finite numbers");
        return 0;
    }
    if (nextId_ == std::numeric_limits<int>::max()) {
        Log::Error(what + "no identifiers left");
        return 0;
    }
    Notification kept = notification;
    kept.id = nextId_;
    try {
        (void)ToJson(kept).dump(); // refuses text that is not UTF-8, which the file could not hold
    } catch (const json::exception& e) {
        Log::Error(what + e.what());
        return 0;
    }
    ++nextId_;
    pending_.push_back(std::move(kept));
    Save();
    return pending_.back().id;
}

bool LocalNotificationService::Cancel(int id) {
    const auto it = std::find_if(pending_.begin(), pending_.end(), [id](const Notification& n) { return n.id == id; });
    if (it == pending_.end()) return false;
    pending_.erase(it);
    Save();
    return true;
}

void LocalNotificationService::CancelAll() {
    pending_.clear();
    Save();
}

} // namespace platform
