#include "platform/tween/TweenShortcuts.h"

#include "platform/engine/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

Tweens& TweensOf(const GameObject& go) { return go.engine().Get<Tweens>(); }

template <class T>
Tween OnTransform(Transform& t, std::function<T()> get, std::function<void(const T&)> set, T end, float duration) {
    GameObject& go = t.gameObject();
    return TweensOf(go).To<T>(std::move(get), std::move(set), end, duration, &go, &t);
}

} // namespace

Tween DOMove(Transform& t, Vector3 end, float duration) {
    return OnTransform<Vector3>(
        t, [&t] { return t.position(); }, [&t](const Vector3& v) { t.SetPosition(v); }, end, duration);
}

Tween DOLocalMove(Transform& t, Vector3 end, float duration) {
    return OnTransform<Vector3>(
        t, [&t] { return t.localPosition(); }, [&t](const Vector3& v) { t.SetLocalPosition(v); }, end, duration);
}

Tween DOLocalMoveX(Transform& t, float end, float duration) {
    return OnTransform<float>(
        t, [&t] { return t.localPosition().x; },
        [&t](const float& x) {
            Vector3 p = t.localPosition();
            p.x = x;
            t.SetLocalPosition(p);
        },
        end, duration);
}

Tween DOLocalMoveY(Transform& t, float end, float duration) {
    return OnTransform<float>(
        t, [&t] { return t.localPosition().y; },
        [&t](const float& y) {
            Vector3 p = t.localPosition();
            p.y = y;
            t.SetLocalPosition(p);
        },
        end, duration);
}

Tween DOScale(Transform& t, Vector3 end, float duration) {
    return OnTransform<Vector3>(
        t, [&t] { return t.localScale(); }, [&t](const Vector3& v) { t.SetLocalScale(v); }, end, duration);
}

Tween DOScale(Transform& t, float end, float duration) { return DOScale(t, Vector3{end, end, end}, duration); }

Tween DOScaleX(Transform& t, float end, float duration) {
    return OnTransform<float>(
        t, [&t] { return t.localScale().x; },
        [&t](const float& x) {
            Vector3 s = t.localScale();
            s.x = x;
            t.SetLocalScale(s);
        },
        end, duration);
}

Tween DOScaleY(Transform& t, float end, float duration) {
    return OnTransform<float>(
        t, [&t] { return t.localScale().y; },
        [&t](const float& y) {
            Vector3 s = t.localScale();
            s.y = y;
            t.SetLocalScale(s);
        },
        end, duration);
}

Tween DOLocalRotate(Transform& t, Vector3 endEuler, float duration) {
    // Tweens the progress and turns by the shortest angles from the start taken at startup.
    struct Turn {
        Vector3 start, delta;
    };
    auto turn = std::make_shared<Turn>();
    return OnTransform<float>(
        t,
        [&t, turn, endEuler] {
            const Vector3 s = t.localEulerAngles();
            turn->start = s;
            turn->delta = {Mathf::DeltaAngle(s.x, endEuler.x), Mathf::DeltaAngle(s.y, endEuler.y),
                           Mathf::DeltaAngle(s.z, endEuler.z)};
            return 0.0f;
        },
        [&t, turn](const float& p) { t.SetLocalEulerAngles(turn->start + turn->delta * p); }, 1.0f, duration);
}

Tween DOSizeDelta(RectTransform& rt, Vector2 end, float duration) {
    GameObject& go = rt.gameObject();
    return TweensOf(go).To<Vector2>([&rt] { return rt.sizeDelta(); }, [&rt](const Vector2& v) { rt.SetSizeDelta(v); },
                                    end, duration, &rt, &rt.transform());
}

Tween DOAnchorPos(RectTransform& rt, Vector2 end, float duration) {
    GameObject& go = rt.gameObject();
    return TweensOf(go).To<Vector2>([&rt] { return rt.anchoredPosition(); },
                                    [&rt](const Vector2& v) { rt.SetAnchoredPosition(v); }, end, duration, &rt,
                                    &rt.transform());
}

Tween DOAnchorPosY(RectTransform& rt, float end, float duration) {
    GameObject& go = rt.gameObject();
    return TweensOf(go).To<float>([&rt] { return rt.anchoredPosition().y; },
                                  [&rt](const float& y) {
                                      rt.SetAnchoredPosition({rt.anchoredPosition().x, y});
                                  },
                                  end, duration, &rt, &rt.transform());
}

Tween DOFade(Graphic& g, float endAlpha, float duration) {
    return TweensOf(g.gameObject())
        .To<float>([&g] { return g.color.a; }, [&g](const float& a) { g.color.a = a; }, endAlpha, duration, &g, &g);
}

Tween DOColor(Graphic& g, Color end, float duration) {
    return TweensOf(g.gameObject())
        .To<Color>([&g] { return g.color; }, [&g](const Color& c) { g.color = c; }, end, duration, &g, &g);
}

Tween DOFade(CanvasGroup& group, float endAlpha, float duration) {
    return TweensOf(group.gameObject())
        .To<float>([&group] { return group.alpha; }, [&group](const float& a) { group.alpha = a; }, endAlpha, duration,
                   &group, &group);
}

Tween DOFillAmount(Image& image, float end, float duration) {
    return TweensOf(image.gameObject())
        .To<float>([&image] { return image.fillAmount(); }, [&image](const float& v) { image.SetFillAmount(v); }, end,
                   duration, &image, &image);
}

int DOKill(Transform& t, bool complete) { return TweensOf(t.gameObject()).Kill(&t, complete); }
int DOKill(Graphic& g, bool complete) { return TweensOf(g.gameObject()).Kill(&g, complete); }
int DOKill(CanvasGroup& group, bool complete) { return TweensOf(group.gameObject()).Kill(&group, complete); }

} // namespace platform
