#include "mission/zoom/WeaponZoom.h"

#include "core/boot/LoadingOnces.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/util/GameUtility.h"
#include "mission/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace game {
namespace {
platform::Image* Frame(platform::Transform& root, const char* name) {
    platform::Image* image = GameUtility::FindDeepChild<platform::Image>(root, name);
    if (!image && root.parent()) image = GameUtility::FindDeepChild<platform::Image>(*root.parent(), name);
    return image;
}
void Show(platform::Image* image, bool shown) {
    if (image) image->SetEnabled(shown);
}
} // namespace

void WeaponZoom::Awake() {
    _zoomImg = GetComponent<platform::Image>();
    _leftFrameImg = Frame(transform(), "Image_Left");
    _rightFrameImg = Frame(transform(), "Image_Right");
    _topFrameImg = Frame(transform(), "Image_Top");
    _bottomFrameImg = Frame(transform(), "Image_Bottom");
}

void WeaponZoom::OnEnable() {
    // The screen height stored at start-up; a scene started on its own has none stored yet.
    float height = LoadingOnces::Instance ? LoadingOnces::Instance->screenHeight : 0;
    if (height <= 0) height = static_cast<float>(engine().Get<platform::Screen>().height());
    if (auto* rect = GetComponent<platform::RectTransform>()) rect->SetSizeDelta({2 * height, height});
    OnZoom(false);
    auto& events = EventDispatcher::GetInstance().GetEventManagerInstance();
    events.AddEventListener(EventStringEnum::OnAWMZoomSelected, this, &WeaponZoom::OnZoom);
    events.AddEventListener(EventStringEnum::OnWeaponFired, this, &WeaponZoom::OnWeaponFired);
}

void WeaponZoom::OnDisable() {
    auto& events = EventDispatcher::GetInstance().GetEventManagerInstance();
    events.RemoveEventListener(EventStringEnum::OnAWMZoomSelected, this, &WeaponZoom::OnZoom);
    events.RemoveEventListener(EventStringEnum::OnWeaponFired, this, &WeaponZoom::OnWeaponFired);
    KillKick();
}

void WeaponZoom::OnZoom(bool isZoom) {
    if (GameManager* manager = GameManager::Instance.get()) manager->SetIsSniperZoom(isZoom);
    _isZooming = isZoom;
    if (_zoomImg) _zoomImg->transform().SetLocalScale({1, 1, 1});
    for (platform::Image* image :
         {_zoomImg.get(), _leftFrameImg.get(), _rightFrameImg.get(), _topFrameImg.get(), _bottomFrameImg.get()}) {
        Show(image, isZoom);
    }
}

void WeaponZoom::KillKick() {
    _doScaleY.Kill();
    kickMove_.Kill();
}

void WeaponZoom::OnWeaponFired() {
    platform::Image* image = _zoomImg.get();
    if (!_isZooming || !image || !image->enabled()) return;
    // A second shot during a kick starts over from where the first has got to.
    KillKick();
    platform::Transform& t = image->transform();
    kickMove_ = platform::DOLocalMoveY(t, kKickHeight, kKickTime);
    _doScaleY = platform::DOScaleY(t, kKickScaleY, kKickTime).OnComplete([this] {
        platform::Transform& back = transform();
        kickMove_ = platform::DOLocalMoveY(back, 0, kKickTime);
        _doScaleY = platform::DOScaleY(back, 1, kKickTime);
    });
}

} // namespace game
