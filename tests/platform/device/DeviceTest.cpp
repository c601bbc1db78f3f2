#include "platform/device/Device.h"

#include "support/LogCatcher.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sys/utsname.h>

using platform::Device;
using testing_support::LogCatcher;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Sets (or, with nullopt, removes) environment variables for one scope and puts them back after.
class ScopedEnv {
public:
    ScopedEnv(std::initializer_list<std::pair<const char*, std::optional<std::string>>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            saved_.push_back({name, old != nullptr ? std::optional<std::string>(old) : std::nullopt});
            Apply(name, value);
        }
    }
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) Apply(name.c_str(), value);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    static void Apply(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

bool IsHex32(const std::string& s) {
    return s.size() == 32 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

} // namespace

TEST(DeviceTest, ReportsWhatItWasGiven) {
    TempFolder folder;
    Device device(folder / "data", "Japanese", "Linux 6.1.0 (Debian GNU/Linux 12)");
    EXPECT_EQ(device.systemLanguage(), "Japanese");
    EXPECT_EQ(device.operatingSystem(), "Linux 6.1.0 (Debian GNU/Linux 12)");
    EXPECT_EQ(device.persistentDataPath(), folder / "data");
    EXPECT_TRUE(fs::is_directory(folder / "data")) << "the data folder is created";
    EXPECT_FALSE(device.quitRequested());
    device.Quit();
    EXPECT_TRUE(device.quitRequested());
}

TEST(DeviceTest, ScreenSizeIsSettableButNeverZero) {
    TempFolder folder;
    Device device(folder.root(), "English", "Linux");
    EXPECT_GT(device.screenWidth(), 0);
    EXPECT_GT(device.screenHeight(), 0);
    device.SetScreenSize(1920, 1080);
    EXPECT_EQ(device.screenWidth(), 1920);
    EXPECT_EQ(device.screenHeight(), 1080);
    LogCatcher log;
    device.SetScreenSize(0, 0);
    device.SetScreenSize(800, -1);
    EXPECT_EQ(device.screenWidth(), 1920);
    EXPECT_EQ(device.screenHeight(), 1080);
    EXPECT_EQ(log.errors().size(), 2u);
}

TEST(DeviceTest, OpenedUrlsAreRecordedInOrderAndHandedToTheHandler) {
    TempFolder folder;
    Device device(folder.root(), "English", "Linux");
    device.OpenURL("https://example.com/a");
    std::vector<std::string> handled;
    device.SetUrlHandler([&](const std::string& url) { handled.push_back(url); });
    device.OpenURL("https://example.com/b");
    device.OpenURL("store://item?id=x");
    EXPECT_EQ(device.TakeOpenedUrls(),
              (std::vector<std::string>{"https://example.com/a", "https://example.com/b", "store://item?id=x"}));
    EXPECT_TRUE(device.TakeOpenedUrls().empty());
    EXPECT_EQ(handled, (std::vector<std::string>{"https://example.com/b", "store://item?id=x"}));
}

TEST(DeviceTest, InstalledPackages) {
    TempFolder folder;
    Device device(folder.root(), "English", "Linux");
    EXPECT_FALSE(device.IsPackageInstalled("com.example.other"));
    device.SetInstalledPackages({"com.example.other", "org.example.tool"});
    EXPECT_TRUE(device.IsPackageInstalled("com.example.other"));
    EXPECT_TRUE(device.IsPackageInstalled("org.example.tool"));
    EXPECT_FALSE(device.IsPackageInstalled("com.example"));
    EXPECT_FALSE(device.IsPackageInstalled(""));
    device.SetInstalledPackages({});
    EXPECT_FALSE(device.IsPackageInstalled("com.example.other"));
}

TEST(DeviceTest, UniqueIdentifierIsMadeOnceAndReadBackOnLaterRuns) {
    TempFolder folder;
    std::string first;
    {
        Device device(folder.root(), "English", "Linux");
        first = device.deviceUniqueIdentifier();
        EXPECT_TRUE(IsHex32(first)) << first;
        EXPECT_EQ(device.deviceUniqueIdentifier(), first);
    }
    EXPECT_EQ(ReadBytes(folder / "device-id"), first + "\n");
    Device later(folder.root(), "English", "Linux");
    EXPECT_EQ(later.deviceUniqueIdentifier(), first);

    TempFolder other;
    Device elsewhere(other.root(), "English", "Linux");
    EXPECT_NE(elsewhere.deviceUniqueIdentifier(), first);
}

TEST(DeviceTest, AnIdentifierWrittenByHandIsKeptAsItIs) {
    TempFolder folder;
    WriteBytes(folder / "device-id", "  0123456789ABCDEF0123456789abcdef\r\n");
    Device device(folder.root(), "English", "Linux");
    EXPECT_EQ(device.deviceUniqueIdentifier(), "0123456789ABCDEF0123456789abcdef");
    EXPECT_FALSE(fs::exists(folder / "device-id.corrupt-1"));
}

TEST(DeviceTest, AMalformedIdentifierFileIsMovedAsideAndReplaced) {
    const std::string cases[] = {"",
                                 "short",
                                 "0123456789abcdef0123456789abcdeg",
                                 "0123456789abcdef0123456789abcdef00",
                                 std::string(32, '\0'),
                                 "0123456789abcdef 0123456789abcdef"};
    for (const std::string& bad : cases) {
        SCOPED_TRACE("file holding '" + bad + "'");
        TempFolder folder;
        WriteBytes(folder / "device-id", bad);
        LogCatcher log;
        Device device(folder.root(), "English", "Linux");
        const std::string id = device.deviceUniqueIdentifier();
        EXPECT_TRUE(IsHex32(id)) << id;
        EXPECT_EQ(ReadBytes(folder / "device-id.corrupt-1"), bad);
        EXPECT_EQ(ReadBytes(folder / "device-id"), id + "\n");
        EXPECT_TRUE(log.HasError((folder / "device-id").string(), "device-id.corrupt-1"));
        Device later(folder.root(), "English", "Linux");
        EXPECT_EQ(later.deviceUniqueIdentifier(), id);
    }
}

TEST(DeviceTest, AFolderInPlaceOfTheIdentifierFileIsMovedAside) {
    TempFolder folder;
    fs::create_directory(folder / "device-id");
    LogCatcher log;
    Device device(folder.root(), "English", "Linux");
    EXPECT_TRUE(IsHex32(device.deviceUniqueIdentifier()));
    EXPECT_TRUE(fs::is_directory(folder / "device-id.corrupt-1"));
    EXPECT_TRUE(fs::is_regular_file(folder / "device-id"));
    EXPECT_FALSE(log.errors().empty());
}

TEST(DeviceTest, AnIdentifierThatCannotBeKeptStillWorksForTheRun) {
    TempFolder folder;
    WriteBytes(folder / "blocker", "a file where the data folder should be");
    LogCatcher log;
    Device device(folder / "blocker", "English", "Linux");
    const std::string id = device.deviceUniqueIdentifier();
    EXPECT_TRUE(IsHex32(id));
    EXPECT_EQ(device.deviceUniqueIdentifier(), id);
    EXPECT_TRUE(log.HasError("blocker"));
}

TEST(DeviceTest, LanguageFromLocaleNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"ja_JP.UTF-8", "Japanese"},
        {"ja", "Japanese"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_SG", "ChineseSimplified"},
        {"zh", "ChineseSimplified"},
        {"zh_TW.UTF-8", "ChineseTraditional"},
        {"zh_HK.Big5-HKSCS", "ChineseTraditional"},
        {"zh-Hant-TW", "ChineseTraditional"},
        {"zh_Hant", "ChineseTraditional"},
        {"pt_BR.UTF-8", "Portuguese"},
        {"pt_PT@euro", "Portuguese"},
        {"ko_KR.EUC-KR", "Korean"},
        {"en_US.UTF-8", "English"},
        {"en_GB", "English"},
        {"EN_us", "English"},
        {"C", "English"},
        {"C.UTF-8", "English"},
        {"POSIX", "English"},
        {"", "English"},
        {"de_DE.UTF-8", "German"},
        {"fr_CA", "French"},
        {"es_MX.UTF-8", "Spanish"},
        {"ru_RU.KOI8-R", "Russian"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"xx_YY.UTF-8", "Unknown"},
    };
    for (const auto& [locale, language] : cases) EXPECT_EQ(Device::LanguageFromLocale(locale), language) << locale;
}

TEST(DeviceTest, LanguageFromEnvironmentTakesTheFirstVariableThatIsSet) {
    {
        ScopedEnv env{{"LC_ALL", "ko_KR.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "ja_JP.UTF-8"}};
        EXPECT_EQ(Device::LanguageFromEnvironment(), "Korean");
    }
    {
        ScopedEnv env{{"LC_ALL", ""}, {"LC_MESSAGES", std::nullopt}, {"LANG", "zh_TW.UTF-8"}};
        EXPECT_EQ(Device::LanguageFromEnvironment(), "ChineseTraditional");
    }
    {
        ScopedEnv env{{"LC_ALL", std::nullopt}, {"LC_MESSAGES", "pt_BR"}, {"LANG", "ja_JP.UTF-8"}};
        EXPECT_EQ(Device::LanguageFromEnvironment(), "Portuguese");
    }
    {
        ScopedEnv env{{"LC_ALL", std::nullopt}, {"LC_MESSAGES", std::nullopt}, {"LANG", std::nullopt}};
        EXPECT_EQ(Device::LanguageFromEnvironment(), "English");
    }
}

TEST(DeviceTest, DescribeMachineFromItsParts) {
    const char* debian = "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                         "NAME=\"Debian GNU/Linux\"\n"
                         "VERSION_ID=\"12\"\n"
                         "ID=debian\n";
    struct Case {
        const char* kernel;
        const char* release;
        const char* osRelease;
        const char* expected;
    };
    const Case cases[] = {
        {"Linux", "6.1.0-18-amd64", debian, "Linux 6.1.0 (Debian GNU/Linux 12)"},
        {"Linux", "6.1.0", debian, "Linux 6.1.0 (Debian GNU/Linux 12)"},
        {"Linux", "5.15.0-91-generic", "# comment\nNAME=Ubuntu\nVERSION_ID='22.04'\n", "Linux 5.15.0 (Ubuntu 22.04)"},
        {"Linux", "6.6.8-arch1-1", "NAME=\"Arch Linux\"\nPRETTY_NAME=\"Arch Linux\"\n", "Linux 6.6.8 (Arch Linux)"},
        {"Linux", "6.1.0", "PRETTY_NAME=\"Some \\\"Quoted\\\" OS\"\n", "Linux 6.1.0 (Some \"Quoted\" OS)"},
        {"Linux", "6.1.0", "", "Linux 6.1.0"},
        {"Linux", "6.1.0", "not an os-release file at all", "Linux 6.1.0"},
        {"FreeBSD", "14.0-RELEASE", "", "FreeBSD 14.0"},
        {"Linux", "rc-custom", "", "Linux rc-custom"},
        {"", "", "", "Unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Device::DescribeMachine(c.kernel, c.release, c.osRelease), c.expected) << c.release;
}

TEST(DeviceTest, DescribeThisMachineStartsWithTheKernelName) {
    utsname names{};
    ASSERT_EQ(::uname(&names), 0);
    const std::string text = Device::DescribeThisMachine();
    EXPECT_EQ(text.rfind(names.sysname, 0), 0u) << text;
}

TEST(DeviceTest, DefaultDataFolderFollowsTheBaseDirectoryRules) {
    {
        ScopedEnv env{{"XDG_DATA_HOME", "/xdg/data"}, {"HOME", "/home/ana"}};
        EXPECT_EQ(Device::DefaultDataFolder(), fs::path("/xdg/data/longshot"));
    }
    {
        ScopedEnv env{{"XDG_DATA_HOME", std::nullopt}, {"HOME", "/home/ana"}};
        EXPECT_EQ(Device::DefaultDataFolder(), fs::path("/home/ana/.local/share/longshot"));
    }
    {
        ScopedEnv env{{"XDG_DATA_HOME", ""}, {"HOME", "/home/ana"}};
        EXPECT_EQ(Device::DefaultDataFolder(), fs::path("/home/ana/.local/share/longshot"));
    }
    {
        // A relative path is not to be used.
        ScopedEnv env{{"XDG_DATA_HOME", "relative/data"}, {"HOME", "/home/ana"}};
        EXPECT_EQ(Device::DefaultDataFolder(), fs::path("/home/ana/.local/share/longshot"));
    }
    {
        ScopedEnv env{{"XDG_DATA_HOME", std::nullopt}, {"HOME", std::nullopt}};
        const fs::path folder = Device::DefaultDataFolder();
        EXPECT_TRUE(folder.is_absolute()) << folder;
        EXPECT_TRUE(folder.filename() == "longshot" || folder.filename() == ".longshot") << folder;
    }
}
