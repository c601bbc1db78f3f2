#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIFixture.h"

using namespace platform;
using ui_testing::UIFixture;

namespace {

// Records the pointer events an object receives.
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
    std::vector<std::string>* log = nullptr;
    bool takesDrag = true;
    void Note(const std::string& e) { log->push_back(gameObject().name() + "." + e); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData& e) override { Note("drag " + std::to_string(static_cast<int>(e.delta.x))); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
};

// Only clicks, so presses on it are not drags.
struct ClickOnly : Component, IPointerClickHandler {
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

class EventSystemTest : public UIFixture {
protected:
    // A button with an image, counting its clicks.
    Button* MakeButton(const std::string& name, Transform* parent, Vector2 position, Vector2 size, int* clicks) {
        RectTransform* rt = Widget(name, parent, position, size);
        rt->gameObject().AddComponent<Image>();
        auto* b = rt->gameObject().AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    std::vector<std::string> log;
};

TEST_F(EventSystemTest, TopMostWidgetTakesThePointer) {
    int under = 0, over = 0;
    Button* a = MakeButton("Under", nullptr, {}, {200, 200}, &under);
    Button* b = MakeButton("Over", nullptr, {50, 0}, {100, 100}, &over);
    const Vector2 shared = ScreenPointOf(*b->GetComponent<RectTransform>()) - Vector2{40, 0};
    EXPECT_EQ(engine.Get<EventSystem>().Raycast(shared), &b->gameObject()); // the later sibling draws on top
    Tap(shared);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    // Reordered, the other one covers it.
    b->transform().SetAsFirstSibling();
    Tap(shared);
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 1);
    (void)a;
}

TEST_F(EventSystemTest, CanvasOrderBeatsHierarchyOrder) {
    int low = 0, high = 0;
    Canvas* top = MakeCanvas("Top", 5);
    MakeButton("High", &top->transform(), {}, {100, 100}, &high);
    MakeButton("Low", nullptr, {}, {100, 100}, &low); // later in the scene, but a lower canvas
    Tap(Vector2{667, 375});
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
    top->sortingOrder = -1;
    Tap(Vector2{667, 375});
    EXPECT_EQ(low, 1);

    // Camera canvases draw beneath overlays whatever their order; an inactive camera's draws nothing.
    GameObject* camGo = engine.CreateGameObject("UICamera");
    auto* cam = camGo->AddComponent<Camera>();
    top->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    top->worldCamera = cam;
    top->sortingOrder = 100;
    Tap(Vector2{667, 375});
    EXPECT_EQ(low, 2);
    camGo->SetActive(false);
    EXPECT_FALSE(top->isDrawing());
}

// A camera canvas is drawn right after its camera, so the pointer meets canvases in the cameras'
// drawing order first (by depth, equal depths in scene order) and by sortingOrder only within one.
TEST_F(EventSystemTest, CameraCanvasesAreHitInTheOrderTheirCamerasDraw) {
    auto* first = engine.CreateGameObject("FirstCamera")->AddComponent<Camera>();
    auto* second = engine.CreateGameObject("SecondCamera")->AddComponent<Camera>();
    int early = 0, late = 0;
    Canvas* earlyCanvas = MakeCanvas("Early", 100);
    MakeButton("EarlyButton", &earlyCanvas->transform(), {}, {100, 100}, &early);
    Canvas* lateCanvas = MakeCanvas("Late", 0);
    MakeButton("LateButton", &lateCanvas->transform(), {}, {100, 100}, &late);
    for (auto [canvas, camera] : {std::pair{earlyCanvas, first}, std::pair{lateCanvas, second}}) {
        canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = camera;
    }
    ASSERT_EQ(Camera::allCameras(), (std::vector<Camera*>{first, second}));
    const Vector2 c{667, 375};
    Tap(c);
    EXPECT_EQ(late, 1) << "the second camera draws last, whatever the first one's canvas order";
    first->depth = 2;
    Tap(c);
    EXPECT_EQ(early, 1);
    // On one camera the canvas order decides.
    lateCanvas->worldCamera = first;
    Tap(c);
    EXPECT_EQ(early, 2);
    // The front ends draw in the same order.
    const auto layers = Canvas::CollectDrawLayers(engine);
    auto place = [&](const Canvas* c) {
        return std::find_if(layers.begin(), layers.end(), [c](const auto& l) { return l.canvas == c; }) -
               layers.begin();
    };
    EXPECT_GT(place(earlyCanvas), place(lateCanvas));
}

TEST_F(EventSystemTest, NestedCanvasesSortOnTheirOwnOnlyWhenAsked) {
    int popup = 0, middle = 0;
    RectTransform* holder = Widget("Holder", nullptr);
    auto* nested = holder->gameObject().AddComponent<Canvas>();
    MakeButton("Popup", &holder->transform(), {}, {100, 100}, &popup);
    Canvas* other = MakeCanvas("Middle", 5);
    MakeButton("Middle", &other->transform(), {}, {100, 100}, &middle);
    const Vector2 c{667, 375};
    Tap(c);
    EXPECT_EQ(middle, 1); // the nested canvas draws with its root, at order 0
    nested->overrideSorting = true;
    nested->sortingOrder = 10;
    Tap(c);
    EXPECT_EQ(popup, 1);
    nested->SetEnabled(false); // hides its widgets
    Tap(c);
    EXPECT_EQ(middle, 2);
    EXPECT_EQ(popup, 1);
}

TEST_F(EventSystemTest, CoveredOrDisabledButtonsDoNothing) {
    int button = 0;
    Button* b = MakeButton("Button", nullptr, {}, {100, 100}, &button);
    const Vector2 centre = ScreenPointOf(*b->GetComponent<RectTransform>());
    struct Case {
        const char* what;
        std::function<void()> setUp, tearDown;
        int expectedClicks;
    };
    RectTransform* cover = nullptr;
    CanvasGroup* group = nullptr;
    const std::vector<Case> cases = {
        {"plain", [] {}, [] {}, 1},
        {"not interactable", [&] { b->interactable = false; }, [&] { b->interactable = true; }, 0},
        {"covered by an image",
         [&] {
             cover = Widget("Cover", nullptr, {}, {300, 300});
             cover->gameObject().AddComponent<Image>();
         },
         [&] { cover->gameObject().SetActive(false); }, 0},
        {"covered by an image that lets pointers through",
         [&] {
             cover->gameObject().SetActive(true);
             cover->GetComponent<Image>()->raycastTarget = false;
         },
         [&] { cover->gameObject().SetActive(false); }, 1},
        {"under a group that is not interactable",
         [&] {
             group = canvas->gameObject().AddComponent<CanvasGroup>();
             group->interactable = false;
         },
         [&] { group->interactable = true; }, 0},
        {"under a group that lets pointers through", [&] { group->blocksRaycasts = false; },
         [&] { group->blocksRaycasts = true; }, 0},
        {"its object inactive", [&] { b->gameObject().SetActive(false); }, [&] { b->gameObject().SetActive(true); }, 0},
        {"component disabled", [&] { b->SetEnabled(false); }, [&] { b->SetEnabled(true); }, 0},
        {"again plain", [] {}, [] {}, 1},
    };
    for (const Case& c : cases) {
        button = 0;
        c.setUp();
        Tap(centre);
        EXPECT_EQ(button, c.expectedClicks) << c.what;
        c.tearDown();
    }
}

TEST_F(EventSystemTest, ClickNeedsTheUpOverThePressedObject) {
    auto* clicker = Widget("Clicker", nullptr, {}, {200, 200})->gameObject().AddComponent<ClickOnly>();
    clicker->gameObject().AddComponent<Image>();
    const Vector2 c{667, 375};
    Drag(c, c + Vector2{60, 0}); // moved within it, nothing takes drags: still a click
    EXPECT_EQ(clicker->clicks, 1);
    Drag(c, c + Vector2{300, 0}); // released outside
    EXPECT_EQ(clicker->clicks, 1);
    // A press with a second finger while the first is down is its own gesture.
    input().QueuePointerDown(0, c);
    input().QueuePointerDown(1, c + Vector2{500, 0});
    Step();
    input().QueuePointerUp(1, c + Vector2{500, 0});
    input().QueuePointerUp(0, c);
    Step();
    EXPECT_EQ(clicker->clicks, 2);
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdAndTakesThePressFromAChild) {
    RectTransform* pad = Widget("Pad", nullptr, {}, {400, 400});
    pad->gameObject().AddComponent<Image>();
    pad->gameObject().AddComponent<Recorder>()->log = &log;
    int knobClicks = 0;
    Button* knob = MakeButton("Knob", &pad->transform(), {}, {100, 100}, &knobClicks);
    const Vector2 c{667, 375};

    // A small move stays a click on the button; the pad hears nothing of the press.
    Drag(c, c + Vector2{3, 0}, 1);
    EXPECT_EQ(knobClicks, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Pad.enter", "Pad.exit"}));
    log.clear();

    // Past the threshold the pad drags and the button is let go without a click.
    Drag(c, c + Vector2{40, 0}, 4);
    EXPECT_EQ(knobClicks, 1);
    EXPECT_FALSE(knob->isPointerDown());
    EXPECT_EQ(log, (std::vector<std::string>{"Pad.enter", "Pad.begin", "Pad.drag 10", "Pad.drag 10", "Pad.drag 10",
                                             "Pad.drag 10", "Pad.end", "Pad.exit"}));
}

TEST_F(EventSystemTest, APressGoesToTheNearestDownHandler) {
    // Nothing under the pointer handles the down but the parent: the parent takes the press, and
    // the child's click handler, not being that object, gets no click.
    RectTransform* pad = Widget("Pad", nullptr, {}, {400, 400});
    pad->gameObject().AddComponent<Recorder>()->log = &log;
    RectTransform* child = Widget("Child", &pad->transform(), {}, {100, 100});
    child->gameObject().AddComponent<Image>();
    auto* clicks = child->gameObject().AddComponent<ClickOnly>();
    Tap(Vector2{667, 375});
    EXPECT_EQ(clicks->clicks, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"Pad.enter", "Pad.down", "Pad.up", "Pad.exit"}));
}

TEST_F(EventSystemTest, DownUpAndClickGoUpTheParents) {
    RectTransform* button = Widget("Button", nullptr, {}, {200, 100});
    auto* rec = button->gameObject().AddComponent<Recorder>();
    rec->log = &log;
    RectTransform* label = Widget("Label", &button->transform(), {}, {100, 50});
    label->gameObject().AddComponent<Image>(); // the widget hit is the child
    Tap(Vector2{667, 375});
    EXPECT_EQ(log,
              (std::vector<std::string>{"Button.enter", "Button.down", "Button.up", "Button.click", "Button.exit"}));
}

TEST_F(EventSystemTest, MouseHoverEntersAndExits) {
    RectTransform* a = Widget("A", nullptr, {-200, 0}, {100, 100});
    a->gameObject().AddComponent<Image>();
    a->gameObject().AddComponent<Recorder>()->log = &log;
    RectTransform* b = Widget("B", nullptr, {200, 0}, {100, 100});
    b->gameObject().AddComponent<Image>();
    b->gameObject().AddComponent<Recorder>()->log = &log;
    input().QueuePointerMove(Input::kMousePointerId, ScreenPointOf(*a));
    Step();
    input().QueuePointerMove(Input::kMousePointerId, ScreenPointOf(*b));
    Step();
    input().QueuePointerMove(Input::kMousePointerId, {5, 5});
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"A.enter", "A.exit", "B.enter", "B.exit"}));
}

TEST_F(EventSystemTest, DrawnWidgets) {
    RectTransform* rt = Widget("Icon", nullptr);
    auto* img = rt->gameObject().AddComponent<Image>();
    GameObject& go = rt->gameObject();
    EXPECT_TRUE(IsDrawn(go));
    img->color.a = 0;
    EXPECT_FALSE(IsDrawn(go));
    img->color.a = 1;
    img->SetEnabled(false);
    EXPECT_FALSE(IsDrawn(go));
    img->SetEnabled(true);
    auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
    group->alpha = 0;
    EXPECT_FALSE(IsDrawn(go));
    group->alpha = 0.5f;
    EXPECT_TRUE(IsDrawn(go));
    canvas->SetEnabled(false);
    EXPECT_FALSE(IsDrawn(go));
    canvas->SetEnabled(true);
    go.SetActive(false);
    EXPECT_FALSE(IsDrawn(go));
    GameObject* loose = engine.CreateGameObject("NotOnACanvas");
    loose->AddComponent<RectTransform>();
    loose->AddComponent<Image>();
    EXPECT_FALSE(IsDrawn(*loose));
    // A container without a graphic is drawn when its canvas is.
    EXPECT_TRUE(IsDrawn(Widget("Group", nullptr)->gameObject()));
}

} // namespace
