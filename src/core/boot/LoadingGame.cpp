#include "core/boot/LoadingGame.h"

#include <algorithm>

#include "core/audio/AudioManager.h"
#include "core/config/GameConst.h"
#include "core/inventory/WeaponManager.h"
#include "core/ui/Banners.h"
#include "core/util/GameUtility.h"
#include "platform/engine/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/object/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

std::size_t CharacterCount(const std::string& utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

void LoadingGame::Awake() {
    image_SliderContent = GameUtility::FindDeepChild<platform::Image>(transform(), "Image_SliderContent");
    tipsTxt = GameUtility::FindDeepChild<platform::Text>(transform(), "Text_Tips");
    image_BigBg = GameUtility::FindDeepChild<platform::Image>(transform(), "Image_BigImg");
}

void LoadingGame::OnWindowEnable() {
    if (WeaponManager::Instance) WeaponManager::Instance->CheckIsUnlockAllWeapon();
    Banners* banners = Banners::Current();
    isBannerReady_IronSource_Rectangle = banners && banners->IsBannerLoaded();
    isShowBanner = false;
    if (isBannerReady_IronSource_Rectangle) {
        isShowBanner = true;
        banners->ShowBanner();
    }
    if (image_BigBg) image_BigBg->gameObject().SetActive(!isBannerReady_IronSource_Rectangle);
    const std::string tip = GameConst::GetInstance().GetTipMessage();
    if (tipsTxt) tipsTxt->text = CharacterCount(tip) > 3 ? "Tips:" + tip : "";
}

void LoadingGame::OnWindwoDisable() {
    HideBanners();
    isShowBanner = false;
}

void LoadingGame::OnDestroy() {
    // The window usually goes with the menu scene when the mission scene takes over, without
    // leaving its layer first: its banner must not stay on over the mission.
    if (isShowBanner) HideBanners();
}

void LoadingGame::HideBanners() {
    if (Banners* banners = Banners::Current()) {
        banners->HideBanner();
        banners->HideBanner_Banner();
    }
}

void LoadingGame::SetBulletPosition(float value) {
    if (image_SliderContent) image_SliderContent->SetFillAmount(value);
}

platform::Routine LoadingGame::LoadScene(std::string sceneName) {
    platform::Engine& engine = platform::Engine::Current();
    onEnableTime = static_cast<float>(engine.time().time);
    async = engine.scenes().LoadSceneAsync(sceneName);
    SetBulletPosition(0);
    if (!async) co_return;
    async->allowSceneActivation = false;
    if (!isShowBanner) {
        while (async->progress() < 0.9f) {
            co_await platform::WaitForEndOfFrame();
            SetBulletPosition(async->progress());
        }
    } else {
        auto elapsed = [&] { return static_cast<float>(engine.time().time) - onEnableTime; };
        while (async->progress() < 0.9f || elapsed() < showRectangleBannerDelayTime) {
            co_await platform::WaitForEndOfFrame();
            SetBulletPosition(platform::Mathf::Lerp(0, async->progress(), elapsed() / showRectangleBannerDelayTime));
        }
    }
    SetBulletPosition(1);
    if (AudioManager::instance) AudioManager::instance->StopPlayGameingMusic();
    co_await platform::WaitForSeconds(0.1f);
    async->allowSceneActivation = true;
}

} // namespace game
