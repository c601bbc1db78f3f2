#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UIFixture.h"

using namespace platform;
using ui_testing::UIFixture;

namespace {

class ToggleTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        RectTransform* row = Widget("Row", nullptr, {}, {600, 100});
        group = row->gameObject().AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            RectTransform* rt = Widget("T" + std::to_string(i), &row->transform(),
                                       {-200.0f + 200.0f * static_cast<float>(i), 0}, {100, 100});
            rt->gameObject().AddComponent<Image>();
            RectTransform* mark = Widget("Mark", &rt->transform(), {}, {50, 50});
            auto* t = rt->gameObject().AddComponent<Toggle>();
            t->graphic = mark->gameObject().AddComponent<Image>();
            t->SetIsOnWithoutNotify(false);
            t->SetGroup(group);
            t->onValueChanged.AddListener(
                [this, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
            toggles.push_back(t);
        }
    }
    void Click(int i) { Tap(*toggles[static_cast<size_t>(i)]->GetComponent<RectTransform>()); }
    std::vector<bool> States() const {
        std::vector<bool> s;
        for (Toggle* t : toggles) s.push_back(t->isOn());
        return s;
    }

    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
};

TEST_F(ToggleTest, GroupKeepsOneOnAndReportsEachChange) {
    Step(); // the group's first frame turns the first toggle on
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(changes, (std::vector<std::string>{"0+"}));
    changes.clear();
    Click(2);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "2+"}));
    EXPECT_EQ(toggles[2]->graphic->rendererAlpha, 1);
    EXPECT_EQ(toggles[0]->graphic->rendererAlpha, 0);
    changes.clear();
    // Clicking the one that is on keeps it on, and it says so again.
    Click(2);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(changes, (std::vector<std::string>{"2+"}));
    changes.clear();
    // Code switching the last one off is refused in the same way.
    toggles[2]->SetIsOn(false);
    EXPECT_TRUE(toggles[2]->isOn());
    toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(changes, (std::vector<std::string>{"2+"}));
}

TEST_F(ToggleTest, SwitchOffAllowedAndInactiveTogglesLeaveTheGroup) {
    group->allowSwitchOff = true;
    Step();
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    Click(1);
    Click(1);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    toggles[0]->SetIsOn(true);
    toggles[0]->gameObject().SetActive(false); // no longer counts
    toggles[1]->SetIsOn(true);
    EXPECT_EQ(States(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(group->toggles().size(), 2u);
    toggles[1]->interactable = false;
    Click(1);
    EXPECT_TRUE(toggles[1]->isOn());
    group->SetAllTogglesOff();
    EXPECT_FALSE(group->AnyTogglesOn());
}

using SliderTest = UIFixture;

TEST_F(SliderTest, ValuesClampRoundAndFollowThePointer) {
    // A 400-wide track from screen x 467 to 867, with a fill and a 20-wide handle.
    RectTransform* rt = Widget("Slider", nullptr, {}, {400, 40});
    rt->gameObject().AddComponent<Image>();
    RectTransform* fillArea = Widget("Fill Area", &rt->transform(), {}, {400, 40});
    RectTransform* fill = Widget("Fill", &fillArea->transform(), {}, {0, 0});
    RectTransform* handleArea = Widget("Handle Area", &rt->transform(), {}, {400, 40});
    RectTransform* handle = Widget("Handle", &handleArea->transform(), {}, {20, 40});
    handle->gameObject().AddComponent<Image>();
    auto* slider = rt->gameObject().AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    slider->SetMinValue(10);
    slider->SetMaxValue(20);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    slider->SetValue(25);
    EXPECT_FLOAT_EQ(slider->value(), 20);
    slider->SetValue(12.5f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
    EXPECT_NEAR(fill->rect().width, 100, 1e-3);
    EXPECT_NEAR(ScreenPointOf(*handle).x, 467 + 100, 1e-3);
    slider->SetWholeNumbers(true);
    EXPECT_FLOAT_EQ(slider->value(), 13); // 12.5 rounds to 13 (12.5f rounds half away from zero)
    slider->SetWholeNumbers(false);

    heard.clear();
    // A press on the track sets the value there; a drag keeps setting it.
    Tap(Vector2{467 + 300, 375});
    EXPECT_NEAR(slider->value(), 17.5f, 1e-4);
    Drag(Vector2{467 + 300, 375}, Vector2{467 + 360, 375}, 3);
    EXPECT_NEAR(slider->value(), 19, 1e-4);
    Drag(Vector2{867, 375}, Vector2{2000, 375}, 2);
    EXPECT_FLOAT_EQ(slider->value(), 20);
    ASSERT_FALSE(heard.empty());
    EXPECT_FLOAT_EQ(heard.back(), 20);

    // A press on the handle off its centre does not make it jump.
    slider->SetValue(15);
    const Vector2 grip = ScreenPointOf(*handle) + Vector2{6, 0};
    input().QueuePointerDown(0, grip);
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 15);
    input().QueuePointerMove(0, grip + Vector2{40, 0});
    Step();
    input().QueuePointerUp(0, grip + Vector2{40, 0});
    Step();
    EXPECT_NEAR(slider->value(), 16, 1e-4);

    // The point the driver presses for a value gives that value.
    Tap(slider->ScreenPointOfValue(11));
    EXPECT_NEAR(slider->value(), 11, 1e-4);
    slider->SetDirection(Slider::Direction::RightToLeft);
    Tap(slider->ScreenPointOfValue(14));
    EXPECT_NEAR(slider->value(), 14, 1e-4);
    EXPECT_NEAR(ScreenPointOf(*handle).x, 867 - 160, 1e-3);
    slider->interactable = false;
    Tap(slider->ScreenPointOfValue(18));
    EXPECT_NEAR(slider->value(), 14, 1e-4);
}

class InputFieldTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        RectTransform* rt = Widget("Name", nullptr, {0, 100}, {300, 60});
        rt->gameObject().AddComponent<Image>();
        RectTransform* label = Widget("Text", &rt->transform(), {}, {280, 50});
        field = rt->gameObject().AddComponent<InputField>();
        field->textComponent = label->gameObject().AddComponent<Text>();
        RectTransform* hint = Widget("Placeholder", &rt->transform(), {}, {280, 50});
        field->placeholder = hint->gameObject().AddComponent<Text>();
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
        RectTransform* other = Widget("Elsewhere", nullptr, {0, -200}, {100, 100});
        other->gameObject().AddComponent<Image>();
        elsewhere = other;
    }
    void Type(const std::string& text) {
        input().QueueText(text);
        Step();
    }
    void Key(const std::string& key) {
        input().QueueKeyDown(key);
        Step();
        input().QueueKeyUp(key);
        Step();
    }

    InputField* field = nullptr;
    RectTransform* elsewhere = nullptr;
    std::vector<std::string> changes, ended;
};

TEST_F(InputFieldTest, TypingReplacesTheSelectionWithinTheLimit) {
    field->SetCharacterLimit(5);
    field->SetTextWithoutNotify("old");
    EXPECT_TRUE(field->placeholder->enabled() == false);
    Tap(*field->GetComponent<RectTransform>());
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(engine.Get<EventSystem>().currentSelectedGameObject(), &field->gameObject());
    Type("abcdefg"); // all selected on focus: replaced; the limit keeps five
    EXPECT_EQ(field->text(), "abcde");
    EXPECT_EQ(field->textComponent->text, "abcde");
    EXPECT_EQ(changes, (std::vector<std::string>{"abcde"}));
    Key("backspace");
    Key("left");
    Type("名字"); // characters, not bytes, count
    EXPECT_EQ(field->text(), "abc名d");
    EXPECT_EQ(field->caretPosition(), 4);
    Key("return");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"abc名d"}));
    Type("zzz"); // not focused: ignored
    EXPECT_EQ(field->text(), "abc名d");
}

TEST_F(InputFieldTest, EditEndsWhenTheFocusMovesAndEscapeGoesBack) {
    Tap(*field->GetComponent<RectTransform>());
    Type("Sniper");
    Tap(*elsewhere);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Sniper"}));
    Tap(*field->GetComponent<RectTransform>());
    Type("Other");
    Key("escape");
    EXPECT_EQ(field->text(), "Sniper");
    EXPECT_EQ(ended.back(), "Sniper");
    field->SetText("");
    EXPECT_TRUE(field->placeholder->enabled());
}

TEST_F(InputFieldTest, TextSetInCodeObeysTheLimitAndOneLine) {
    field->SetCharacterLimit(4);
    field->SetText("abcdef");
    EXPECT_EQ(field->text(), "abcd");
    field->SetText("a\nb");
    EXPECT_EQ(field->text(), "ab");
    field->SetCharacterLimit(1);
    EXPECT_EQ(field->text(), "a");
    field->contentType = InputField::ContentType::IntegerNumber;
    field->SetCharacterLimit(0);
    field->SetText("");
    Tap(*field->GetComponent<RectTransform>());
    Type("-12a3-");
    EXPECT_EQ(field->text(), "-123");
    field->interactable = false;
    field->DeactivateInputField();
    Tap(*field->GetComponent<RectTransform>());
    EXPECT_FALSE(field->isFocused());
}

} // namespace

namespace {

using ButtonTintTest = UIFixture;

TEST_F(ButtonTintTest, TheTargetGraphicShowsTheButtonsState) {
    RectTransform* rt = Widget("Button", nullptr, {}, {200, 100});
    auto* img = rt->gameObject().AddComponent<Image>();
    auto* button = rt->gameObject().AddComponent<Button>();
    EXPECT_EQ(button->targetGraphic.get(), img);
    EXPECT_EQ(img->tint, button->colors.normalColor);
    input().QueuePointerDown(0, ScreenPointOf(*rt));
    Step();
    EXPECT_EQ(img->tint, button->colors.pressedColor);
    input().QueuePointerUp(0, ScreenPointOf(*rt));
    Step();
    EXPECT_EQ(img->tint, button->colors.selectedColor); // the last pressed control stays selected
    button->interactable = false;
    Step();
    EXPECT_EQ(img->tint, button->colors.disabledColor);
    EXPECT_FLOAT_EQ(img->rendererColor().a, 0.5f);
    button->transition = Selectable::Transition::None;
    Step();
    EXPECT_EQ(img->tint, Color::white());
}

} // namespace
