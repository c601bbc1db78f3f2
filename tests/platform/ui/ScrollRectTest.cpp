#include "platform/ui/ScrollRect.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/UIFixture.h"

using namespace platform;
using ui_testing::UIFixture;

namespace {

// A 200 × 200 viewport at the canvas centre (screen y 275 to 475) over a column of ten
// 50-high rows that grows with its rows.
class ScrollRectTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        RectTransform* view = Widget("Viewport", nullptr, {}, {200, 200});
        view->gameObject().AddComponent<Image>();
        view->gameObject().AddComponent<RectMask2D>();
        RectTransform* list = Child("Content", view, {0, 0});
        list->SetAnchorMin({0, 1});
        list->SetAnchorMax({1, 1});
        list->SetPivot({0.5f, 1});
        list->SetAnchoredPosition({0, 0});
        auto* grid = list->gameObject().AddComponent<GridLayoutGroup>();
        grid->cellSize = {200, 50};
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 1;
        list->gameObject().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        clicks.assign(10, 0);
        for (int i = 0; i < 10; ++i) {
            RectTransform* row = Child("Row" + std::to_string(i), list);
            row->gameObject().AddComponent<Image>();
            row->gameObject().AddComponent<Button>()->onClick.AddListener(
                [this, i] { ++clicks[static_cast<size_t>(i)]; });
            rows.push_back(row);
        }
        scroll = view->gameObject().AddComponent<ScrollRect>();
        scroll->content = list;
        scroll->horizontal = false;
        content = list;
        Step();
    }
    RectTransform* Child(const std::string& name, RectTransform* parent, Vector2 size = {100, 100}) {
        return Widget(name, &parent->transform(), {}, size);
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> rows;
    std::vector<int> clicks;
};

TEST_F(ScrollRectTest, RowsOutsideTheViewportAreClippedAndDragsScroll) {
    EXPECT_NEAR(content->rect().height, 500, 1e-3);
    EXPECT_NEAR(ScreenPointOf(*rows[0]).y, 450, 1e-3);
    EXPECT_TRUE(IsDrawn(rows[3]->gameObject()));
    EXPECT_FALSE(IsDrawn(rows[5]->gameObject())); // below the viewport
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);

    // Below the viewport, a row is not hit even where it would be.
    Tap(ScreenPointOf(*rows[5]));
    EXPECT_EQ(clicks[5], 0);
    Tap(ScreenPointOf(*rows[1]));
    EXPECT_EQ(clicks[1], 1);

    // Dragging up by 100 shows rows 2 to 5; the row pressed gets no click.
    Drag(ScreenPointOf(*rows[1]), ScreenPointOf(*rows[1]) + Vector2{0, 100}, 4);
    EXPECT_EQ(clicks[1], 1);
    EXPECT_NEAR(content->anchoredPosition().y, 100, 1e-3);
    EXPECT_TRUE(IsDrawn(rows[5]->gameObject()));
    EXPECT_FALSE(IsDrawn(rows[0]->gameObject()));
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 100.0f / 300, 1e-4);

    // It stops at the end of the list.
    Drag({667, 300}, {667, 900}, 6);
    EXPECT_NEAR(content->anchoredPosition().y, 300, 1e-3);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);
    Tap(ScreenPointOf(*rows[9]));
    EXPECT_EQ(clicks[9], 1);

    // Code may scroll it; a position out of range comes back in the next frame.
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3);
    content->SetAnchoredPosition({0, -30});
    Step();
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3);
}

} // namespace
