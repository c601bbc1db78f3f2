#include "platform/engine/PlatformComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/input/InputComponents.h"
#include "platform/localization/LocalizedText.h"
#include "platform/nav/NavComponents.h"
#include "platform/object/ComponentRegistry.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/Camera.h"
#include "platform/render/ImpactMark.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/PointLight.h"
#include "platform/render/RenderAccent.h"
#include "platform/render/TrailRenderer.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace platform {

void RegisterPlatformComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource");
    registry.Register<Camera>("Camera");
    RegisterNavComponents(registry);
    RegisterPhysicsComponents(registry);
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Canvas>("Canvas");
    registry.Register<CanvasScaler>("CanvasScaler");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<Image>("Image");
    registry.Register<RawImage>("RawImage");
    registry.Register<Text>("Text");
    registry.Register<Button>("Button");
    registry.Register<Toggle>("Toggle");
    registry.Register<ToggleGroup>("ToggleGroup");
    registry.Register<Slider>("Slider");
    registry.Register<InputField>("InputField");
    registry.Register<GridLayoutGroup>("GridLayoutGroup");
    registry.Register<Shadow>("Shadow");
    registry.Register<Outline>("Outline");
    registry.Register<LocalizedText>("LocalizedText");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<Light>("Light");
    registry.Register<ParticleEmitter>("ParticleEmitter");
    registry.Register<TrailRenderer>("TrailRenderer");
    registry.Register<PointLight>("PointLight");
    registry.Register<RenderAccent>("RenderAccent");
    registry.Register<ImpactMark>("ImpactMark");
    registry.Register<LineRenderer>("LineRenderer");
    registry.Register<RectMask2D>("RectMask2D");
    registry.Register<Mask>("Mask");
    registry.Register<ScrollRect>("ScrollRect");
    registry.Register<ContentSizeFitter>("ContentSizeFitter");
    registry.Register<TweenAnimation>("TweenAnimation");
    RegisterInputComponents(registry);
}

} // namespace platform
