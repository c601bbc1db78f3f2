/*
 * Asks whether to leave the game, in one of two layouts that differ in where their panel sits.
 * Each enable picks the lower panel when an ad banner is loaded and the middle one otherwise, and
 * each disable hides the banner again. Both layouts' buttons lead to the same two handlers, so the
 * choice of layout never changes what a click does.
 */
#include "menus/settings/QuitGame.h"

#include "ads/AdCoordinator.h"
#include "core/ui/EventTriggerListener.h"
#include "core/ui/UIMainController.h"
#include "core/util/GameUtility.h"
#include "online/BackendManager.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Services.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"

namespace game {
namespace {
platform::GameObject* ObjectNamed(platform::Transform& root, const char* name) {
    // The search yields a transform, so a name that isn't found must be caught before its object
    // is taken; the caller then gets null.
    platform::Transform* t = GameUtility::FindDeepChild(root, name);
    return t ? &t->gameObject() : nullptr;
}
} // namespace

void QuitGame::Awake() {
    _middleQuitPlane = ObjectNamed(transform(), "Image_MiddleContent");
    _downQuitPlane = ObjectNamed(transform(), "Image_DownContent");
    _middleQuitBtn = GameUtility::FindDeepChild<platform::Button>(transform(), "Button_LeaveGame");
    _middleNoQuitBtn = GameUtility::FindDeepChild<platform::Button>(transform(), "Button_ContinuePlay");
    _downQutiBtn = GameUtility::FindDeepChild<platform::Button>(transform(), "Button_DownLeaveGame");
    _downNoQuitBtn = GameUtility::FindDeepChild<platform::Button>(transform(), "Button_DownContinuePlay");
    EventTriggerListener::OnClickAddListener(_middleQuitBtn.get(), [this] { OnClickQuitGameBtn(); });
    EventTriggerListener::OnClickAddListener(_downQutiBtn.get(), [this] { OnClickQuitGameBtn(); });
    EventTriggerListener::OnClickAddListener(_middleNoQuitBtn.get(), [this] { OnClikNoQuitBtn(); });
    EventTriggerListener::OnClickAddListener(_downNoQuitBtn.get(), [this] { OnClikNoQuitBtn(); });
}

void QuitGame::QuitPlaneState() {
    // With no ad coordinator there is never a banner: the middle layout.
    AdCoordinator* ads = AdCoordinator::GetInstance();
    const bool bannerLoaded = ads && ads->IsBannerLoaded();
    // A true bannerLoaded implies that the coordinator exists, so the pointer needs no second
    // check.
    if (bannerLoaded) ads->ShowBanner();
    if (_downQuitPlane) _downQuitPlane->SetActive(bannerLoaded);
    if (_middleQuitPlane) _middleQuitPlane->SetActive(!bannerLoaded);
}

void QuitGame::OnDisable() {
    if (AdCoordinator* ads = AdCoordinator::GetInstance()) ads->HideBanner();
}

// Takes the confirmation off the pop-up stack; outside the menus there is no controller and
// nothing happens.
void QuitGame::OnClikNoQuitBtn() {
    if (UIMainController* menu = UIMainController::GetInstance()) menu->HttpPop();
}

void QuitGame::OnClickQuitGameBtn() {
    if (BackendManager* backend = BackendManager::GetInstance()) backend->ClearPlayFabData();
    // Preferences are written before the delay starts, so saving them doesn't depend on the
    // delayed call being reached.
    platform::PlayerPrefs::Save();
    Invoke(
        [this] {
            // The device is optional, while the engine is told to quit in either case.
            if (platform::Device* device = engine().Get<platform::Services>().device) device->Quit();
            engine().Quit();
        },
        0.1f);
}

} // namespace game
