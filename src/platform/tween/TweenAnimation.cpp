#include "platform/tween/TweenAnimation.h"

#include <limits>

#include "platform/log/Log.h"
#include "platform/object/Fields.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {

bool TweenAnimation::EnsureTween(bool play) {
    if (tween_.IsActive()) return true;
    GameObject* go = target ? target.get() : &gameObject();
    Transform& t = go->transform();
    const Vector3 v3{endValue[0], endValue[1], endValue[2]};
    Tween tw;
    auto needRect = [&]() -> RectTransform* {
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt) Log::Error(gameObject().path() + " TweenAnimation: the target has no RectTransform");
        return rt;
    };
    switch (animationType) {
    case AnimationType::Move:
        tw = DOMove(t, v3, duration);
        break;
    case AnimationType::LocalMove:
        tw = DOLocalMove(t, v3, duration);
        break;
    case AnimationType::LocalMoveY:
        tw = DOLocalMoveY(t, endValue[0], duration);
        break;
    case AnimationType::LocalRotate:
        tw = DOLocalRotate(t, v3, duration);
        break;
    case AnimationType::Scale:
        tw = DOScale(t, v3, duration);
        break;
    case AnimationType::ScaleY:
        tw = DOScaleY(t, endValue[0], duration);
        break;
    case AnimationType::Fade:
        if (auto* g = go->GetComponent<Graphic>()) {
            tw = DOFade(*g, endValue[0], duration);
        } else if (auto* cg = go->GetComponent<CanvasGroup>()) {
            tw = DOFade(*cg, endValue[0], duration);
        } else {
            Log::Error(gameObject().path() + " TweenAnimation: Fade needs a graphic or a canvas group on its target");
            return false;
        }
        break;
    case AnimationType::Color:
        if (auto* g = go->GetComponent<Graphic>()) {
            tw = DOColor(*g, {endValue[0], endValue[1], endValue[2], endValue[3]}, duration);
        } else {
            Log::Error(gameObject().path() + " TweenAnimation: Color needs a graphic on its target");
            return false;
        }
        break;
    case AnimationType::UIWidthHeight:
        if (auto* rt = needRect()) {
            tw = DOSizeDelta(*rt, {endValue[0], endValue[1]}, duration);
        } else {
            return false;
        }
        break;
    case AnimationType::AnchorPos:
        if (auto* rt = needRect()) {
            tw = DOAnchorPos(*rt, {endValue[0], endValue[1]}, duration);
        } else {
            return false;
        }
        break;
    }
    tw.SetEase(ease).SetLoops(loops, loopType).SetDelay(delay).SetUpdate(ignoreTimeScale).SetAutoKill(false);
    tw.SetRelative(isRelative);
    if (isFrom) tw.From();
    Ref<TweenAnimation> self(this);
    tw.OnComplete([self] {
        if (TweenAnimation* a = self.get()) a->onComplete.Invoke();
    });
    if (!play) tw.Pause();
    tween_ = tw;
    return true;
}

void TweenAnimation::DOPlay() {
    if (!tween_.IsActive()) {
        EnsureTween(true);
        return;
    }
    tween_.Play();
}

void TweenAnimation::DOPause() { tween_.Pause(); }

void TweenAnimation::DORestart() {
    if (!tween_.IsActive()) {
        EnsureTween(true);
        return;
    }
    tween_.Restart();
}

void TweenAnimation::DORewind() { tween_.Rewind(); }
void TweenAnimation::DOComplete() { tween_.Complete(); }
void TweenAnimation::DOKill() { tween_.Kill(); }

float TweenAnimation::Duration(bool includeLoops) const {
    if (!includeLoops) return duration;
    if (loops < 0) return std::numeric_limits<float>::infinity();
    return duration * static_cast<float>(std::max(loops, 1));
}

void TweenAnimation::Awake() { EnsureTween(autoPlay); }

void TweenAnimation::OnDestroy() { tween_.Kill(); }

void TweenAnimation::Load(Fields& f) {
    f.GetEnum("animationType", animationType,
              {{"Move", AnimationType::Move},
               {"LocalMove", AnimationType::LocalMove},
               {"LocalMoveY", AnimationType::LocalMoveY},
               {"LocalRotate", AnimationType::LocalRotate},
               {"Scale", AnimationType::Scale},
               {"ScaleY", AnimationType::ScaleY},
               {"Fade", AnimationType::Fade},
               {"Color", AnimationType::Color},
               {"UIWidthHeight", AnimationType::UIWidthHeight},
               {"AnchorPos", AnimationType::AnchorPos}});
    f.GetAtLeast("duration", duration, 0);
    f.Get("delay", delay);
    std::string curve;
    if (f.Get("ease", curve)) {
        auto e = EaseFromName(curve);
        if (!e) f.Fail("ease", "unknown curve \"" + curve + "\"");
        ease = *e;
    }
    f.Get("loops", loops);
    f.GetEnum("loopType", loopType,
              {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}});
    f.Get("isRelative", isRelative);
    f.Get("isFrom", isFrom);
    f.Get("autoPlay", autoPlay);
    f.Get("autoKill", autoKill);
    f.Get("ignoreTimeScale", ignoreTimeScale);
    f.Get("target", target);
    if (loops == 0 || loops < -1) f.Fail("loops", "must be -1 (without end) or 1 or more");

    if (const nlohmann::json* v = f.Raw("endValue")) {
        size_t need = 1;
        switch (animationType) {
        case AnimationType::Move:
        case AnimationType::LocalMove:
        case AnimationType::LocalRotate:
        case AnimationType::Scale:
            need = 3;
            break;
        case AnimationType::UIWidthHeight:
        case AnimationType::AnchorPos:
            need = 2;
            break;
        default:
            need = 1;
            break;
        }
        const std::string expected = need == 1 ? "expected a number" : "expected " + std::to_string(need) + " numbers";
        if (animationType == AnimationType::Color) {
            // A colour in any form the data knows.
            const nlohmann::json holder = {{"c", *v}};
            Fields colour(holder, f.engine(), nullptr, f.where());
            Color c;
            try {
                colour.Get("c", c);
            } catch (const DataError&) {
                f.Fail("endValue", "expected a colour ([r, g, b, a] or \"#RRGGBB\")");
            }
            endValue = {c.r, c.g, c.b, c.a};
        } else if (v->is_number()) {
            if (need != 1 && animationType != AnimationType::Scale) f.Fail("endValue", expected);
            const float x = v->get<float>();
            endValue = {x, x, x, 1};
        } else if (v->is_array() && v->size() == need && need > 1) {
            for (size_t i = 0; i < need; ++i) {
                if (!(*v)[i].is_number()) f.Fail("endValue", expected);
                endValue[i] = (*v)[i].get<float>();
            }
        } else {
            f.Fail("endValue", expected);
        }
    }
}

} // namespace platform
