#include <cmath>
#include <functional>

#include "platform/resources/Sprite.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFixture.h"

using namespace platform;
using ui_testing::UIFixture;

namespace {

using GridLayoutTest = UIFixture;

// The top-left corner of a child in its grid's units, measured from the grid's top-left.
Vector2 CellCorner(const RectTransform& child, const RectTransform& grid) {
    const Rect g = grid.rect();
    const Rect c = child.rect();
    const Vector2 p = child.localPositionInParent();
    return {p.x + c.xMin() - g.xMin(), g.yMax() - (p.y + c.yMax())};
}

TEST_F(GridLayoutTest, PlacesActiveChildrenInOrder) {
    RectTransform* gridRt = Widget("Grid", nullptr, {}, {400, 300});
    auto* grid = gridRt->gameObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    grid->padding = {20, 0, 10, 0};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 6; ++i) {
        RectTransform* c = Widget("Cell" + std::to_string(i), &gridRt->transform(), {999, 999}, {7, 7});
        c->SetPivot({static_cast<float>(i % 2), 0.5f}); // pivots do not change where cells go
        cells.push_back(c);
    }
    cells[4]->gameObject().SetActive(false);

    struct Case {
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::Axis axis;
        std::vector<Vector2> corners; // of the active cells 0, 1, 2, 3, 5
    };
    const std::vector<Case> cases = {
        {GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Horizontal,
         {{20, 10}, {130, 10}, {20, 65}, {130, 65}, {20, 120}}},
        {GridLayoutGroup::Corner::UpperRight,
         GridLayoutGroup::Axis::Horizontal,
         {{130, 10}, {20, 10}, {130, 65}, {20, 65}, {130, 120}}},
        {GridLayoutGroup::Corner::LowerLeft,
         GridLayoutGroup::Axis::Horizontal,
         {{20, 120}, {130, 120}, {20, 65}, {130, 65}, {20, 10}}},
        {GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Vertical,
         {{20, 10}, {20, 65}, {20, 120}, {130, 10}, {130, 65}}},
    };
    for (const Case& c : cases) {
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        Step();
        size_t k = 0;
        for (int i : {0, 1, 2, 3, 5}) {
            const RectTransform& cell = *cells[static_cast<size_t>(i)];
            EXPECT_NEAR(cell.rect().width, 100, 1e-3);
            EXPECT_NEAR(cell.rect().height, 50, 1e-3);
            const Vector2 at = CellCorner(cell, *gridRt);
            EXPECT_NEAR(at.x, c.corners[k].x, 1e-3) << "cell " << i << " corner " << static_cast<int>(c.corner);
            EXPECT_NEAR(at.y, c.corners[k].y, 1e-3) << "cell " << i << " corner " << static_cast<int>(c.corner);
            ++k;
        }
    }
    EXPECT_EQ(grid->columns(), 2);
    EXPECT_EQ(grid->rows(), 3);
    EXPECT_NEAR(grid->preferredSize().y, 10 + 3 * 50 + 2 * 5, 1e-3);

    // Flexible: as many columns as fit 400 less the padding (380 / 110 -> 3).
    grid->constraint = GridLayoutGroup::Constraint::Flexible;
    grid->startCorner = GridLayoutGroup::Corner::UpperLeft;
    grid->startAxis = GridLayoutGroup::Axis::Horizontal;
    Step();
    EXPECT_EQ(grid->columns(), 3);
    EXPECT_NEAR(CellCorner(*cells[3], *gridRt).y, 65, 1e-3);
    // Centred block: 3 × 100 + 2 × 10 = 320 wide in 380 leaves 30 each side.
    grid->childAlignment = TextAnchor::UpperCenter;
    Step();
    EXPECT_NEAR(CellCorner(*cells[0], *gridRt).x, 50, 1e-3);
}

TEST_F(GridLayoutTest, ForcedUpdatePlacesNewCellsAtOnce) {
    RectTransform* gridRt = Widget("Grid", nullptr, {}, {300, 300});
    auto* grid = gridRt->gameObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = {50, 50};
    RectTransform* cell = Widget("Cell", &gridRt->transform(), {}, {10, 10});
    Canvas::ForceUpdateCanvases(engine);
    EXPECT_NEAR(cell->rect().width, 50, 1e-3);
    EXPECT_NEAR(cell->transform().localPosition().x, -150 + 25, 1e-3);
}

using ImageMeshTest = UIFixture;

float Area(const std::vector<UIVertex>& v) {
    float a = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vector2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

TEST_F(ImageMeshTest, FilledImagesCoverTheirShare) {
    RectTransform* rt = Widget("Bar", nullptr, {}, {200, 100});
    auto* img = rt->gameObject().AddComponent<Image>();
    img->type = Image::Type::Filled;
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        float area;
    };
    const float full = 200 * 100;
    const std::vector<Case> cases = {
        {Image::FillMethod::Horizontal, 0, 0.3f, full * 0.3f},
        {Image::FillMethod::Horizontal, 1, 0.5f, full * 0.5f},
        {Image::FillMethod::Vertical, 0, 0.25f, full * 0.25f},
        {Image::FillMethod::Radial360, 0, 0.25f, full * 0.25f},
        {Image::FillMethod::Radial360, 2, 0.5f, full * 0.5f},
        {Image::FillMethod::Radial360, 1, 1, full},
        {Image::FillMethod::Radial360, 0, 0.125f, full * 0.125f},
        {Image::FillMethod::Radial180, 0, 0.5f, full * 0.5f},
        {Image::FillMethod::Radial90, 0, 0.5f, full * 0.5f},
        {Image::FillMethod::Radial90, 3, 1, full},
        {Image::FillMethod::Horizontal, 0, 0, 0},
    };
    std::vector<UIVertex> mesh;
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->SetFillAmount(c.amount);
        img->BuildMesh(mesh);
        EXPECT_NEAR(Area(mesh), c.area, 1)
            << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
    }
    // Horizontal from the left: the fill ends at 30 % of the width.
    img->fillMethod = Image::FillMethod::Horizontal;
    img->fillOrigin = 0;
    img->SetFillAmount(0.3f);
    img->BuildMesh(mesh);
    float right = -1e9f;
    for (const UIVertex& v : mesh) right = std::max(right, v.position.x);
    EXPECT_NEAR(right, -100 + 60, 1e-3);
    img->SetFillAmount(2);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);
}

TEST_F(ImageMeshTest, SlicedImagesKeepTheirBorder) {
    auto tex = std::make_shared<Texture>(30, 30, "Frame");
    RectTransform* rt = Widget("Frame", nullptr, {}, {300, 100});
    auto* img = rt->gameObject().AddComponent<Image>();
    img->sprite = Sprite::Create(tex, Rect(0, 0, 30, 30), {0.5f, 0.5f}, 100, {10, 10, 10, 10});
    img->type = Image::Type::Sliced;
    std::vector<UIVertex> mesh;
    img->BuildMesh(mesh);
    ASSERT_EQ(mesh.size(), 9u * 6);
    // The bottom-left part stays 10 × 10 and shows the sprite's first third.
    EXPECT_EQ(mesh[4].position, Vector2(-150, -50));
    EXPECT_EQ(mesh[1].position, Vector2(-140, -40));
    EXPECT_NEAR(mesh[1].uv.x, 1.0f / 3, 1e-5);
    EXPECT_NEAR(mesh[1].uv.y, 2.0f / 3, 1e-5); // image rows count from the top
    EXPECT_NEAR(Area(mesh), 300 * 100, 1e-2);
    img->fillCenter = false;
    img->BuildMesh(mesh);
    EXPECT_EQ(mesh.size(), 8u * 6);
    // Smaller than its borders: the borders shrink.
    rt->SetSizeDelta({10, 10});
    img->fillCenter = true;
    img->BuildMesh(mesh);
    EXPECT_NEAR(Area(mesh), 100, 1e-3);
    img->SetNativeSize();
    EXPECT_EQ(rt->sizeDelta(), Vector2(30, 30));
}

TEST_F(ImageMeshTest, PreserveAspectAndRawImageUv) {
    auto tex = std::make_shared<Texture>(200, 100, "Wide");
    RectTransform* rt = Widget("Pic", nullptr, {}, {100, 100});
    auto* img = rt->gameObject().AddComponent<Image>();
    img->sprite = Sprite::Create(tex);
    img->preserveAspect = true;
    std::vector<UIVertex> mesh;
    img->BuildMesh(mesh);
    EXPECT_NEAR(Area(mesh), 100 * 50, 1e-3);

    RectTransform* rawRt = Widget("Raw", nullptr, {}, {100, 100});
    auto* raw = rawRt->gameObject().AddComponent<RawImage>();
    raw->texture = tex;
    raw->uvRect = {0.5f, 0, 0.5f, 1};
    raw->BuildMesh(mesh);
    ASSERT_EQ(mesh.size(), 6u);
    EXPECT_EQ(mesh[0].uv, Vector2(0.5f, 0)); // top-left
    EXPECT_EQ(mesh[2].uv, Vector2(1, 1));    // bottom-right
    EXPECT_EQ(raw->mainTexture(), tex.get());
}

} // namespace

namespace {

// Counts the layout passes that reach it: a self controller that sizes nothing.
class PassCounter : public Component, public ILayoutSelfController {
public:
    int passes = 0;
    void ApplySelfLayout() override { ++passes; }
};

using LayoutOnChangeTest = UIFixture;

TEST_F(LayoutOnChangeTest, ThePassRunsOnlyAfterAChange) {
    RectTransform* panel = Widget("Panel", nullptr, {}, {200, 100});
    auto* counter = panel->gameObject().AddComponent<PassCounter>();
    Step();
    const int settled = counter->passes;
    EXPECT_GT(settled, 0);
    Step(5);
    EXPECT_EQ(counter->passes, settled) << "nothing changed";

    struct Case {
        const char* change;
        std::function<void()> act;
    };
    GameObject* other = nullptr;
    const std::vector<Case> cases = {
        {"a widget's size",
         [&] {
             panel->SetSizeDelta({300, 100});
         }},
        {"the screen", [&] { engine.Get<Screen>().SetSize(1000, 600); }},
        {"a canvas scaler's field",
         [&] {
             canvas->GetComponent<CanvasScaler>()->referenceResolution = {1000, 500};
         }},
        {"a new object", [&] { other = &Widget("Other", nullptr)->gameObject(); }},
        {"a deactivation", [&] { other->SetActive(false); }},
    };
    for (const Case& c : cases) {
        const int before = counter->passes;
        c.act();
        Step();
        EXPECT_GT(counter->passes, before) << c.change;
        const int after = counter->passes;
        Step(2);
        EXPECT_EQ(counter->passes, after) << "after " << c.change;
    }
    // Moving a widget moves no other: no pass.
    const int before = counter->passes;
    panel->SetAnchoredPosition({40, 0});
    Step();
    EXPECT_EQ(counter->passes, before);
    // The old way stays available for comparisons.
    engine.Get<EventSystem>().layoutEveryTime = true;
    Step(3);
    EXPECT_EQ(counter->passes, before + 6);
}

TEST_F(LayoutOnChangeTest, RememberedRectanglesFollowEveryChangeAtOnce) {
    RectTransform* panel = Widget("Panel", nullptr, {}, {200, 100});
    RectTransform* child = Widget("Child", &panel->transform());
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({1, 1});
    child->SetSizeDelta({-20, -20});
    RectTransform* other = Widget("Other", nullptr, {}, {400, 40});
    Step();
    EXPECT_NEAR(child->rect().width, 180, 1e-3);

    // Without a frame in between: the parent resized, the child reparented, the screen resized.
    panel->SetSizeDelta({300, 100});
    EXPECT_NEAR(child->rect().width, 280, 1e-3);
    child->transform().SetParent(&other->transform(), false);
    EXPECT_NEAR(child->rect().width, 380, 1e-3);
    EXPECT_NEAR(child->rect().height, 20, 1e-3);
    other->SetAnchorMin({0, 0});
    other->SetAnchorMax({1, 0});
    other->SetSizeDelta({0, 40});
    EXPECT_NEAR(child->rect().width, 1334 - 20, 1e-3);
    canvas->GetComponent<CanvasScaler>()->SetEnabled(false);
    canvas->SetScaleFactor(2);
    EXPECT_NEAR(child->rect().width, 667 - 20, 1e-3);
    engine.Get<Screen>().SetSize(1000, 600);
    EXPECT_NEAR(child->rect().width, 500 - 20, 1e-3);
}

TEST_F(LayoutOnChangeTest, AFittedTextFollowsItsStringWhenItIsAssigned) {
    RectTransform* label = Widget("Label", nullptr, {}, {10, 10});
    auto* text = label->gameObject().AddComponent<Text>();
    text->fontSize = 20;
    text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    text->horizontalFit = Text::FitMode::PreferredSize;
    text->text = "abcd";
    Step();
    EXPECT_NEAR(label->rect().width, text->preferredWidth(), 1e-3);
    const float four = label->rect().width;
    text->text = "abcdefgh"; // a public field: no one is told
    Step();
    EXPECT_NEAR(label->rect().width, 2 * four, 1e-3);
    text->horizontalFit = Text::FitMode::Unconstrained;
    text->text = "a";
    Step();
    EXPECT_NEAR(label->rect().width, 2 * four, 1e-3) << "no longer fitted: the size stays";
}

} // namespace
