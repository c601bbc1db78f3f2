#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace platform {

std::string Input::KeyName(std::string_view key) {
    std::string k;
    k.reserve(key.size());
    for (char c : key) k.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (k == "back") return "escape";
    if (k == "enter") return "return";
    return k;
}

void Input::QueuePointerDown(int pointerId, Vector2 position) {
    queuedPointers_.push_back({PointerEvent::Type::Down, pointerId, position});
}
void Input::QueuePointerMove(int pointerId, Vector2 position) {
    queuedPointers_.push_back({PointerEvent::Type::Move, pointerId, position});
}
void Input::QueuePointerUp(int pointerId, Vector2 position) {
    queuedPointers_.push_back({PointerEvent::Type::Up, pointerId, position});
}
void Input::QueuePointerCancel(int pointerId) {
    queuedPointers_.push_back({PointerEvent::Type::Cancel, pointerId, {}});
}
void Input::QueueKeyDown(std::string_view key) { queuedKeys_.push_back({KeyName(key), true}); }
void Input::QueueKeyUp(std::string_view key) { queuedKeys_.push_back({KeyName(key), false}); }
void Input::QueueText(std::string_view utf8) { queuedText_.append(utf8); }
void Input::QueuePadAxis(std::string_view axis, float value) {
    queuedPadAxes_.push_back({KeyName(axis), std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f});
}
void Input::QueuePadConnected(bool connected) { queuedPadConnected_ = connected; }
void Input::QueueMouseMotion(Vector2 delta) { queuedMotion_ += delta; }

float Input::GetPadAxis(std::string_view axis) const {
    auto it = padAxes_.find(KeyName(axis));
    return it == padAxes_.end() ? 0.0f : it->second;
}

void Input::ApplyPads() {
    for (PadAxisEvent& e : queuedPadAxes_) padAxes_[std::move(e.axis)] = e.value;
    queuedPadAxes_.clear();
    const bool wasConnected = padConnected_;
    if (queuedPadConnected_) padConnected_ = *queuedPadConnected_;
    queuedPadConnected_.reset();
    if (padConnected_ || !wasConnected) return;
    // A pad pulled out hears none of its buttons go up: they go up with it.
    for (auto it = held_.begin(); it != held_.end();) {
        if (IsPadKey(*it)) {
            up_.insert(*it);
            it = held_.erase(it);
        } else {
            ++it;
        }
    }
    padAxes_.clear();
}

namespace {
// Whether a key is named as KeyName names it, so a lookup needs no new string (a long name such
// as "pad righttrigger", asked every frame, would allocate one).
bool IsCanonical(std::string_view key) {
    return key != "back" && key != "enter" &&
           std::none_of(key.begin(), key.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); });
}
} // namespace

bool Input::GetKeyDown(std::string_view key) const {
    return IsCanonical(key) ? down_.contains(key) : down_.contains(KeyName(key));
}
bool Input::GetKey(std::string_view key) const {
    if (IsCanonical(key)) return held_.contains(key) || down_.contains(key);
    const std::string k = KeyName(key);
    return held_.contains(k) || down_.contains(k);
}
bool Input::GetKeyUp(std::string_view key) const {
    return IsCanonical(key) ? up_.contains(key) : up_.contains(KeyName(key));
}

Input::Pointer* Input::FindPointer(int id) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
    return it == pointers_.end() ? nullptr : &*it;
}
const Input::Pointer* Input::FindPointer(int id) const {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
    return it == pointers_.end() ? nullptr : &*it;
}

bool Input::IsPointerDown(int pointerId) const {
    const Pointer* p = FindPointer(pointerId);
    return p && p->pressed;
}

std::optional<Vector2> Input::PointerPosition(int pointerId) const {
    if (const Pointer* p = FindPointer(pointerId)) return p->position;
    return std::nullopt;
}

void Input::ApplyPointer(const PointerEvent& e, std::vector<Touch>& ended) {
    Pointer* p = FindPointer(e.pointerId);
    const bool mouse = e.pointerId == kMousePointerId;
    auto keyEvent = [&](bool down) {
        if (!mouse) return;
        const std::string k = MouseKey(0);
        if (down && !held_.contains(k)) {
            held_.insert(k);
            down_.insert(k);
        } else if (!down && held_.erase(k)) {
            up_.insert(k);
        }
    };
    switch (e.type) {
    case PointerEvent::Type::Down:
        if (p && p->pressed) {
            // A second press of a pointer that is already down: only its move counts.
            frameEvents_.push_back({PointerEvent::Type::Move, e.pointerId, e.position});
            p->movedThisFrame = p->movedThisFrame || p->position != e.position;
            p->position = e.position;
            return;
        }
        if (!p) {
            pointers_.push_back({e.pointerId, e.position, e.position, e.position, true, true, false});
        } else {
            p->pressed = true;
            p->begunThisFrame = true;
            p->pressPosition = e.position;
            p->lastFramePosition = e.position;
            p->position = e.position;
        }
        keyEvent(true);
        break;
    case PointerEvent::Type::Move:
        if (!p) {
            if (!mouse) return; // a finger that is not down has no position
            pointers_.push_back({e.pointerId, e.position, e.position, e.position, false, false, false});
            p = &pointers_.back();
        }
        p->movedThisFrame = p->movedThisFrame || p->position != e.position;
        p->position = e.position;
        break;
    case PointerEvent::Type::Up:
    case PointerEvent::Type::Cancel: {
        if (!p || !p->pressed) return;
        const bool cancel = e.type == PointerEvent::Type::Cancel;
        const Vector2 at = cancel ? p->position : e.position;
        p->movedThisFrame = p->movedThisFrame || p->position != at;
        p->position = at;
        if (!mouse) {
            ended.push_back({p->id, at, at - p->lastFramePosition, p->pressPosition,
                             cancel ? TouchPhase::Canceled : TouchPhase::Ended});
        }
        frameEvents_.push_back({e.type, e.pointerId, at});
        keyEvent(false);
        if (mouse) {
            p->pressed = false;
        } else {
            pointers_.erase(std::find_if(pointers_.begin(), pointers_.end(),
                                         [&](const Pointer& q) { return q.id == e.pointerId; }));
        }
        return;
    }
    }
    frameEvents_.push_back(e);
}

void Input::RunPhase(FramePhase /*phase*/) {
    down_.clear();
    up_.clear();
    frameEvents_.clear();
    touches_.clear();
    text_ = std::move(queuedText_);
    queuedText_.clear();
    mouseDelta_ = queuedMotion_;
    queuedMotion_ = {};
    for (Pointer& p : pointers_) {
        p.lastFramePosition = p.position;
        p.begunThisFrame = false;
        p.movedThisFrame = false;
    }

    for (const KeyEvent& k : queuedKeys_) {
        if (k.down) {
            if (!held_.contains(k.key)) {
                held_.insert(k.key);
                down_.insert(k.key);
            }
        } else if (held_.erase(k.key)) {
            up_.insert(k.key);
        }
    }
    queuedKeys_.clear();
    ApplyPads();

    std::vector<Touch> ended;
    const std::vector<PointerEvent> events = std::move(queuedPointers_);
    queuedPointers_.clear();
    for (const PointerEvent& e : events) ApplyPointer(e, ended);

    for (const Pointer& p : pointers_) {
        if (p.id == kMousePointerId) {
            mousePosition_ = p.position;
            continue;
        }
        if (!p.pressed) continue;
        const TouchPhase phase =
            p.begunThisFrame ? TouchPhase::Began : (p.movedThisFrame ? TouchPhase::Moved : TouchPhase::Stationary);
        touches_.push_back({p.id, p.position, p.position - p.lastFramePosition, p.pressPosition, phase});
    }
    touches_.insert(touches_.end(), ended.begin(), ended.end());
    std::sort(touches_.begin(), touches_.end(), [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
}

} // namespace platform
