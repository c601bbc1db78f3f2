#pragma once

#include <functional>
#include <string>

#include "core/boot/GameLanguage.h"
#include "platform/object/Component.h"

namespace game {

// The persistent root: created once by the splash scene from "LoadingOnce/LoadingOnce", kept
// across every scene change, and holding the run's shared state.
class LoadingOnces : public platform::Component {
public:
    static inline platform::Ref<LoadingOnces> Instance;

    // The run's display language; English before the persistent root exists.
    static GameLanguage DisplayLanguage() { return Instance ? Instance->currentGameLanguage : GameLanguage::English; }

    bool isLogEnabled = true;
    bool isToNextLevel = false;
    int currentLevel = 0;
    GameLanguage currentGameLanguage = GameLanguage::English;
    float screenWidth = 0;
    float screenHeight = 0;
    bool isShowAdsFromSettlement = false;
    bool isFirstAppShowHighRecommented = false;
    bool isRetryCurrentLevel = false;
    int alreadyPlayTimes_AdHighly = 0;
    int InGamePlayTimes = 0;
    float fpsMeasuringDelta = 1;
    float timePassed = 0;
    int m_FrameCount = 0;
    float m_FPS = 0;
    int lastShowRatePlane = 0;
    bool isLocalPlayerRateUs = false;

    void Load(platform::Fields& fields) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // Waits `time` seconds on this object, then runs `callback`.
    void DelayTimeCallback(float time, std::function<void()> callback);
    bool IsCanShowRatePlane();

    // The boot steps of the first frame, also reachable for tests.
    void DealSystemLangugae();
    bool IsChangeQualityLevel();
    void ChangeSensivityBySystemVersion();

private:
    void ScheduleReminder(double delaySeconds);
};

// .NET-style integer parse: optional blanks around an optional sign and decimal digits.
bool TryParseInt(const std::string& text, int& out);

} // namespace game
