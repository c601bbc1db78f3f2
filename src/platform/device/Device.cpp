#include "platform/device/Device.h"

#include "platform/log/Log.h"
#include "platform/store/SafeFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <random>
#include <sys/utsname.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kIdFile = "device-id";
constexpr size_t kIdLength = 32;

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s) {
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? v : nullptr;
}

bool IsIdentifier(std::string_view s) {
    return s.size() == kIdLength &&
           std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

std::string MakeIdentifier() {
    std::array<unsigned, 4> words{};
    try {
        std::random_device device;
        for (unsigned& w : words) w = device();
    } catch (const std::exception& e) {
        // No entropy source: still unique enough from the time and the process.
        Log::Warning(std::string("device id: no random device (") + e.what() + "), using time and process");
        std::seed_seq seq{static_cast<unsigned>(::getpid()),
                          static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()),
                          static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count())};
        seq.generate(words.begin(), words.end());
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned w : words)
        for (int shift = 28; shift >= 0; shift -= 4) out += kHex[(w >> shift) & 0xf];
    return out;
}

// One KEY=value line of an os-release file, value unquoted.
std::optional<std::string> OsReleaseValue(std::string_view text, std::string_view key) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || Trim(line.substr(0, eq)) != key) continue;
        std::string_view value = Trim(line.substr(eq + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            const bool doubleQuoted = value.front() == '"';
            value = value.substr(1, value.size() - 2);
            std::string out;
            for (size_t i = 0; i < value.size(); ++i) {
                if (doubleQuoted && value[i] == '\\' && i + 1 < value.size()) ++i;
                out += value[i];
            }
            return out;
        }
        return std::string(value);
    }
    return std::nullopt;
}

struct LanguageName {
    std::string_view code;
    std::string_view name;
};

// ISO 639-1 codes (and a few older ones) to the names a device reports.
constexpr LanguageName kLanguages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"be", "Belarusian"},    {"bg", "Bulgarian"},
    {"bs", "SerboCroatian"}, {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
    {"de", "German"},        {"el", "Greek"},         {"en", "English"},       {"es", "Spanish"},
    {"et", "Estonian"},      {"eu", "Basque"},        {"fi", "Finnish"},       {"fo", "Faroese"},
    {"fr", "French"},        {"he", "Hebrew"},        {"hi", "Hindi"},         {"hr", "SerboCroatian"},
    {"hu", "Hungarian"},     {"id", "Indonesian"},    {"in", "Indonesian"},    {"is", "Icelandic"},
    {"it", "Italian"},       {"iw", "Hebrew"},        {"ja", "Japanese"},      {"ko", "Korean"},
    {"lt", "Lithuanian"},    {"lv", "Latvian"},       {"nb", "Norwegian"},     {"nl", "Dutch"},
    {"nn", "Norwegian"},     {"no", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},       {"sh", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"},     {"sr", "SerboCroatian"}, {"sv", "Swedish"},       {"th", "Thai"},
    {"tr", "Turkish"},       {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
};

} // namespace

Device::Device(fs::path persistentDataPath, std::string systemLanguage, std::string operatingSystem)
    : persistentDataPath_(std::move(persistentDataPath)), systemLanguage_(std::move(systemLanguage)),
      operatingSystem_(std::move(operatingSystem)) {
    std::error_code ec;
    fs::create_directories(persistentDataPath_, ec);
    if (ec) Log::Error("device: cannot create the data folder " + persistentDataPath_.string() + ": " + ec.message());
}

void Device::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("device: ignoring screen size " + std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    screenWidth_ = width;
    screenHeight_ = height;
}

const std::string& Device::deviceUniqueIdentifier() {
    if (deviceUniqueIdentifier_.empty()) deviceUniqueIdentifier_ = LoadOrMakeIdentifier();
    return deviceUniqueIdentifier_;
}

std::string Device::LoadOrMakeIdentifier() const {
    const fs::path file = persistentDataPath_ / kIdFile;
    std::error_code ec;
    const bool present = fs::symlink_status(file, ec).type() != fs::file_type::not_found;
    if (present) {
        std::string error;
        const std::optional<std::string> text = SafeFile::ReadAll(file, error);
        if (text && IsIdentifier(Trim(*text))) return std::string(Trim(*text));
        const std::string reason = text ? "it holds no device id" : error;
        std::string moveError;
        const auto aside = SafeFile::MoveAside(file, moveError);
        if (!aside) {
            Log::Error("device: " + file.string() + " cannot be used (" + reason + ") nor moved aside (" + moveError +
                       "); using a new device id for this run only");
            return MakeIdentifier();
        }
        Log::Error("device: " + file.string() + " cannot be used (" + reason + "); moved aside to " + aside->string() +
                   ", making a new device id");
    }
    const std::string id = MakeIdentifier();
    std::string error;
    if (!SafeFile::WriteAtomically(file, id + "\n", error))
        Log::Error("device: cannot keep the device id in " + file.string() + " (" + error +
                   "); it will change on the next run");
    return id;
}

void Device::OpenURL(const std::string& url) {
    openedUrls_.push_back(url);
    if (urlHandler_) urlHandler_(url);
}

std::vector<std::string> Device::TakeOpenedUrls() {
    std::vector<std::string> out;
    out.swap(openedUrls_);
    return out;
}

bool Device::IsPackageInstalled(std::string_view name) const {
    return std::find(installedPackages_.begin(), installedPackages_.end(), name) != installedPackages_.end();
}

std::string Device::LanguageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = Env(name)) return LanguageFromLocale(value);
    return LanguageFromLocale("");
}

std::string Device::LanguageTag(std::string_view language) {
    static constexpr std::pair<std::string_view, std::string_view> kTags[] = {
        {"English", "en-US"},
        {"Chinese", "zh-CN"},
        {"ChineseSimplified", "zh-CN"},
        {"ChineseTraditional", "zh-TW"},
        {"Japanese", "ja-JP"},
        {"Portuguese", "pt-BR"},
        {"Korean", "ko-KR"},
        {"French", "fr-FR"},
        {"German", "de-DE"},
        {"Spanish", "es-ES"},
        {"Italian", "it-IT"},
        {"Russian", "ru-RU"},
    };
    for (const auto& [name, tag] : kTags)
        if (name == language) return std::string(tag);
    return "en-US";
}

std::string Device::LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; a script may follow the language ("zh_Hant_TW"),
    // and '-' is taken for '_' as in "zh-TW".
    locale = Trim(locale);
    locale = locale.substr(0, locale.find(':'));
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= locale.size()) {
        const size_t end = locale.find_first_of("_-", start);
        parts.push_back(Lower(locale.substr(start, end - start)));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    const std::string& language = parts.front();
    if (language.empty() || language == "c" || language == "posix") return "English";
    if (language == "zh") {
        for (size_t i = 1; i < parts.size(); ++i) {
            const std::string& p = parts[i];
            if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return "ChineseTraditional";
        }
        return "ChineseSimplified";
    }
    for (const LanguageName& l : kLanguages)
        if (l.code == language) return std::string(l.name);
    return "Unknown";
}

std::string Device::DescribeMachine(std::string_view kernelName, std::string_view kernelRelease,
                                    std::string_view osRelease) {
    // The release's version numbers only: "6.1.0-18-amd64" -> "6.1.0".
    std::string_view release = Trim(kernelRelease);
    const size_t numeric = release.find_first_not_of("0123456789.");
    if (numeric != 0 && numeric != std::string_view::npos) release = release.substr(0, numeric);
    while (release.size() > 1 && release.back() == '.') release.remove_suffix(1);

    std::string out(Trim(kernelName).empty() ? "Unknown" : Trim(kernelName));
    if (!release.empty()) out += " " + std::string(release);

    std::string distribution;
    if (const auto name = OsReleaseValue(osRelease, "NAME"); name && !name->empty()) {
        distribution = *name;
        if (const auto version = OsReleaseValue(osRelease, "VERSION_ID"); version && !version->empty())
            distribution += " " + *version;
    } else if (const auto pretty = OsReleaseValue(osRelease, "PRETTY_NAME"); pretty && !pretty->empty()) {
        distribution = *pretty;
    }
    if (!distribution.empty()) out += " (" + distribution + ")";
    return out;
}

std::string Device::DescribeThisMachine() {
    utsname names{};
    const bool known = ::uname(&names) == 0;
    std::string osRelease;
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::string error;
        if (auto text = SafeFile::ReadAll(file, error)) {
            osRelease = std::move(*text);
            break;
        }
    }
    return DescribeMachine(known ? names.sysname : "", known ? names.release : "", osRelease);
}

fs::path Device::DefaultDataFolder() {
    // The base directory rules: a relative $XDG_DATA_HOME is not to be used.
    if (const char* xdg = Env("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "longshot";
    std::optional<fs::path> home;
    if (const char* h = Env("HOME"); h != nullptr && fs::path(h).is_absolute()) {
        home = h;
    } else {
        std::array<char, 4096> buffer{};
        passwd entry{};
        passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
            found->pw_dir != nullptr && fs::path(found->pw_dir).is_absolute())
            home = found->pw_dir;
    }
    if (home) return *home / ".local" / "share" / "longshot";
    std::error_code ec;
    const fs::path here = fs::current_path(ec) / ".longshot";
    Log::Warning("device: no home folder known, keeping data in " + here.string());
    return here;
}

} // namespace platform
