#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/object/DataError.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestEngine.h"

using namespace platform;
using testing_support::StepFrames;

namespace {

TEST(EaseTest, EveryCurveRunsFromZeroToOne) {
    const Ease all[] = {Ease::Linear,  Ease::InSine,    Ease::OutSine,  Ease::InOutSine, Ease::InQuad,
                        Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,  Ease::OutCubic,  Ease::InOutCubic,
                        Ease::InBack,  Ease::OutBack,   Ease::InOutBack};
    for (Ease e : all) {
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-6) << static_cast<int>(e);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-6) << static_cast<int>(e);
        EXPECT_NEAR(Evaluate(e, -3), 0, 1e-6) << static_cast<int>(e); // clamped
    }
    struct Case {
        Ease ease;
        float t, value;
    };
    const std::vector<Case> cases = {
        {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},   {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.5f, 0.5f}, {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.value, 1e-5) << static_cast<int>(c.ease);
    // Back curves overshoot: out-back passes 1 before settling, in-back dips below 0 first.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.05f);
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f), -0.05f);
    EXPECT_LT(Evaluate(Ease::InOutBack, 0.1f), 0);
    EXPECT_GT(Evaluate(Ease::InOutBack, 0.9f), 1);
    EXPECT_EQ(EaseFromName("OutBack"), Ease::OutBack);
    EXPECT_EQ(EaseFromName("outback"), std::nullopt);
}

class TweenTest : public ::testing::Test {
protected:
    // Steps whole frames of 1/60 s; a second is 60 frames.
    void Frames(int n) { StepFrames(engine, n); }

    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
    GameObject* go = engine.CreateGameObject("Target");
};

TEST_F(TweenTest, ReachesTheEndAtItsDurationAndCompletesOnce) {
    int completed = 0;
    Tween t = DOScale(go->transform(), 2.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    EXPECT_FLOAT_EQ(t.Duration(), 1);
    Frames(30);
    EXPECT_NEAR(go->transform().localScale().x, 1.5f, 1e-4);
    EXPECT_TRUE(t.IsPlaying());
    Frames(30);
    EXPECT_NEAR(go->transform().localScale().x, 2, 1e-5);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive()); // killed when complete
    Frames(10);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, LoopsAndDelays) {
    struct Case {
        int loops;
        LoopType type;
        double seconds;
        float expected;
    };
    // From 0 to 10 over 1 s, linear.
    const std::vector<Case> cases = {
        {2, LoopType::Yoyo, 1.5, 5},        {2, LoopType::Yoyo, 2.5, 0},         {3, LoopType::Yoyo, 3.5, 10},
        {2, LoopType::Restart, 1.25, 2.5f}, {2, LoopType::Restart, 9, 10},       {-1, LoopType::Yoyo, 10.25, 2.5f},
        {-1, LoopType::Yoyo, 11.25, 7.5f},  {3, LoopType::Incremental, 2.5, 25}, {3, LoopType::Incremental, 9, 30},
    };
    for (const Case& c : cases) {
        go->transform().SetLocalPosition({0, 0, 0});
        Tween t = DOLocalMoveY(go->transform(), 10, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        Frames(static_cast<int>(std::lround(c.seconds * 60)));
        EXPECT_NEAR(go->transform().localPosition().y, c.expected, 1e-3)
            << c.loops << " loops of " << static_cast<int>(c.type) << " after " << c.seconds;
        EXPECT_EQ(t.IsActive(), c.loops < 0 || c.seconds < c.loops) << c.loops;
        t.Kill();
    }
    // A delay holds the start; the start value is taken when it ends.
    go->transform().SetLocalPosition({0, 0, 0});
    Tween d = DOLocalMoveY(go->transform(), 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(15);
    go->transform().SetLocalPosition({0, 4, 0});
    Frames(15 + 30);
    EXPECT_NEAR(go->transform().localPosition().y, 7, 1e-3);
    EXPECT_TRUE(std::isinf(DOScale(go->transform(), 1, 1).SetLoops(-1).Duration()));
}

TEST_F(TweenTest, KillPauseRestartAndComplete) {
    int completed = 0;
    Tween t =
        DOLocalMoveY(go->transform(), 10, 1).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completed; });
    Frames(30);
    t.Pause();
    Frames(30);
    EXPECT_NEAR(go->transform().localPosition().y, 5, 1e-3);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Frames(30);
    EXPECT_NEAR(go->transform().localPosition().y, 10, 1e-3);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(t.IsActive()); // not auto-killed
    t.Restart();
    EXPECT_NEAR(go->transform().localPosition().y, 0, 1e-3); // back to the start value taken first
    Frames(15);
    EXPECT_NEAR(go->transform().localPosition().y, 2.5f, 1e-3);
    t.Complete();
    EXPECT_NEAR(go->transform().localPosition().y, 10, 1e-3);
    EXPECT_EQ(completed, 2);

    // Kill stops where it is, without the callback; Kill(true) jumps to the end with it.
    go->transform().SetLocalPosition({0, 0, 0});
    int other = 0;
    Tween k = DOLocalMoveY(go->transform(), 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++other; });
    Frames(30);
    k.Kill();
    Frames(30);
    EXPECT_NEAR(go->transform().localPosition().y, 5, 1e-3);
    EXPECT_EQ(other, 0);
    EXPECT_FALSE(k.IsActive());
    k.Restart(); // a killed tween stays dead
    EXPECT_FALSE(k.IsPlaying());
    Tween j = DOLocalMoveY(go->transform(), 20, 1).OnComplete([&] { ++other; });
    Frames(1);
    EXPECT_EQ(DOKill(go->transform(), true), 2); // j and the kept tween t
    EXPECT_NEAR(go->transform().localPosition().y, 20, 1e-3);
    EXPECT_EQ(other, 1);
    EXPECT_FALSE(j.IsActive());
}

TEST_F(TweenTest, TweensDieQuietlyWithTheirTarget) {
    int completed = 0;
    GameObject* doomed = engine.CreateGameObject("Doomed");
    Tween t = DOScale(doomed->transform(), 3.0f, 1).OnComplete([&] { ++completed; });
    Tween u = DOLocalMove(doomed->transform(), {1, 2, 3}, 1).SetLoops(-1, LoopType::Yoyo);
    Frames(10);
    engine.Destroy(doomed);
    Frames(60);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(u.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(engine.Get<Tweens>().ActiveCount(), 0);
    t.Kill(true); // no target: nothing happens
    t.Restart();
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, ScaledAndUnscaledTime) {
    engine.time().timeScale = 0;
    Tween scaled = DOLocalMoveX(go->transform(), 10, 1).SetEase(Ease::Linear);
    GameObject* other = engine.CreateGameObject("Menu");
    Tween unscaled = DOLocalMoveX(other->transform(), 10, 1).SetEase(Ease::Linear).SetUpdate(true);
    Frames(30);
    EXPECT_NEAR(go->transform().localPosition().x, 0, 1e-4);
    EXPECT_NEAR(other->transform().localPosition().x, 5, 1e-3);
    engine.time().timeScale = 2;
    Frames(15);
    EXPECT_NEAR(go->transform().localPosition().x, 5, 1e-3);
}

TEST_F(TweenTest, WidgetTweens) {
    go->AddComponent<RectTransform>();
    auto* img = go->AddComponent<Image>();
    auto* group = go->AddComponent<CanvasGroup>();
    auto* rt = go->GetComponent<RectTransform>();
    DOFade(*img, 0, 1).SetEase(Ease::Linear);
    DOColor(*img, {1, 0, 0, 0}, 2).SetEase(Ease::Linear).SetDelay(1);
    DOFade(*group, 0.5f, 1).SetEase(Ease::Linear);
    DOSizeDelta(*rt, {300, 50}, 1).SetEase(Ease::Linear);
    DOFillAmount(*img, 0, 1).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(img->color.a, 0.5f, 1e-3);
    EXPECT_NEAR(group->alpha, 0.75f, 1e-3);
    EXPECT_NEAR(rt->sizeDelta().x, 200, 1e-3);
    EXPECT_NEAR(img->fillAmount(), 0.5f, 1e-3);
    Frames(90);
    EXPECT_NEAR(img->color.g, 0.5f, 1e-3); // the colour tween started from the faded colour
    EXPECT_NEAR(img->color.a, 0, 1e-3);
    EXPECT_EQ(DOKill(*img), 1);
}

TEST_F(TweenTest, RelativeAndFrom) {
    go->transform().SetLocalPosition({1, 1, 1});
    DOLocalMove(go->transform(), {2, 0, 0}, 1).SetRelative();
    Frames(60);
    EXPECT_NEAR(go->transform().localPosition().x, 3, 1e-4);
    DOScale(go->transform(), 0.0f, 1).From().SetEase(Ease::Linear);
    Frames(1);
    EXPECT_NEAR(go->transform().localScale().x, 1.0f / 60, 1e-4);
    Frames(59);
    EXPECT_NEAR(go->transform().localScale().x, 1, 1e-4);
}

TEST_F(TweenTest, AnimationComponentFromData) {
    data.WriteJson("UI/Banner.json", {{"name", "Banner"},
                                      {"components",
                                       {{{"type", "TweenAnimation"},
                                         {"animationType", "Scale"},
                                         {"endValue", 1.2},
                                         {"duration", 0.5},
                                         {"ease", "Linear"},
                                         {"loops", 2},
                                         {"loopType", "Yoyo"},
                                         {"autoPlay", false}}}}});
    GameObject* banner = engine.Instantiate(*engine.resources().Load<Template>("UI/Banner"));
    ASSERT_TRUE(banner);
    auto* anim = banner->GetComponent<TweenAnimation>();
    EXPECT_FLOAT_EQ(anim->Duration(), 1);
    EXPECT_FLOAT_EQ(anim->Duration(false), 0.5f);
    Frames(30);
    EXPECT_NEAR(banner->transform().localScale().x, 1, 1e-5); // waits to be played
    int done = 0;
    anim->onComplete.AddListener([&] { ++done; });
    for (int round = 0; round < 3; ++round) {
        banner->transform().SetLocalScale({0.3f, 0.3f, 0.3f}); // the first run takes this as its start
        anim->DORestart();
        Frames(30);
        EXPECT_NEAR(banner->transform().localScale().x, 1.2f, 1e-4) << round;
        Frames(30);
        EXPECT_NEAR(banner->transform().localScale().x, 0.3f, 1e-4) << round;
        EXPECT_EQ(done, round + 1);
    }
    anim->DORestart();
    Frames(15);
    anim->DOPause();
    const float held = banner->transform().localScale().x;
    Frames(15);
    EXPECT_FLOAT_EQ(banner->transform().localScale().x, held);
    EXPECT_FALSE(anim->IsPlaying());
    anim->DOPlay();
    EXPECT_TRUE(anim->IsPlaying());

    struct Bad {
        nlohmann::json fields;
        std::string expected;
    };
    const std::vector<Bad> bad = {
        {{{"ease", "Bouncy"}}, "unknown curve \"Bouncy\""},
        {{{"animationType", "LocalMove"}, {"endValue", 3}}, "expected 3 numbers"},
        {{{"animationType", "Spin"}}, "unknown value \"Spin\""},
        {{{"loops", 0}}, "loops"},
        {{{"animationType", "Color"}, {"endValue", "red"}}, "expected a colour"},
    };
    for (const Bad& b : bad) {
        nlohmann::json comp = b.fields;
        comp["type"] = "TweenAnimation";
        auto tmpl = Template::FromJson({{"name", "X"}, {"components", {comp}}}, "Test/X", "Test/X.json");
        try {
            engine.InstantiateOrThrow(*tmpl);
            ADD_FAILURE() << "no error for " << comp.dump();
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(b.expected), std::string::npos) << e.what();
        }
    }
}

TEST_F(TweenTest, FadeAnimationOnAnImage) {
    go->AddComponent<RectTransform>();
    auto* img = go->AddComponent<Image>();
    auto* anim = go->AddComponent<TweenAnimation>(); // woken with the defaults: scale to 1 over 1 s
    anim->DOKill();
    anim->animationType = TweenAnimation::AnimationType::Fade;
    anim->endValue = {0, 0, 0, 0};
    anim->ease = Ease::Linear;
    anim->DORestart(); // killed: built again with the new settings
    Frames(30);
    EXPECT_NEAR(img->color.a, 0.5f, 1e-3);
}

} // namespace
