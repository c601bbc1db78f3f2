#include "app/host/GameOptions.h"

#include <charconv>
#include <climits>

#include "app/host/BackendEndpoint.h"
#include "core/boot/GameLanguage.h"
#include "core/config/GameConfig.h"
#include "platform/ads/LocalAdSettings.h"
#include "platform/device/WallClock.h"

namespace host {
namespace {

constexpr HelpEntry kGameOptions[] = {
    {"--data", "DIR", "the resource folder (default: the project's data/)"},
    {"--home", "DIR", "the player's folder: preferences, device id, reminders (default: $XDG_DATA_HOME/longshot)"},
    {"--lang", "NAME",
     "the device's system language: English, Chinese, ChineseSimplified, ChineseTraditional, "
     "Japanese, Portuguese; any other shows English (default: from the locale)"},
    {"--os", "TEXT", "the operating-system text the device reports (default: this machine's)"},
    {"--seed", "N", "the seed of every random draw (default 1)"},
    {"--clock", "YYYY-MM-DDTHH:MM:SS",
     "the local wall-clock time at start; it then runs with game time (default: now)"},
    {"--backend", "URL|embedded|offline",
     "the back-end service: a server's http(s) address, embedded (started inside the game; the default) or "
     "offline (no service)"},
    {"--device-id", "TEXT",
     "the device's unique identifier for this run: a reinstall or a second device signs in as the same player "
     "(default: the one kept in the player's folder)"},
    {"--ads", "fill=F,latency=S,fail=F|none",
     "the simulated ad network: the share of loads that fill, seconds to answer a load, the share of videos that "
     "fail to show (any of them; the rest from data/Config/Ads.json), or none (no ad network)"},
    {"--scene", "NAME", "start in this scene (data/Scenes/NAME.json) instead of the splash (development)"},
    {"--map", "NAME",
     "with --scene: the map held for the mission, ChooseMapBtn1 to ChooseMapBtn4 (default ChooseMapBtn1)"},
    {"--level", "N", "with --scene: the level held for the mission, 1 to 40 (default 1)"},
    {"--any-level", "", "with --level: allow levels above 40 (development: the rules of higher levels)"},
};

bool IsMapName(const std::string& name) {
    for (int i = 1; i <= game::GameConfig::totalMapNum; ++i)
        if (name == "ChooseMapBtn" + std::to_string(i)) return true;
    return false;
}

// What a custom identifier may be: printable, no blanks, not too long to be a key.
bool IsDeviceId(const std::string& text) {
    if (text.empty() || text.size() > 128) return false;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= ' ' || b == 0x7f) return false;
    }
    return true;
}

template <typename Number>
bool ParseWhole(const std::string& text, Number& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

} // namespace

std::span<const HelpEntry> GameOptions::Table() { return kGameOptions; }

bool GameOptions::Read(const HelpEntry& option, const std::string& value, std::string& error) {
    const std::string_view name = option.name;
    if (name == "--data") {
        host.data = value;
    } else if (name == "--home") {
        host.home = value;
    } else if (name == "--lang") {
        host.language = value;
    } else if (name == "--os") {
        host.operatingSystem = value;
    } else if (name == "--backend") {
        if (!BackendEndpoint::IsChoice(value, error)) return false;
        host.backend = value;
    } else if (name == "--device-id") {
        if (!IsDeviceId(value)) {
            error = "--device-id needs 1 to 128 characters with no blanks or control characters, not "
                    " + value + "
                    "";
            return false;
        }
        host.deviceId = value;
    } else if (name == "--ads") {
        platform::LocalAdSettings check;
        if (value.empty() || (value != GameHost::kNoAds && !check.ApplyOverrides(value, error))) {
            if (value.empty()) error = "needs fill=F,latency=S,fail=F (any of them) or none";
            error = "--ads " + error;
            return false;
        }
        host.ads = value;
    } else if (name == "--scene") {
        host.scene = value;
    } else if (name == "--map") {
        host.map = value;
        mapOrLevel_ = true;
    } else if (name == "--any-level") {
        anyLevel_ = true;
    } else if (name == "--seed") {
        if (!ParseWhole(value, host.seed)) {
            error = "--seed needs a whole number of 0 or more, not \"" + value + "\"";
            return false;
        }
    } else if (name == "--level") {
        if (!ParseWhole(value, host.level) || host.level < 1) {
            error = "--level needs a whole number of 1 or more, not \"" + value + "\"";
            return false;
        }
        mapOrLevel_ = true;
    } else if (name == "--clock") {
        const auto t = platform::WallClock::Parse(value);
        if (!t) {
            error = "--clock needs YYYY-MM-DDTHH:MM:SS, not \"" + value + "\"";
            return false;
        }
        host.clock = *t;
    } else {
        error = "unknown option " + std::string(name);
        return false;
    }
    return true;
}

bool GameOptions::Check(std::string& error, std::vector<std::string>& notes) const {
    const int maxLevel = anyLevel_ ? INT_MAX : game::GameConfig::eachMapLevelCount;
    std::error_code ec;
    if (mapOrLevel_ && host.scene.empty()) {
        error = "--map and --level go with --scene";
    } else if (anyLevel_ && !mapOrLevel_) {
        error = "--any-level goes with --level";
    } else if (!IsMapName(host.map)) {
        error = "--map needs ChooseMapBtn1 to ChooseMapBtn" + std::to_string(game::GameConfig::totalMapNum) +
                ", not \"" + host.map + "\"";
    } else if (host.level > maxLevel) {
        error = "--level " + std::to_string(host.level) + " is not a level of a map (1 to " + std::to_string(maxLevel) +
                "; --any-level allows more)";
    } else if (!std::filesystem::exists(host.data, ec)) {
        error = "the data folder \"" + host.data.string() + "\" does not exist";
    } else if (!std::filesystem::is_directory(host.data, ec)) {
        error = "the data folder \"" + host.data.string() + "\" is not a folder";
    }
    if (!error.empty()) return false;
    if (!host.language.empty() && !game::GameLanguageForSystem(host.language)) {
        notes.push_back("the game has no texts in \"" + host.language + "\"; it shows English");
    }
    return true;
}

} // namespace host
