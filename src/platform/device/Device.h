#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What the game may ask of the machine it runs on. A plain object: the front end makes one and
// hands it to whoever needs it. Everything it reports is given at construction or set by the
// front end, so tests and headless runs see a fixed device.
class Device {
public:
    using UrlHandler = std::function<void(const std::string& url)>;

    // The data folder is created when missing (a failure is logged, not thrown).
    Device(std::filesystem::path persistentDataPath, std::string systemLanguage, std::string operatingSystem);

    // --- Description -------------------------------------------------------------------------
    // The language as a device names it: "English", "Japanese", "ChineseSimplified", ...
    const std::string& systemLanguage() const { return systemLanguage_; }
    const std::string& operatingSystem() const { return operatingSystem_; }
    // The system language as a language tag with a region ("ja-JP"), as network requests name it.
    std::string languageTag() const { return LanguageTag(systemLanguage_); }

    // --- Screen (in pixels; the front end keeps them current) ---------------------------------
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    // A size that is not positive in both directions (a minimised window) is logged and ignored,
    // so that the game never divides by a zero screen.
    void SetScreenSize(int width, int height);

    // --- Storage and identity -----------------------------------------------------------------
    // The player's data folder.
    const std::filesystem::path& persistentDataPath() const { return persistentDataPath_; }
    // 32 hex digits (made in lower case), made once and kept in `<data folder>/device-id`; later
    // runs read it back. A file that does not hold one is moved aside (logged) and replaced.
    const std::string& deviceUniqueIdentifier();
    // Sets the identifier for this run only (a second device, a reinstall); the kept one stays.
    void SetUniqueIdentifier(std::string identifier) { deviceUniqueIdentifier_ = std::move(identifier); }

    // --- Leaving the game ---------------------------------------------------------------------
    // Records the URL (see TakeOpenedUrls) and passes it to the handler, when one is installed.
    void OpenURL(const std::string& url);
    // The URLs opened since the last call, oldest first; the list starts again empty.
    std::vector<std::string> TakeOpenedUrls();
    // How a front end really opens a URL (a browser); empty: only recorded.
    void SetUrlHandler(UrlHandler handler) { urlHandler_ = std::move(handler); }
    // Asks the front end to end the program after this frame.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // --- Other programs on the device ---------------------------------------------------------
    void SetInstalledPackages(std::vector<std::string> packages) { installedPackages_ = std::move(packages); }
    const std::vector<std::string>& installedPackages() const { return installedPackages_; }
    bool IsPackageInstalled(std::string_view name) const;

    // --- Helpers for the front end ------------------------------------------------------------
    // The language of the user's locale ($LC_ALL, else $LC_MESSAGES, else $LANG).
    static std::string LanguageFromEnvironment();
    // The language of one locale name ("ja_JP.UTF-8" -> "Japanese"); "C", "POSIX", empty and
    // English locales give "English", a language this table does not know gives "Unknown".
    static std::string LanguageFromLocale(std::string_view locale);
    // The tag of a language name: "Japanese" -> "ja-JP", "ChineseTraditional" -> "zh-TW"; a
    // name this table does not know gives "en-US".
    static std::string LanguageTag(std::string_view language);
    // "Linux 6.1.0 (Debian GNU/Linux 12)" from uname and /etc/os-release.
    static std::string DescribeThisMachine();
    // The same from given parts: the kernel's name and release, and the text of an os-release file.
    static std::string DescribeMachine(std::string_view kernelName, std::string_view kernelRelease,
                                       std::string_view osRelease);
    // $XDG_DATA_HOME/longshot, else ~/.local/share/longshot.
    static std::filesystem::path DefaultDataFolder();

private:
    std::string LoadOrMakeIdentifier() const;

    std::filesystem::path persistentDataPath_;
    std::string systemLanguage_;
    std::string operatingSystem_;
    int screenWidth_ = 1334; // the UI's reference canvas until the front end says otherwise
    int screenHeight_ = 750;
    std::string deviceUniqueIdentifier_; // empty until first asked
    std::vector<std::string> openedUrls_;
    UrlHandler urlHandler_;
    bool quitRequested_ = false;
    std::vector<std::string> installedPackages_;
};

} // namespace platform
