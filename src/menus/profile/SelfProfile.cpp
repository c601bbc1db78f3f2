/*
 * Runs the profile window: player name, head, coins, rankings, and the switch to the head and
 * weapons panels. OnPlaneEnable fills the window and starts a blinking hint beside the name field,
 * which stops once the field gains focus. Edits go through OnValueChanged for live feedback and
 * reach the backend only when the window is disabled or exited. While enabled, the window also
 * redraws its player data on the OnSelfInfoChanged event.
 */
#include "menus/profile/SelfProfile.h"

#include <string>

#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/resources/ResourceManager.h"
#include "core/save/ArchiveData.h"
#include "core/ui/EventTriggerListener.h"
#include "core/ui/UIMainController.h"
#include "core/ui/Widgets.h"
#include "core/util/GameUtility.h"
#include "menus/profile/ChangeHeadPlane.h"
#include "menus/profile/ChangeWeaponPlane.h"
#include "online/BackendManager.h"
#include "platform/resources/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace game {
namespace {
EventManager& Events() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
// Time between two flips of the hint, so one full on and off cycle takes 1.6 seconds.
constexpr float kBlinkSeconds = 0.8f;
constexpr float kFitDelaySeconds = 0.1f;
// Compared with the UTF-8 length, not the byte count, so accented or non-Latin names are not
// measured as longer than they are.
constexpr size_t kShortestName = 3;
} // namespace

void SelfProfile::Awake() {
    instance = this;
    platform::Transform& root = transform();
    _selfHeadImg = FindChild<platform::Image>(root, "Image_SelfHead");
    _changeHeadImgBtn = FindChild<platform::Button>(root, "Button_ChangeSelfHead");
    _nameInputField = FindChild<platform::InputField>(root, "InputField_SelfNameInputField");
    _closeBtn = FindChild<platform::Button>(root, "Button_Close");
    _selfCoinNumTxt = FindChild<platform::Text>(root, "Text_SelfCoinNum");
    _globalHeadShotRankTxt = FindChild<platform::Text>(root, "Text_GlobalHeadShotRank");
    _globalKillNumTxt = FindChild<platform::Text>(root, "Text_GlobalKillNum");
    _globalHeadShotTxt = FindChild<platform::Text>(root, "Text_GlobalHeadShotNum");
    _inputFieldContentTip = FindChild<platform::Text>(root, "Text_InputTips");
    _inputFieldContentImgTip = FindChild<platform::Image>(root, "Image_Tips");
    _lengthTipsTxt = FindChild<platform::Text>(root, "Text_LengthTips");
    _wrongTips = FindChild<platform::Text>(root, "Text_WrongTips");
    _idTxt = FindChild<platform::Text>(root, "Text_ID");
    if (platform::Transform* info = GameUtility::FindDeepChild(root, "SelfInfoPlane"))
        _selfInfoPlane = &info->gameObject();
    _changeHeadPlane = FindChild<ChangeHeadPlane>(root, "ChangeHeadPlane");
    _changeWeaponPlane = FindChild<ChangeWeaponPlane>(root, "ChangeWeaponPlane");
    _showWeaponsBtn = FindChild<platform::Button>(root, "Button_Weapons");

    EventTriggerListener::OnClickAddListener(_changeHeadImgBtn.get(), [this] { OnClickChangeHeadBtn(); });
    EventTriggerListener::OnClickAddListener(_closeBtn.get(), [this] { OnClickCloseBtn(); });
    EventTriggerListener::OnClickAddListener(_showWeaponsBtn.get(), [this] { OnClickShowWeaponsBtn(); });
    if (platform::InputField* field = _nameInputField.get()) {
        field->onValueChanged.AddListener([this](const std::string& text) { OnValueChanged(text); });
    }
}

void SelfProfile::OnEnable() {
    Events().AddEventListener(EventStringEnum::OnSelfInfoChanged, this, &SelfProfile::UpdateSelfInfo);
}

// ShingTipsImg keeps rescheduling itself, so the pending call has to be cancelled here or the
// blinking would go on. A handle of 0 means that no call is pending.
void SelfProfile::OnDisable() {
    Events().RemoveEventListener(EventStringEnum::OnSelfInfoChanged, this, &SelfProfile::UpdateSelfInfo);
    if (blinkInvoke_) CancelInvoke(blinkInvoke_);
    blinkInvoke_ = 0;
}

void SelfProfile::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

// isForced works as a latch: the first frame with focus stops the blinking and hides the hint, and
// later frames return early. OnPlaneEnable resets it for the next opening.
void SelfProfile::Update() {
    const platform::InputField* field = _nameInputField.get();
    if (!field || !field->isFocused() || isForced) return;
    isForced = true;
    if (blinkInvoke_) CancelInvoke(blinkInvoke_);
    blinkInvoke_ = 0;
    SetShown(_inputFieldContentImgTip.get(), false);
}

// The main menu calls OnPlaneEnable right after its push; filling the window here as well keeps
// it right however it is opened, and a second fill changes nothing.
void SelfProfile::OnWindowEnable() { OnPlaneEnable(); }
// Disabling and exiting both submit the name, as the window has no separate confirm button.
void SelfProfile::OnWindwoDisable() { SureNameInput(); }
void SelfProfile::OnWindowExit() { SureNameInput(); }

void SelfProfile::OnPlaneEnable() {
    UpdateSelfInfo();
    isForced = false;
    BackendManager* backend = BackendManager::GetInstance();
    const std::string name = backend ? backend->GetSelfDisPlayName() : ArchiveData::GetInstance().GetSelfName();
    if (platform::InputField* field = _nameInputField.get()) {
        // The text is set without a notification, so OnValueChanged is called by hand to bring the
        // counter and the warning up to date.
        field->SetTextWithoutNotify(name);
        OnValueChanged(field->text());
    }
    // This block must come after OnValueChanged, which clears the tip and enables the field's own
    // text, the reverse of what is set up here.
    if (platform::Text* tip = _inputFieldContentTip.get()) {
        tip->text = _nameInputField ? _nameInputField->text() : name;
        tip->horizontalFit = platform::Text::FitMode::PreferredSize;
        // The tip shows the name until the player types; the field's own text would double it.
        if (platform::InputField* field = _nameInputField.get(); field && field->textComponent) {
            field->textComponent->SetEnabled(false);
        }
    }
    // The tip's width is checked a moment after its text and fit mode change. The callback holds a
    // Ref instead of a bare pointer, so it does nothing if the window is gone by then.
    if (GameUtility* utility = GameUtility::GetInstance()) {
        utility->DelayTime(
            kFitDelaySeconds,
            [self = platform::Ref<SelfProfile>(this)] {
                if (SelfProfile* profile = self.get()) profile->FitTipToField();
            },
            false);
    }
    // A second fill would otherwise start a second blink chain, and blinkInvoke_ can hold the
    // handle of only one.
    if (blinkInvoke_) CancelInvoke(blinkInvoke_);
    blinkInvoke_ = 0;
    ShingTipsImg();
    ShowSelfInfoPlane();
    SetShown(_changeHeadPlane.get(), false);
}

// A name wider than the field is clipped to the field's width.
void SelfProfile::FitTipToField() {
    platform::Text* tip = _inputFieldContentTip.get();
    platform::InputField* field = _nameInputField.get();
    if (!tip || !field) return;
    auto* tipRect = tip->GetComponent<platform::RectTransform>();
    auto* fieldRect = field->GetComponent<platform::RectTransform>();
    if (!tipRect || !fieldRect) return;
    const float fieldWidth = fieldRect->rect().width;
    // With a field 200 wide, a tip of 150 is left alone and a tip of 260 is cut to 200.
    if (tipRect->rect().width < fieldWidth) return;
    // The preferred-size fit is switched off first, so that it does not compete with the width set
    // next.
    tip->horizontalFit = platform::Text::FitMode::Unconstrained;
    tipRect->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Horizontal, fieldWidth);
}

// Also the listener for OnSelfInfoChanged, so it has to cope with absent data: without a backend
// it shows head 0, the id "null" and dashes for the rankings.
void SelfProfile::UpdateSelfInfo() {
    BackendManager* backend = BackendManager::GetInstance();
    if (platform::Image* head = _selfHeadImg.get()) {
        head->sprite = ResourceManager::GetInstance().GetHeadSprite(backend ? backend->GetHeadIconIndex(false) : 0);
    }
    if (platform::Text* id = _idTxt.get()) id->text = backend ? backend->GetSelfPlayFabId() : "null";
    if (platform::Text* coins = _selfCoinNumTxt.get()) {
        coins->text = std::to_string(ArchiveData::GetInstance().GetPlayerMoney());
    }
    // A null row stands for both a missing backend and a ranking not held yet. Either way 0 is
    // passed on, which SetTxtContent turns into "---".
    const BackendPlayerInfo* headshotRow =
        backend && backend->_selfHeadShotRankInfo ? &*backend->_selfHeadShotRankInfo : nullptr;
    const BackendPlayerInfo* killRow = backend && backend->_selfKillRankInfo ? &*backend->_selfKillRankInfo : nullptr;
    SetTxtContent(_globalHeadShotRankTxt.get(), headshotRow ? headshotRow->_rank : 0);
    SetTxtContent(_globalHeadShotTxt.get(), headshotRow ? headshotRow->_maxRankItemCount : 0);
    SetTxtContent(_globalKillNumTxt.get(), killRow ? killRow->_maxRankItemCount : 0);
}

// Real values start at 1, so 1 shows as "1" while 0 and negative numbers show as "---".
void SelfProfile::SetTxtContent(platform::Text* text, int num) {
    if (text) text->text = num >= 1 ? std::to_string(num) : "---";
}

// Hands the display over from the tip to the field's own text, then judges the length. With a
// limit of 12, "Al" gives a red "2/12" and the warning, while "Ann" gives a white "3/12".
void SelfProfile::OnValueChanged(const std::string& text) {
    if (platform::Text* tip = _inputFieldContentTip.get()) tip->text.clear();
    if (platform::InputField* field = _nameInputField.get(); field && field->textComponent) {
        field->textComponent->SetEnabled(true);
    }
    const bool wrong = IsWrongInput();
    if (platform::Text* counter = _lengthTipsTxt.get()) {
        const int limit = _nameInputField ? _nameInputField->characterLimit() : 0;
        counter->text = std::to_string(platform::utf8::Length(text)) + "/" + std::to_string(limit);
        const platform::Color color = wrong ? platform::Color::red() : platform::Color::white();
        counter->color = color;
        if (auto* shadow = counter->GetComponent<platform::Shadow>()) shadow->effectColor = color;
    }
    SetShown(_wrongTips.get(), wrong);
}

// Accepts lengths from 3 up to the field's limit, both included. A missing field counts as wrong,
// and SureNameInput relies on that when it reads the field without a check of its own.
bool SelfProfile::IsWrongInput() const {
    const platform::InputField* field = _nameInputField.get();
    if (!field) return true;
    const size_t length = platform::utf8::Length(field->text());
    return length < kShortestName || length > static_cast<size_t>(field->characterLimit());
}

void SelfProfile::SureNameInput() {
    if (IsWrongInput()) return; // dropped: the name in use stays
    if (BackendManager* backend = BackendManager::GetInstance())
        backend->UpdateDisplayName(_nameInputField->text(), false);
}

// Flips the hint and schedules itself again, storing the new handle each time so that a cancel
// hits the pending call. It runs until the field gains focus, the window is disabled or the window
// is filled again.
void SelfProfile::ShingTipsImg() {
    if (platform::Image* hint = _inputFieldContentImgTip.get()) {
        hint->gameObject().SetActive(!hint->gameObject().activeSelf());
    }
    blinkInvoke_ = Invoke([this] { ShingTipsImg(); }, kBlinkSeconds);
}

void SelfProfile::OnClickChangeHeadBtn() {
    SetShown(_selfInfoPlane.get(), false);
    ChangeHeadPlane* picker = _changeHeadPlane.get();
    if (!picker) return;
    picker->gameObject().SetActive(true);
    // The picker does not fill itself when enabled, so it is filled here. This also resets its
    // pick to the head in use.
    picker->UpdateHeadImageContainer();
}

// Showing the weapons panel is enough, since it loads its list in its own OnEnable.
void SelfProfile::OnClickShowWeaponsBtn() {
    SetShown(_selfInfoPlane.get(), false);
    SetShown(_changeWeaponPlane.get(), true);
}

// The name is not submitted here; that is left to the window's disable and exit callbacks.
void SelfProfile::OnClickCloseBtn() {
    if (UIMainController* menu = UIMainController::GetInstance()) menu->Pop();
}

// Called on opening and by the back buttons of both sub-panels, which then hide themselves.
void SelfProfile::ShowSelfInfoPlane() { SetShown(_selfInfoPlane.get(), true); }

} // namespace game
