#include "core/config/Tips.h"

#include "core/ui/GameUIRoot.h"
#include "core/ui/UIMainController.h"
#include "core/util/GameUtility.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"

namespace game {

void Tips::Awake() {
    if (auto* text = GameUtility::FindDeepChild<platform::Text>(transform(), "Text_Content"))
        stringContent = text->text;
}

void Tips::OnEnable() {
    UIMainController* controller = UIMainController::GetInstance();
    if (!controller || !controller->uiRootHelp) return;
    transform().SetParent(&controller->uiRootHelp->transform(), false);
    transform().SetLocalScale(platform::Vector3::one());
    transform().SetLocalPosition(platform::Vector3::zero());
    transform().SetLocalRotation(platform::Quaternion::identity());
}

void Tips::ShowTips(const std::string& content, float waittingTime) {
    stringContent = content;
    if (auto* text = GameUtility::FindDeepChild<platform::Text>(transform(), "Text_Content")) text->text = content;
    engine().Destroy(&gameObject(), waittingTime);
}

} // namespace game
