#include "platform/object/DataError.h"
#include "platform/render/Camera.h"
#include "platform/resources/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UIFixture.h"

using namespace platform;
using nlohmann::json;
using ui_testing::UIFixture;

namespace {

json RectComp(json extra = json::object()) {
    json c = {{"type", "RectTransform"}, {"sizeDelta", {200, 80}}};
    c.update(extra);
    return c;
}

using WidgetDataTest = UIFixture;

TEST_F(WidgetDataTest, AWindowBuiltFromData) {
    const auto png = Texture(8, 8).EncodePng();
    data.Write("UI/Frame.png", std::string(png.begin(), png.end()));
    data.Write("RenderTexture/Weapon.rendertexture", R"({"width": 128, "height": 64})");
    const json window = {
        {"name", "Window"},
        {"components",
         {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
          {{"type", "Canvas"}, {"renderMode", "ScreenSpaceCamera"}, {"worldCamera", "UICamera"}, {"sortingOrder", 3}},
          {{"type", "CanvasScaler"}, {"matchWidthOrHeight", 1}},
          {{"type", "CanvasGroup"}, {"alpha", 0.5}}}},
        {"children",
         {{{"name", "UICamera"}, {"components", {{{"type", "Camera"}}}}},
          {{"name", "Button_Close"},
           {"components",
            {RectComp({{"anchoredPosition", {10, 20}}}),
             {{"type", "Image"}, {"sprite", "UI/Frame"}, {"imageType", "Sliced"}, {"color", "#FF000080"}},
             {{"type", "Button"}, {"interactable", false}, {"pressedColor", {0.5, 0.5, 0.5, 1}}}}}},
          {{"name", "Text_Title"},
           {"components",
            {RectComp(),
             {{"type", "Text"},
              {"text", "<b>Shop</b>"},
              {"fontSize", 30},
              {"alignment", "MiddleCenter"},
              {"horizontalFit", "PreferredSize"}},
             {{"type", "Outline"}, {"effectDistance", {2, -2}}, {"effectColor", {0, 0, 0, 1}}}}}},
          {{"name", "Grid"},
           {"components",
            {RectComp(),
             {{"type", "ToggleGroup"}, {"allowSwitchOff", true}},
             {{"type", "GridLayoutGroup"},
              {"cellSize", {50, 50}},
              {"constraint", "FixedColumnCount"},
              {"constraintCount", 4},
              {"padding", {1, 2, 3, 4}},
              {"childAlignment", "MiddleCenter"}}}},
           {"children",
            {{{"name", "Toggle1"},
              {"components",
               {RectComp(),
                {{"type", "Image"}},
                {{"type", "Toggle"}, {"isOn", false}, {"group", "Grid"}, {"graphic", "Grid/Toggle1/Mark"}}}},
              {"children", {{{"name", "Mark"}, {"components", {RectComp(), {{"type", "Image"}}}}}}}}}}},
          {{"name", "Slider"},
           {"components",
            {RectComp(),
             {{"type", "Slider"},
              {"minValue", 0.01},
              {"maxValue", 1},
              {"value", 0.2},
              {"direction", "BottomToTop"},
              {"handleRect", "Slider/Handle"}}}},
           {"children", {{{"name", "Handle"}, {"components", {RectComp()}}}}}},
          {{"name", "InputField_Name"},
           {"components",
            {RectComp(),
             {{"type", "InputField"},
              {"text", "Player"},
              {"characterLimit", 12},
              {"textComponent", "InputField_Name/Text"}}}},
           {"children", {{{"name", "Text"}, {"components", {RectComp(), {{"type", "Text"}}}}}}}},
          {{"name", "RawImage_Weapon"},
           {"components",
            {RectComp(), {{"type", "RawImage"}, {"texture", "RenderTexture/Weapon"}, {"uvRect", {0, 0, 1, 0.5}}}}}}}}};
    GameObject* go = engine.InstantiateOrThrow(*Template::FromJson(window, "UI/Window", "UI/Window.json"));
    ASSERT_TRUE(go);
    auto* c = go->GetComponent<Canvas>();
    EXPECT_EQ(c->renderMode, Canvas::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(c->worldCamera.get(), go->transform().Find("UICamera")->gameObject().GetComponent<Camera>());
    EXPECT_EQ(c->sortingOrder, 3);
    auto find = [&](const char* path) -> GameObject& { return go->transform().Find(path)->gameObject(); };
    auto* close = find("Button_Close").GetComponent<Button>();
    EXPECT_FALSE(close->IsInteractable());
    EXPECT_FLOAT_EQ(close->colors.pressedColor.r, 0.5f);
    EXPECT_EQ(close->targetGraphic.get(), find("Button_Close").GetComponent<Image>());
    EXPECT_NEAR(find("Button_Close").GetComponent<Image>()->color.a, 128.0f / 255, 1e-6);
    ASSERT_TRUE(find("Button_Close").GetComponent<Image>()->sprite);
    EXPECT_EQ(find("Button_Close").GetComponent<Image>()->type, Image::Type::Sliced);
    EXPECT_EQ(find("Button_Close").GetComponent<RectTransform>()->anchoredPosition(), Vector2(10, 20));
    auto* title = find("Text_Title").GetComponent<Text>();
    EXPECT_EQ(title->fontSize, 30);
    EXPECT_EQ(title->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(find("Text_Title").GetComponent<Outline>()->effectDistance, Vector2(2, -2));
    auto* toggle = find("Grid/Toggle1").GetComponent<Toggle>();
    EXPECT_EQ(toggle->group(), find("Grid").GetComponent<ToggleGroup>());
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(find("Grid").GetComponent<GridLayoutGroup>()->padding.bottom, 4);
    auto* slider = find("Slider").GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 0.2f);
    EXPECT_EQ(slider->direction(), Slider::Direction::BottomToTop);
    auto* field = find("InputField_Name").GetComponent<InputField>();
    EXPECT_EQ(field->text(), "Player");
    EXPECT_EQ(field->textComponent->text, "Player");
    auto* raw = find("RawImage_Weapon").GetComponent<RawImage>();
    ASSERT_TRUE(raw->texture);
    EXPECT_EQ(raw->texture->width(), 128);
    Step();
    EXPECT_NEAR(find("Text_Title").GetComponent<RectTransform>()->rect().width, 4 * 0.55f * 30, 1e-3);
}

TEST_F(WidgetDataTest, BadFieldsNameTheComponentAndKey) {
    struct Case {
        json component;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{{"type", "Image"}, {"sprite", "UI/Missing"}}, "Image: field \"sprite\": no resource at \"UI/Missing\""},
        {{{"type", "Image"}, {"fillMethod", "Diagonal"}}, "unknown value \"Diagonal\""},
        {{{"type", "Image"}, {"fillOrigin", 7}}, "\"fillOrigin\": must be from 0 to 3"},
        {{{"type", "Text"}, {"alignment", "Middle"}}, "unknown value \"Middle\""},
        {{{"type", "Text"}, {"fontSize", 0}}, "\"fontSize\": must be above 0"},
        {{{"type", "Text"}, {"txt", "x"}}, "Text: unknown field \"txt\""},
        {{{"type", "Button"}, {"targetGraphic", "Nowhere"}}, "no object at path \"Nowhere\""},
        {{{"type", "Toggle"}, {"group", ""}}, "no component of the needed type"},
        {{{"type", "CanvasScaler"}, {"matchWidthOrHeight", 2}}, "must be from 0 to 1"},
        {{{"type", "GridLayoutGroup"}, {"padding", {1, 2}}}, "expected [left, right, top, bottom]"},
        {{{"type", "InputField"}, {"characterLimit", -1}}, "characterLimit"},
        {{{"type", "RawImage"}, {"texture", "Nope"}}, "no picture or render texture at \"Nope\""},
        {{{"type", "Canvas"}, {"renderMode", "WorldSpace"}}, "unknown value \"WorldSpace\""},
    };
    for (const Case& c : cases) {
        auto tmpl =
            Template::FromJson({{"name", "W"}, {"components", {RectComp(), c.component}}}, "Test/W", "Test/W.json");
        try {
            engine.InstantiateOrThrow(*tmpl);
            ADD_FAILURE() << "no error for " << c.component.dump();
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Test/W.json"), std::string::npos) << e.what();
        }
    }
}

} // namespace
