#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/object/DataError.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UIFixture.h"

using namespace platform;
using ui_testing::UIFixture;

namespace {

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.xMin(), expected.xMin(), 1e-3) << what;
    EXPECT_NEAR(actual.yMin(), expected.yMin(), 1e-3) << what;
    EXPECT_NEAR(actual.xMax(), expected.xMax(), 1e-3) << what;
    EXPECT_NEAR(actual.yMax(), expected.yMax(), 1e-3) << what;
}

// Bounds of a widget in canvas units.
Rect CanvasBounds(const RectTransform& rt) {
    auto c = rt.canvasCorners();
    float x0 = c[0].x, y0 = c[0].y, x1 = x0, y1 = y0;
    for (Vector2 p : c) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

using RectLayoutTest = UIFixture;

TEST_F(RectLayoutTest, AnchorsPivotsAndStretchOnTheCanvas) {
    // The canvas is 1334 × 750 with its origin at the centre.
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect expected; // in canvas units
    };
    const std::vector<Case> cases = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, Rect::MinMax(-50, -50, 50, 50)},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 50}, Rect::MinMax(-657, 305, -457, 355)},
        {"fills the canvas", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, Rect::MinMax(-667, -375, 667, 375)},
        {"fills less margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, Rect::MinMax(-657, -355, 657, 355)},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 80}, Rect::MinMax(-667, -365, 667, -285)},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {100, 40}, Rect::MinMax(562, -370, 662, -330)},
        {"pivot at its corner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100}, Rect::MinMax(0, 0, 100, 100)},
        {"right half", {0.5f, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}, Rect::MinMax(0, -375, 667, 375)},
    };
    for (const Case& c : cases) {
        RectTransform* rt = Widget(c.name, nullptr);
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.size);
        rt->SetAnchoredPosition(c.position);
        ExpectRect(CanvasBounds(*rt), c.expected, c.name);
        // The transform holds the pivot's place in the parent.
        const Vector2 pivotAt{c.expected.x + c.expected.width * c.pivot.x,
                              c.expected.y + c.expected.height * c.pivot.y};
        EXPECT_NEAR(rt->transform().localPosition().x, pivotAt.x, 1e-3) << c.name;
        EXPECT_NEAR(rt->transform().localPosition().y, pivotAt.y, 1e-3) << c.name;
    }
}

TEST_F(RectLayoutTest, NestedWidgetsFollowTheirParentScaleAndRotation) {
    RectTransform* panel = Widget("Panel", nullptr, {100, 50}, {400, 200});
    panel->SetPivot({0, 0});
    ExpectRect(CanvasBounds(*panel), Rect::MinMax(100, 50, 500, 250), "panel");
    EXPECT_EQ(panel->rect(), Rect(0, 0, 400, 200));

    RectTransform* badge = Widget("Badge", &panel->transform(), {}, {50, 50});
    badge->SetAnchorMin({1, 1});
    badge->SetAnchorMax({1, 1});
    badge->SetPivot({1, 1});
    badge->SetAnchoredPosition({0, 0});
    ExpectRect(CanvasBounds(*badge), Rect::MinMax(450, 200, 500, 250), "badge at the panel's top-right");
    EXPECT_NEAR(badge->transform().localPosition().x, 400, 1e-3);

    // A parent scaled by 2 doubles its children's size and offsets.
    RectTransform* zoom = Widget("Zoom", nullptr, {}, {100, 100});
    zoom->transform().SetLocalScale({2, 2, 1});
    RectTransform* dot = Widget("Dot", &zoom->transform(), {10, 0}, {10, 10});
    ExpectRect(CanvasBounds(*zoom), Rect::MinMax(-100, -100, 100, 100), "scaled");
    ExpectRect(CanvasBounds(*dot), Rect::MinMax(10, -10, 30, 10), "child of scaled");

    // A quarter turn about the screen's depth axis swaps width and height.
    RectTransform* bar = Widget("Bar", nullptr, {}, {100, 40});
    bar->transform().SetLocalEulerAngles({0, 0, 90});
    ExpectRect(CanvasBounds(*bar), Rect::MinMax(-20, -50, 20, 50), "turned");
}

TEST_F(RectLayoutTest, TransformMovesAreReadBackAndAnchorsSurviveAResize) {
    RectTransform* corner = Widget("Corner", nullptr);
    corner->SetAnchorMin({0, 1});
    corner->SetAnchorMax({0, 1});
    corner->SetAnchoredPosition({60, -40});
    // Code that moves the transform moves the widget.
    corner->transform().SetLocalPosition({-600, 300, 0});
    EXPECT_NEAR(corner->anchoredPosition().x, 67, 1e-3);
    EXPECT_NEAR(corner->anchoredPosition().y, -75, 1e-3);
    // A wider screen keeps it at the same place from the corner it is anchored to.
    engine.Get<Screen>().SetSize(1500, 750);
    canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = 1;
    Step();
    EXPECT_NEAR(corner->anchoredPosition().x, 67, 1e-3);
    EXPECT_NEAR(corner->transform().localPosition().x, -750 + 67, 1e-3);
    ExpectRect(CanvasBounds(*corner), Rect::MinMax(-733, 250, -633, 350), "after resize");
}

TEST_F(RectLayoutTest, OffsetsAndSizeWithCurrentAnchors) {
    RectTransform* rt = Widget("Stretch", nullptr);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    ExpectRect(CanvasBounds(*rt), Rect::MinMax(-657, -355, 637, 335), "offsets");
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_NEAR(rt->rect().width, 300, 1e-3);
    EXPECT_NEAR(rt->sizeDelta().x, 300 - 1334, 1e-3);
}

TEST_F(RectLayoutTest, ScreenPointsMapToWidgetsAndBack) {
    engine.Get<Screen>().SetSize(2668, 1500); // scale 2
    RectTransform* rt = Widget("Button", nullptr, {100, -50}, {80, 40});
    EXPECT_FLOAT_EQ(CanvasScaleOf(*rt), 2);
    const Vector2 centre = ScreenPointOf(*rt);
    EXPECT_NEAR(centre.x, (667 + 100) * 2, 1e-3);
    EXPECT_NEAR(centre.y, (375 - 50) * 2, 1e-3);
    EXPECT_TRUE(rt->ContainsScreenPoint(centre + Vector2{79, 39}));
    EXPECT_FALSE(rt->ContainsScreenPoint(centre + Vector2{81, 0}));
    Vector2 local;
    ASSERT_TRUE(rt->ScreenToLocal(centre + Vector2{20, 10}, local));
    EXPECT_NEAR(local.x, 10, 1e-3);
    EXPECT_NEAR(local.y, 5, 1e-3);
}

TEST_F(RectLayoutTest, DataGivesThePlacement) {
    data.WriteJson("UI/Panel.json", {{"name", "Panel"},
                                     {"components",
                                      {{{"type", "RectTransform"},
                                        {"anchorMin", {0, 1}},
                                        {"anchorMax", {0, 1}},
                                        {"pivot", {0, 1}},
                                        {"anchoredPosition", {20, -30}},
                                        {"sizeDelta", {300, 100}}}}}});
    auto tmpl = engine.resources().Load<Template>("UI/Panel");
    GameObject* go = engine.Instantiate(*tmpl, &canvas->transform());
    ASSERT_TRUE(go);
    auto* rt = go->GetComponent<RectTransform>();
    ExpectRect(CanvasBounds(*rt), Rect::MinMax(-647, 245, -347, 345), "from data");
    auto bad = Template::FromJson({{"name", "X"}, {"components", {{{"type", "RectTransform"}, {"pivot", {1}}}}}},
                                  "Test/X", "Test/X.json");
    EXPECT_THROW(engine.InstantiateOrThrow(*bad), DataError);
}

using CanvasScalerTest = UIFixture;

TEST_F(CanvasScalerTest, MatchWidthOrHeightOnWideAndSquarerScreens) {
    struct Case {
        int width, height;
        float match;
        float scale;
        Vector2 canvasSize;
    };
    const std::vector<Case> cases = {
        {1334, 750, 0, 1, {1334, 750}},
        {1500, 750, 1, 1, {1500, 750}},                  // 2:1, match height: wider canvas
        {1500, 750, 0, 1500.0f / 1334, {1334, 667}},     // 2:1, match width: shorter canvas
        {1000, 750, 0, 1000.0f / 1334, {1334, 1000.5f}}, // 4:3, match width: taller canvas
        {1000, 750, 1, 1, {1000, 750}},                  // 4:3, match height: narrower canvas
        {2668, 1500, 0.5f, 2, {1334, 750}},
        {1500,
         750,
         0.5f,
         std::sqrt(1500.0f / 1334),
         {1500 / std::sqrt(1500.0f / 1334), 750 / std::sqrt(1500.0f / 1334)}},
    };
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    for (const Case& c : cases) {
        engine.Get<Screen>().SetSize(c.width, c.height);
        scaler->matchWidthOrHeight = c.match;
        const std::string what =
            std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4) << what;
        EXPECT_NEAR(canvas->size().x, c.canvasSize.x, 1e-2) << what;
        EXPECT_NEAR(canvas->size().y, c.canvasSize.y, 1e-2) << what;
    }
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 1.5f;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
}

} // namespace
