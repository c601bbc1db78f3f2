#include "core/boot/LoadingOnces.h"

#include <cctype>

#include "core/boot/Splash.h"
#include "core/config/GameConfig.h"
#include "core/notifications/LocalNotificationManager.h"
#include "core/notifications/NotificationInfo.h"
#include "core/resources/ResourceManager.h"
#include "core/save/ArchiveData.h"
#include "platform/device/Device.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Services.h"
#include "platform/localization/Localization.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/store/PreferenceStore.h"

namespace game {

bool TryParseInt(const std::string& text, int& out) {
    size_t i = 0, end = text.size();
    while (i < end && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    while (end > i && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    if (i == end) return false;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    if (i == end) return false;
    long long v = 0;
    for (; i < end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        v = v * 10 + (text[i] - '0');
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v > 2147483647LL || v < -2147483648LL) return false;
    out = static_cast<int>(v);
    return true;
}

void LoadingOnces::Load(platform::Fields& f) {
    f.Get("isLogEnabled", isLogEnabled);
    f.Get("fpsMeasuringDelta", fpsMeasuringDelta);
}

void LoadingOnces::Awake() {
    currentGameLanguage = GameLanguage::English;
    Instance = this;
    platform::Log::SetEnabled(isLogEnabled);
    GameConfig::LoadSettings(engine().resources());
    engine().DontDestroyOnLoad(&gameObject());
}

void LoadingOnces::Start() {
    ResourceManager::GetInstance().LoadWeaponMessageThings();
    ResourceManager::GetInstance().LoadTipesMessage();
    engine().time().targetFrameRate = GameConfig::targetFrameRate;
    DealSystemLangugae();
}

void LoadingOnces::Update() {
    if (!GameConfig::isShowFps) return;
    timePassed += engine().time().deltaTime;
    ++m_FrameCount;
    if (timePassed > fpsMeasuringDelta) {
        m_FPS = static_cast<float>(m_FrameCount) / timePassed;
        timePassed = 0;
        m_FrameCount = 0;
    }
}

void LoadingOnces::OnApplicationPause(bool paused) {
    if (paused) {
        platform::Log::Info("Application paused");
    } else {
        engine().time().timeScale = 1;
        platform::Log::Info("Application resumed");
    }
}

void LoadingOnces::DelayTimeCallback(float time, std::function<void()> callback) {
    StartCoroutine([](float t, std::function<void()> cb) -> platform::Routine {
        co_await platform::WaitForSeconds(t);
        if (cb) cb();
    }(time, std::move(callback)));
}

void LoadingOnces::DealSystemLangugae() {
    const platform::Device* device = engine().Get<platform::Services>().device;
    const std::string systemLanguage = device ? device->systemLanguage() : "English";
    currentGameLanguage = GameLanguageForSystem(systemLanguage).value_or(GameLanguage::English);
    // The localization package names simplified Chinese "Chinese".
    const std::string localization =
        currentGameLanguage == GameLanguage::ChineseSimplified ? "Chinese" : GameLanguageName(currentGameLanguage);
    engine().Get<platform::Localization>().SetCurrentLanguage(localization);

    LocalNotificationManager::Instance().CancelAllNotifications();
    // One, three and five days from now, scheduled 0.2 s, 0.3 s and 0.4 s into the run.
    DelayTimeCallback(0.2f, [this] {
        ScheduleReminder(86400);
        DelayTimeCallback(0.1f, [this] {
            ScheduleReminder(259200);
            DelayTimeCallback(0.1f, [this] { ScheduleReminder(432000); });
        });
    });

    if (Splash::instance) Splash::instance->LoadScene();
    IsChangeQualityLevel();
    ChangeSensivityBySystemVersion();
}

void LoadingOnces::ScheduleReminder(double delaySeconds) {
    LocalNotificationManager::Instance().SendCustomSchedule(
        NotificationInfo::GetInstance().GetNotificationInfo(currentGameLanguage), delaySeconds);
}

namespace {
std::string OperatingSystem(platform::Engine& engine) {
    const platform::Device* device = engine.Get<platform::Services>().device;
    return device ? device->operatingSystem() : "";
}
} // namespace

bool LoadingOnces::IsChangeQualityLevel() {
    const std::string os = OperatingSystem(engine());
    const size_t dash = os.find('-');
    const long long i = dash == std::string::npos ? -1 : static_cast<long long>(dash);
    const long long length = static_cast<long long>(os.size());
    if (length <= 3 || i + 3 >= length) return false;
    int version = 0;
    if (!TryParseInt(os.substr(static_cast<size_t>(i + 1), 2), version) || version < 26) return false;
    platform::PlayerPrefs::SetInt("IsLowEnemyNum", 1);
    engine().Get<platform::Application>().SetQualityLevel(1);
    return true;
}

void LoadingOnces::ChangeSensivityBySystemVersion() {
    if (platform::PlayerPrefs::GetInt("IsChangedSensivity", 0) != 0) return;
    // The guard and the settings it guards are kept together: a kill between them must not leave
    // the guard set and the settings never written.
    platform::PlayerPrefs::WriteTogether([&] {
        platform::PlayerPrefs::SetInt("IsChangedSensivity", 1);
        const std::string os = OperatingSystem(engine());
        const size_t dash = os.find('-');
        const size_t start = dash == std::string::npos ? 0 : dash + 1;
        if (start + 2 > os.size()) return;
        int version = 0;
        if (!TryParseInt(os.substr(start, 2), version)) return;
        if (version <= 23) {
            ArchiveData::GetInstance().SetSensivityValue(0.3f);
        } else {
            ArchiveData::GetInstance().SetIsUseHighAIQuality(1);
        }
    });
}

bool LoadingOnces::IsCanShowRatePlane() {
    isLocalPlayerRateUs = ArchiveData::GetInstance().GetRateUs();
    if (isLocalPlayerRateUs) return false;
    if (InGamePlayTimes < lastShowRatePlane + 3) return false;
    lastShowRatePlane = InGamePlayTimes;
    return true;
}

} // namespace game
