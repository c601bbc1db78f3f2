#include "core/util/GameUtility.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/config/Tips.h"
#include "core/resources/ResourceManager.h"
#include "platform/device/WallClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Services.h"
#include "platform/resources/Sprite.h"
#include "platform/resources/Texture.h"

namespace game {

platform::Transform* GameUtility::FindDeepChild(platform::Transform& target_parent, std::string_view childName) {
    if (platform::Transform* direct = target_parent.Find(childName)) return direct;
    for (platform::Transform* child : target_parent.children()) {
        if (platform::Transform* found = FindDeepChild(*child, childName)) return found;
    }
    return nullptr;
}

platform::RoutineId GameUtility::DelayTime(float time, std::function<void()> callBack, bool isInGame) {
    return StartCoroutine([](float t, std::function<void()> cb, bool inGame, GameUtility* self) -> platform::Routine {
        const std::string sceneAtStart = self->engine().scenes().activeSceneName();
        co_await platform::WaitForSeconds(t);
        // In a mission, a call whose mission scene has gone is dropped.
        if (inGame && self->engine().scenes().activeSceneName() != sceneAtStart) co_return;
        if (cb) cb();
    }(time, std::move(callBack), isInGame, this));
}

void GameUtility::CreateDoMoveTips(const std::string& content) {
    auto tmpl = ResourceManager::GetInstance().GetTips();
    if (!tmpl) return;
    platform::GameObject* go = platform::Engine::Current().Instantiate(*tmpl);
    if (!go) return;
    if (auto* tips = go->GetComponent<Tips>()) tips->ShowTips(content, 2);
}

namespace {
std::chrono::year_month_day CalendarDate(double localSeconds) {
    const auto days = std::chrono::floor<std::chrono::days>(std::chrono::duration<double>(localSeconds));
    return std::chrono::year_month_day{std::chrono::sys_days{days}};
}
} // namespace

int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CalendarDate(localSeconds).day())); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CalendarDate(localSeconds).month())); }

DateTime GameUtility::GetNowTime() {
    if (platform::Engine* engine = platform::Engine::TryCurrent()) {
        if (const platform::WallClock* clock = engine->Get<platform::Services>().clock) return {clock->Now()};
    }
    return {platform::WallClock::SystemNow()};
}

int GameUtility::ConvertDateTimeInt(DateTime time) { return static_cast<int>(std::trunc(time.localSeconds)); }

DateTime GameUtility::TimeStampToDateTime(long long timeStamp) { return {static_cast<double>(timeStamp)}; }

std::string GameUtility::SecondToMinute(int time) {
    const int minutes = time / 60;
    const int seconds = time % 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
    return buf;
}

std::shared_ptr<platform::Sprite> GameUtility::TextureToSprite(const platform::Texture& texture) {
    std::vector<std::uint8_t> rgba = texture.pixels();
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255; // 24-bit colour: no alpha
    auto copy = std::make_shared<platform::Texture>(texture.width(), texture.height(), std::move(rgba), texture.name());
    return platform::Sprite::Create(std::move(copy), {0, 0});
}

} // namespace game
