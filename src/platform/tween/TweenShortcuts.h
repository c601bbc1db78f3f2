#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"

namespace platform {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Transform;

// Tweens of the usual properties, each `duration` seconds long, on the engine that owns the
// target. Transform and RectTransform tweens share the transform as their target key, so
// DOKill(transform) stops them all; all of them die with the object.
Tween DOMove(Transform& t, Vector3 end, float duration);
Tween DOLocalMove(Transform& t, Vector3 end, float duration);
Tween DOLocalMoveX(Transform& t, float end, float duration);
Tween DOLocalMoveY(Transform& t, float end, float duration);
Tween DOScale(Transform& t, Vector3 end, float duration);
Tween DOScale(Transform& t, float end, float duration);
Tween DOScaleX(Transform& t, float end, float duration);
Tween DOScaleY(Transform& t, float end, float duration);
// Turns to local Euler angles (degrees), each axis the short way round.
Tween DOLocalRotate(Transform& t, Vector3 endEuler, float duration);

Tween DOSizeDelta(RectTransform& rt, Vector2 end, float duration);
Tween DOAnchorPos(RectTransform& rt, Vector2 end, float duration);
Tween DOAnchorPosY(RectTransform& rt, float end, float duration);

// The colour's alpha of an image, a text or any graphic.
Tween DOFade(Graphic& g, float endAlpha, float duration);
Tween DOColor(Graphic& g, Color end, float duration);
Tween DOFade(CanvasGroup& group, float endAlpha, float duration);
Tween DOFillAmount(Image& image, float end, float duration);

// Kills the tweens of a target; returns how many.
int DOKill(Transform& t, bool complete = false);
int DOKill(Graphic& g, bool complete = false);
int DOKill(CanvasGroup& group, bool complete = false);

} // namespace platform
