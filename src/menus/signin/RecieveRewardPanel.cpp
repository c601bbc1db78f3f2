/*
 * Finds the parts of a shared reward panel, pops it open and closes it. Show lowers the close flag
 * and starts the pop; the step that ends the pop raises the flag again, so Close refuses until
 * then. Find must come first. Show switches the 3D preview off for coins and never on, so another
 * gift also needs UpdateItemDisplay.
 */
#include "menus/signin/RecieveRewardPanel.h"

#include "ads/AdCoordinator.h"
#include "core/audio/AudioManager.h"
#include "core/util/GameUtility.h"
#include "menus/shop/RotateModel.h"
#include "platform/object/GameObject.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {
namespace {
platform::GameObject* ObjectNamed(platform::Transform& root, const char* name) {
    platform::Transform* t = GameUtility::FindDeepChild(root, name);
    return t ? &t->gameObject() : nullptr;
}
void SetShown(const platform::Ref<platform::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}
} // namespace

void RecieveRewardPanel::Find(platform::Transform& window) {
    _recievePlane = ObjectNamed(window, "RecieveReward");
    // Without the panel the other references stay empty. The searches below start at the panel, so
    // equal names elsewhere in the window are not picked up.
    if (!_recievePlane) return;
    platform::Transform& panel = _recievePlane->transform();
    _doAnimationTrans = ObjectNamed(panel, "DoAnimation");
    _recievedParticle = ObjectNamed(panel, "shanxian1");
    _recieveNumTxt = GameUtility::FindDeepChild<platform::Text>(panel, "Text_RecievedNum");
    _recieveIconImg = GameUtility::FindDeepChild<platform::Image>(panel, "Image_CoinImg");
    _closeRecievedBtn = GameUtility::FindDeepChild<platform::Button>(panel, "Button_CloseGift");
    _closTipsTxt = ObjectNamed(panel, "Text_Close");
    _modelRotateScript = GameUtility::FindDeepChild<RotateModel>(panel, "RotateModel");
}

void RecieveRewardPanel::Hide() {
    SetShown(_recievePlane, false);
    SetShown(_recievedParticle, false);
}

void RecieveRewardPanel::Show(SignInGiftType giftType, int num, const std::string& name) {
    _isCanClosedRecievePlane = false;
    SetShown(_closTipsTxt, false);
    SetShown(_recievedParticle, false);
    SetShown(_recievePlane, true);
    if (_recieveIconImg) _recieveIconImg->gameObject().SetActive(giftType == SignInGiftType::Coin);
    if (_modelRotateScript && giftType == SignInGiftType::Coin) _modelRotateScript->gameObject().SetActive(false);
    if (_recieveNumTxt) _recieveNumTxt->text = giftType == SignInGiftType::Gun ? name : "X" + std::to_string(num);

    // One ending for both paths, so the panel can be closed even when there is no part to animate.
    auto opened = [this, giftType] {
        _isCanClosedRecievePlane = true;
        SetShown(_closTipsTxt, true);
        SetShown(_recievedParticle, true);
        if (giftType == SignInGiftType::Coin && AudioManager::instance)
            AudioManager::instance->PlayEffect(SoundType::Sound_GetCoin);
    };
    if (!_doAnimationTrans) {
        opened();
        return;
    }
    platform::Transform& t = _doAnimationTrans->transform();
    // Stops a pop still running from an earlier Show before the scale restarts at zero.
    platform::DOKill(t);
    t.SetLocalScale(platform::Vector3::zero());
    // The steps run after Show has returned: opened is copied into them, while t refers to the
    // transform itself, which must outlive the pop.
    platform::DOScale(t, 1.3f, kGrowSeconds).SetEase(platform::Ease::Linear).OnComplete([&t, opened] {
        platform::DOScale(t, 1.0f, kSettleSeconds).SetEase(platform::Ease::Linear).OnComplete(opened);
    });
}

bool RecieveRewardPanel::Close() {
    if (!_isCanClosedRecievePlane) return false;
    SetShown(_recievePlane, false);
    // A missing or unready ad does not affect the result; the panel is already hidden and true is
    // returned.
    if (AdCoordinator* ads = AdCoordinator::GetInstance(); ads && ads->IsInterstitialReady())
        ads->ShowInterstitial([] {});
    return true;
}

void RecieveRewardPanel::UpdateItemDisplay(const std::string& name) {
    if (!_modelRotateScript) return;
    _modelRotateScript->gameObject().SetActive(true);
    _modelRotateScript->SetTargetTransform(name);
}

} // namespace game
