#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "support/TestEngine.h"

namespace ui_testing {

using namespace platform;

// A fresh engine with one overlay canvas at the reference size (1334 × 750, scale 1), and
// helpers to make widgets and press on them as a finger would.
class UIFixture : public ::testing::Test {
protected:
    void SetUp() override { canvas = MakeCanvas("Canvas"); }

    Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject* go = engine.CreateGameObject(name);
        go->AddComponent<RectTransform>();
        auto* c = go->AddComponent<Canvas>();
        go->AddComponent<CanvasScaler>();
        c->sortingOrder = sortingOrder;
        return c;
    }

    // A fixed-size widget centred on its parent's centre, moved by `position`.
    RectTransform* Widget(const std::string& name, Transform* parent, Vector2 position = {},
                          Vector2 size = {100, 100}) {
        GameObject* go = engine.CreateGameObject(name, parent ? parent : &canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }

    Input& input() { return engine.Get<Input>(); }
    void Step(int frames = 1) { testing_support::StepFrames(engine, frames); }

    void Tap(Vector2 screen, int finger = 0) {
        input().QueuePointerDown(finger, screen);
        Step();
        input().QueuePointerUp(finger, screen);
        Step();
    }
    void Tap(const RectTransform& widget) { Tap(ScreenPointOf(widget)); }
    // Presses at `from`, moves to `to` in `steps` frames, releases there.
    void Drag(Vector2 from, Vector2 to, int steps = 5, int finger = 0) {
        input().QueuePointerDown(finger, from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            input().QueuePointerMove(finger,
                                     Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
            Step();
        }
        input().QueuePointerUp(finger, to);
        Step();
    }

    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
    Canvas* canvas = nullptr;
};

} // namespace ui_testing
