#include "mission/zoom/WeaponZoomBtn.h"

#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/ui/EventTriggerListener.h"
#include "mission/GameManager.h"
#include "mission/weapons/WeaponHandleControl.h"
#include "platform/object/Fields.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace game {

void WeaponZoomBtn::Load(platform::Fields& f) { f.Get("animationDuration", animationDuration); }

void WeaponZoomBtn::Awake() {
    _doScale = gameObject().GetComponentInChildren<platform::TweenAnimation>(true);
    _zoomImgIcon = GetComponent<platform::Image>();
    _zoomBtn = GetComponent<platform::Button>();
    EventTriggerListener::OnClickAddListener(_zoomBtn.get(), [this] { OnClickZoomBtn(); });
}

void WeaponZoomBtn::OnEnable() {
    ShowZoomBtn(false, "");
    EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(EventStringEnum::OnAWMSelected, this,
                                                                              &WeaponZoomBtn::ShowZoomBtn);
}

void WeaponZoomBtn::OnDisable() {
    EventDispatcher::GetInstance().GetEventManagerInstance().RemoveEventListener(EventStringEnum::OnAWMSelected, this,
                                                                                 &WeaponZoomBtn::ShowZoomBtn);
    StopAttention();
}

void WeaponZoomBtn::ShowZoomBtn(bool isShow, const std::string& name) {
    if (isShow) {
        _usedName = name;
    } else if (!_usedName.empty() && _usedName != name) {
        return; // a weapon that did not show the button cannot hide it
    }
    _isCanZoom = isShow;
    if (GameManager* manager = GameManager::Instance.get()) manager->SetIsSniper(isShow);
    if (_zoomImgIcon) _zoomImgIcon->SetEnabled(isShow);
    if (isShow) {
        StopAttention();
        if (_doScale) _doScale->DORestart();
        attentionTimer_ = Invoke(
            [this] {
                attentionTimer_ = 0;
                if (_doScale) _doScale->DOPause();
            },
            2 * animationDuration);
    } else {
        StopAttention();
        if (_doScale && _doScale->IsPlaying()) _doScale->DOPause();
    }
}

void WeaponZoomBtn::StopAttention() {
    if (attentionTimer_ != 0) CancelInvoke(attentionTimer_);
    attentionTimer_ = 0;
}

void WeaponZoomBtn::OnClickZoomBtn() {
    if (!_isCanZoom) return;
    if (WeaponHandleControl* control = WeaponHandleControl::Instance.get()) control->OnAWMZoom();
}

} // namespace game
