// Walking the buttons with the d-pad and the arrow keys: nothing has the focus until a
// direction is pressed, the focus goes to the nearest button that way that a pointer could
// click, a press key clicks it, and it is dropped when its window closes or a pointer presses.

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFixture.h"

using namespace platform;
using ui_testing::UIFixture;

namespace {

class FocusNavigationTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        for (const auto& [name, at] : std::initializer_list<std::pair<const char*, Vector2>>{
                 {"Play", {0, 0}},
                 {"Up", {0, 200}},
                 {"Down", {0, -200}},
                 {"Left", {-300, 0}},
                 {"Right", {300, 0}},
                 {"Diagonal", {250, 150}}, // nearer to Play than Right is, but off to the side
                 {"Disabled", {0, -100}},  // between Play and Down
                 {"PlayOnly", {-150, 0}},  // between Play and Left
             }) {
            MakeButton(name, nullptr, at);
        }
        Get("Disabled")->interactable = false;
        Get("PlayOnly")->navigation = Selectable::Navigation::None;
        Step();
    }
    Button* MakeButton(const std::string& name, Transform* parent, Vector2 at) {
        RectTransform* rt = Widget(name, parent, at, {80, 60});
        rt->gameObject().AddComponent<Image>();
        auto* b = rt->gameObject().AddComponent<Button>();
        b->onClick.AddListener([this, name] { clicks += name + " "; });
        return b;
    }
    Button* Get(const std::string& name) { return engine.Find(name)->GetComponent<Button>(); }
    void Key(const char* key) {
        input().QueueKeyDown(key);
        Step();
        input().QueueKeyUp(key);
        Step();
    }
    std::string Focused() {
        Selectable* s = navigation().focused();
        return s ? s->gameObject().name() : "";
    }
    FocusNavigation& navigation() { return engine.Get<EventSystem>().navigation(); }

    std::string clicks;
};

TEST_F(FocusNavigationTest, NothingHasTheFocusUntilADirectionIsPressed) {
    Key("pad a");
    Key("return");
    EXPECT_EQ(Focused(), "");
    EXPECT_EQ(clicks, "");
    // The first press lands on the button nearest the middle, whichever way it points.
    Key("pad dpdown");
    EXPECT_EQ(Focused(), "Play");
}

TEST_F(FocusNavigationTest, TheDpadAndTheArrowsMoveToTheNearestButtonThatWay) {
    const struct {
        const char* key;
        const char* focused;
    } steps[] = {
        {"pad dpright", "Play"},                          // from nothing
        {"pad dpright", "Right"},                         // straight ahead beats the nearer Diagonal
        {"pad dpleft", "Play"},   {"pad dpleft", "Left"}, // past the button that is not navigable
        {"left", "Left"},                                 // nothing further: it stays
        {"right", "Play"},        {"down", "Down"},       // past the disabled one
        {"pad dpup", "Play"},     {"pad dpup", "Up"},     {"pad dpright", "Diagonal"}, {"pad dpdown", "Right"},
    };
    for (const auto& s : steps) {
        Key(s.key);
        EXPECT_EQ(Focused(), s.focused) << "after " << s.key;
    }
    EXPECT_EQ(clicks, "");
}

TEST_F(FocusNavigationTest, TheFocusIsShownAndAPressKeyClicksIt) {
    Key("pad dpup");
    Button* play = Get("Play");
    Graphic* image = play->GetComponent<Graphic>();
    EXPECT_TRUE(play->isFocused());
    EXPECT_EQ(play->currentSelectionState(), Selectable::SelectionState::Highlighted);
    EXPECT_EQ(image->tint, play->colors.highlightedColor);
    Transform* frameAt = play->transform().Find("FocusFrame");
    ASSERT_NE(frameAt, nullptr);
    GameObject* frame = &frameAt->gameObject();
    EXPECT_TRUE(IsDrawn(*frame));
    // It is drawn around the button, not over it, and takes no pointers.
    const Rect around = frame->GetComponent<RectTransform>()->screenRect();
    EXPECT_EQ(around, play->GetComponent<RectTransform>()->screenRect());
    EXPECT_EQ(engine.Get<EventSystem>().Raycast(ScreenPointOf(*play->GetComponent<RectTransform>())),
              &play->gameObject());

    Key("pad a");
    Key("return");
    EXPECT_EQ(clicks, "Play Play ");

    Key("pad dpright");
    EXPECT_FALSE(play->isFocused());
    EXPECT_FALSE(frame->activeSelf());
    EXPECT_EQ(image->tint, play->colors.normalColor);
    Key("pad a");
    EXPECT_EQ(clicks, "Play Play Right ");
}

TEST_F(FocusNavigationTest, OnlyTheWindowOnTopIsWalkedAndItsClosingDropsTheFocus) {
    Key("pad dpup");
    ASSERT_EQ(Focused(), "Play");

    // A window over everything, with a close button of its own.
    RectTransform* window = Widget("Window", nullptr, {}, {1334, 750});
    window->gameObject().AddComponent<Image>();
    Button* close = MakeButton("Close", &window->transform(), {0, -250});
    close->onClick.AddListener([window] { window->gameObject().SetActive(false); });
    Step();
    EXPECT_EQ(Focused(), "") << "the button under the window cannot be pressed now";
    Key("pad dpleft");
    EXPECT_EQ(Focused(), "Close");
    Key("pad dpup");
    EXPECT_EQ(Focused(), "Close") << "the buttons under the window are out of reach";
    Key("pad a");
    EXPECT_FALSE(window->gameObject().activeSelf());
    EXPECT_EQ(Focused(), "");
    Key("pad dpleft");
    EXPECT_EQ(Focused(), "Play");
}

TEST_F(FocusNavigationTest, APointerPressTakesOverAndDropsTheFocus) {
    Key("pad dpup");
    ASSERT_EQ(Focused(), "Play");
    Tap(*Get("Up")->GetComponent<RectTransform>());
    EXPECT_EQ(Focused(), "");
    EXPECT_EQ(clicks, "Up ");
    navigation().enabled = false;
    Key("pad dpup");
    EXPECT_EQ(Focused(), "");
}

TEST_F(FocusNavigationTest, ATextInputBeingTypedInKeepsTheArrowsAndReturn) {
    RectTransform* rt = Widget("Name", nullptr, {0, 300}, {300, 60});
    rt->gameObject().AddComponent<Image>();
    RectTransform* textRt = Widget("Text", &rt->transform(), {}, {300, 60});
    auto* text = textRt->gameObject().AddComponent<Text>();
    auto* field = rt->gameObject().AddComponent<InputField>();
    field->textComponent = text;
    Key("pad dpup");
    ASSERT_EQ(Focused(), "Play");
    Tap(*rt); // typing now
    ASSERT_TRUE(field->isFocused());
    Key("pad dpup"); // the pad's d-pad still walks
    EXPECT_EQ(Focused(), "Play");
    Key("right");
    Key("return");
    EXPECT_EQ(Focused(), "Play");
    EXPECT_EQ(clicks, "");
}

} // namespace
