#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace platform {
class Sprite;
class Texture;
} // namespace platform

namespace game {

// A local date and time, as seconds since 1970-01-01 00:00 of the device's local clock.
struct DateTime {
    double localSeconds = 0;

    // The calendar date of that moment: day of the month (1..31) and month (1..12).
    int Day() const;
    int Month() const;
};

// Small shared operations. The scene component publishes itself in `ist` for delayed calls.
class GameUtility : public platform::Component {
public:
    static inline platform::Ref<GameUtility> ist;
    static GameUtility* GetInstance() { return ist.get(); }

    void Awake() override { ist = this; }
    void OnDestroy() override {
        if (ist.get() == this) ist.reset();
    }

    // A descendant named `childName` (a name or a "/" path): a direct path first, then each
    // child's subtree in order, depth first. Nothing when none matches.
    static platform::Transform* FindDeepChild(platform::Transform& target_parent, std::string_view childName);
    template <class T>
    static T* FindDeepChild(platform::Transform& target_parent, std::string_view childName) {
        platform::Transform* t = FindDeepChild(target_parent, childName);
        return t ? t->gameObject().GetComponent<T>() : nullptr;
    }

    // Waits `time` seconds on the GameUtility object, then calls `callBack` (unless `isInGame`
    // and the mission scene was left meanwhile).
    platform::RoutineId DelayTime(float time, std::function<void()> callBack, bool isInGame);
    // The short on-screen message for 2 seconds.
    static void CreateDoMoveTips(const std::string& content);

    // The device's local wall clock now (the engine's clock service; the machine's clock when the
    // engine has none).
    static DateTime GetNowTime();
    static int ConvertDateTimeInt(DateTime time);
    static DateTime TimeStampToDateTime(long long timeStamp);
    // Minutes and seconds, each with at least two digits: 75 -> "01:15", 3600 -> "60:00".
    static std::string SecondToMinute(int time);
    // A copy of the picture in 24-bit colour without alpha, as a sprite pivoted at its bottom-left.
    static std::shared_ptr<platform::Sprite> TextureToSprite(const platform::Texture& texture);
};

} // namespace game
