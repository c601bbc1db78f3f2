#pragma once

#include <array>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UIEvent.h"

namespace platform {

// A tween set up in data on an object (a banner's pop, a button's pulse). It builds its tween
// when it wakes, playing at once with autoPlay, else paused until DOPlay or DORestart; the
// start value is the target's value when the tween first runs (or the end value, with isFrom).
// The component keeps its tween when it completes so that DORestart replays it (a killed tween
// is built again); it is killed with the component.
//
// Types and their endValue: "Move" / "LocalMove" / "LocalRotate" ([x, y, z]), "Scale" (a
// number or [x, y, z]), "ScaleY" / "LocalMoveY" (a number), "Fade" (alpha of the graphic on
// the target, else its canvas group), "Color" (a colour), "UIWidthHeight" / "AnchorPos"
// ([x, y], of the RectTransform).
//
// Data: "animationType", "duration", "delay", "ease" (an Ease name), "loops" (-1: without
// end), "loopType" ("Restart" | "Yoyo" | "Incremental"), "endValue", "isRelative", "isFrom",
// "autoPlay", "autoKill" (read for compatibility; see above), "ignoreTimeScale", "target"
// (path of the object animated; default this one).
class TweenAnimation : public Component {
public:
    enum class AnimationType {
        Move,
        LocalMove,
        LocalMoveY,
        LocalRotate,
        Scale,
        ScaleY,
        Fade,
        Color,
        UIWidthHeight,
        AnchorPos
    };

    AnimationType animationType = AnimationType::Scale;
    float duration = 1;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    std::array<float, 4> endValue{1, 1, 1, 1}; // as many numbers as the type needs
    bool isRelative = false;
    bool isFrom = false;
    bool autoPlay = true;
    bool autoKill = true;
    bool ignoreTimeScale = false;
    Ref<GameObject> target;
    UIEvent<> onComplete;

    void DOPlay();
    void DOPause();
    void DORestart();
    void DORewind();
    void DOComplete();
    void DOKill();
    bool IsPlaying() const { return tween_.IsPlaying(); }
    // One loop's length, or all loops' (infinity without end).
    float Duration(bool includeLoops = true) const;
    const Tween& tween() const { return tween_; }

    void Awake() override;
    void OnDestroy() override;
    void Load(Fields& fields) override;

private:
    // Builds the tween when there is none alive; false when the target cannot take it.
    bool EnsureTween(bool play);

    Tween tween_;
};

} // namespace platform
