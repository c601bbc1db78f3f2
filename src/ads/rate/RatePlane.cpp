/*
 * Runs the rate-us panel around one stored choice. A star press arrives at UpdateStarNumState,
 * which lights the stars and records the rating with the flags derived from it. The rate and
 * e-mail buttons later read those flags to decide what to open, and each closes the panel before
 * it acts.
 */
#include "ads/rate/RatePlane.h"

#include "ads/rate/RateManager.h"
#include "core/config/GameConfig.h"
#include "core/resources/ResourceManager.h"
#include "core/save/ArchiveData.h"
#include "core/ui/EventTriggerListener.h"
#include "core/ui/UIGameController.h"
#include "core/ui/Widgets.h"
#include "platform/object/Fields.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {
namespace {
constexpr const char* kEmailBody = "My Body";
} // namespace

void RatePlane::Load(platform::Fields& f) { f.Get("_starList", _starList); }

void RatePlane::Awake() {
    instance = this;
    platform::Transform& root = transform();
    _closeBtn = FindChild<platform::Button>(root, "Button_Close");
    _rateBtn = FindChild<platform::Button>(root, "Button_RateUs");
    _sendEmailBtn = FindChild<platform::Button>(root, "Button_SendEmail");
    _textTips = FindChild<platform::Text>(root, "Text_StarTips");
    _content = FindChildObject(root, "Content");
    // The button's own picture must be read here, before a good rating makes CheckIsNeedSendEmail
    // replace it with the grey one.
    if (_sendEmailBtn) {
        if (auto* picture = _sendEmailBtn->GetComponent<platform::Image>()) _normalSprite = picture->sprite;
    }
    _noClickedSprite = ResourceManager::GetInstance().GetGrayBtnSprite();

    EventTriggerListener::OnClickAddListener(_closeBtn.get(), [this] { OnClickCloseBtn(); });
    EventTriggerListener::OnClickAddListener(_rateBtn.get(), [this] { OnClickRateBtn(); });
    EventTriggerListener::OnClickAddListener(_sendEmailBtn.get(), [this] { OnClickEmailBtn(); });
}

void RatePlane::OnEnable() {
    if (_content) {
        platform::Transform& body = _content->transform();
        // A pop-in still running from an earlier showing would go on scaling the same body against
        // the new one.
        platform::DOKill(body);
        body.SetLocalScale(platform::Vector3::zero());
        platform::DOScale(body, 1.0f, kPopInSeconds).SetEase(platform::Ease::OutBack);
    }
    SetShown(_rateBtn.get(), true);
    SetShown(_sendEmailBtn.get(), true);
    SetShown(_textTips.get(), true);
    // Calls LightStars directly because UpdateStarNumState would record 0 as a chosen rating.
    LightStars(0);
}

void RatePlane::OnDestroy() {
    // The test leaves the instance alone when another panel has taken it over since.
    if (instance.get() == this) instance.reset();
}

void RatePlane::UpdateStarNumState(int starNum) {
    LightStars(starNum);
    CheckIsNeedSendEmail(starNum);
}

void RatePlane::LightStars(int starNum) {
    // With starNum 3 the positions 0, 1 and 2 are shown and the rest hidden; 0 hides the whole
    // list.
    for (size_t i = 0; i < _starList.size(); ++i) SetShown(_starList[i].get(), static_cast<int>(i) < starNum);
}

// The choice is stored before the widget test, so the rate button works from it even when the
// panel has no e-mail button.
void RatePlane::CheckIsNeedSendEmail(int starNum) {
    _starNum = starNum;
    isChangeStar = true;
    _isNeedSendEmail = RateManager::GetInstance().ChceckIsNeedSendEmail(starNum);
    isToAppStore = !_isNeedSendEmail;
    if (!_sendEmailBtn) return;
    if (auto* picture = _sendEmailBtn->GetComponent<platform::Image>())
        picture->sprite = _isNeedSendEmail ? _normalSprite : _noClickedSprite;
}

void RatePlane::OnClickCloseBtn() { PopWindow(); }

void RatePlane::OnClickRateBtn() {
    PopWindow();
    // Before a star is chosen both flags are false, so neither branch runs and the press just
    // closes the panel.
    if (isToAppStore && _starNum >= GameConfig::targetMinStarNum) {
        RateManager::GetInstance().RateGame();
        ArchiveData::GetInstance().SetRateUs();
    } else if (isChangeStar) {
        // A poor rating is a rating too: the panel is not offered again.
        ArchiveData::GetInstance().SetRateUs();
    }
}

void RatePlane::OnClickEmailBtn() {
    // The flag starts true, so a mail can be sent with no star chosen. After a good rating the
    // press is ignored and the panel stays open.
    if (!_isNeedSendEmail) return;
    PopWindow();
    RateManager::GetInstance().SendEmail(kEmailBody);
}

void RatePlane::PopWindow() {
    if (UIGameController* ui = UIGameController::GetInstance()) ui->Pop();
}

} // namespace game
