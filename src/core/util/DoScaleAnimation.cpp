#include "core/util/DoScaleAnimation.h"

#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Image.h"

namespace game {

void DoScaleAnimation::Load(platform::Fields& f) {
    f.Get("time", time);
    f.Get("alphaNum", alphaNum);
    f.Get("targetScale", targetScale);
    f.Get("invokeTime", invokeTime);
    f.GetEnum("targetEase", targetEase,
              {{"Linear", platform::Ease::Linear},
               {"InOutBack", platform::Ease::InOutBack},
               {"OutBack", platform::Ease::OutBack}});
}

void DoScaleAnimation::Awake() {
    if (platform::Transform* second = transform().GetChild(1))
        createImg = second->gameObject().GetComponent<platform::Image>();
    Invoke([this] { CreateAnimation(); }, invokeTime);
}

void DoScaleAnimation::CreateAnimation() {
    if (platform::Image* source = createImg.get()) {
        platform::GameObject* ring = engine().Instantiate(source->gameObject(), source->transform().parent());
        if (ring) {
            ring->SetActive(true);
            ring->transform().SetLocalPosition(platform::Vector3::zero());
            ring->transform().SetLocalScale(platform::Vector3::one());
            ring->transform().SetLocalRotation(platform::Quaternion::identity());
            if (auto* image = ring->GetComponent<platform::Image>()) {
                image->SetEnabled(true);
                image->color = {1, 1, 1, alphaNum};
                platform::DOFade(*image, 0, time).SetEase(platform::Ease::Linear);
            }
            platform::DOScale(ring->transform(), targetScale, time).SetEase(targetEase);
            engine().Destroy(ring, time);
        }
    }
    Invoke([this] { CreateAnimation(); }, invokeTime);
}

} // namespace game
