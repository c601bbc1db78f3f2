#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/host/GameComponents.h"
#include "core/ui/GameUIRoot.h"
#include "core/ui/UIBaseWindow.h"
#include "core/ui/UIMainController.h"
#include "core/ui/UIWindowManager.h"
#include "core/ui/UIWindowPanel.h"
#include "platform/engine/Engine.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Screen.h"
#include "support/BannerAds.h"
#include "support/LogCatcher.h"
#include "support/TestEngine.h"

using namespace game;
using platform::Engine;
using platform::GameObject;

namespace {

std::vector<std::string> g_hooks;

// A window that records its four hooks.
class ProbeWindow : public UIBaseWindow {
public:
    void OnWindowEnable() override { g_hooks.push_back(UITypeName(selfUIType) + ".Enable"); }
    void OnWindwoDisable() override { g_hooks.push_back(UITypeName(selfUIType) + ".Disable"); }
    void OnWindowEnter() override { g_hooks.push_back(UITypeName(selfUIType) + ".Enter"); }
    void OnWindowExit() override { g_hooks.push_back(UITypeName(selfUIType) + ".Exit"); }
};

class WindowStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_hooks.clear();
        UIWindowManager::GetInstance().allWindowDic.clear();
        host::RegisterGameComponents(engine.registry());
        engine.registry().Register<ProbeWindow>("ProbeWindow");
        for (const char* name : {"ShopPlane", "Setting", "LeaderBoard", "SignInPlane", "LuckDrawPlane"}) {
            data.WriteJson(std::string("UIInterface/") + name + ".json",
                           {{"name", name}, {"components", {{{"type", "ProbeWindow"}}}}});
        }
        data.WriteJson("UIInterface/Common/UIWindowPanel.json",
                       {{"name", "Frame"}, {"active", false}, {"components", {{{"type", "UIWindowPanel"}}}}});
        auto layer = [](const char* name) {
            return nlohmann::json{{"name", name}, {"components", {{{"type", "GameUIRoot"}}}}};
        };
        data.WriteJson("Scenes/Menu.json",
                       {{"objects",
                         {layer("UIRootBack"),
                          layer("UIRootFront"),
                          layer("UIRootHelp"),
                          {{"name", "UIRoot"}, {"components", {{{"type", "UIMainController"}}}}}}}});
        ASSERT_TRUE(engine.scenes().LoadSceneNow("Menu"));
        menu = UIMainController::GetInstance();
        ASSERT_NE(menu, nullptr);
    }
    // Where a window is: "front", "back", "help" or "off" (inactive or nowhere).
    std::string Where(UIType type) {
        UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(type);
        GameObject& frame = w->uiWindowPanel->gameObject();
        if (!frame.activeSelf()) return "off";
        const platform::Transform* parent = frame.transform().parent();
        return parent ? parent->gameObject().name().substr(6) : "root"; // "UIRoot" + layer
    }
    std::vector<std::string> TakeHooks() { return std::exchange(g_hooks, {}); }

    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
    UIMainController* menu = nullptr;
};

TEST_F(WindowStackTest, PushingShowsTheWindowBelowOnTheBackLayer) {
    menu->Push(UIType::ShopPlane);
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"ShopPlane.Enable"}));
    menu->Push(UIType::Setting);
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"ShopPlane.Exit", "Setting.Enable"}));
    EXPECT_EQ(Where(UIType::ShopPlane), "Back");
    EXPECT_EQ(Where(UIType::Setting), "Front");
    menu->Pop();
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"Setting.Disable", "ShopPlane.Enter"}));
    EXPECT_EQ(Where(UIType::ShopPlane), "Front");
    EXPECT_EQ(Where(UIType::Setting), "off");
    EXPECT_EQ(menu->windowStack, (std::vector<UIType>{UIType::ShopPlane}));
}

TEST_F(WindowStackTest, StackSequences) {
    struct Case {
        std::vector<std::pair<char, UIType>> steps; // 'u' push, 'o' pop, 't' pop to, 'r' replace, 'c' clear
        std::vector<UIType> stack;
    };
    const UIType A = UIType::ShopPlane, B = UIType::Setting, C = UIType::LeaderBoard;
    const std::vector<Case> cases = {
        {{{'u', A}, {'u', B}, {'u', A}}, {A}}, // pushing a window on the stack pops back to it
        {{{'u', A}, {'o', {}}}, {}},           // popping the last leaves nothing
        {{{'o', {}}, {'o', {}}}, {}},          // an empty stack pops nothing
        {{{'u', A}, {'u', B}, {'u', C}, {'t', A}}, {A}},
        {{{'u', A}, {'t', C}}, {A, C}}, // popping to a window not there pushes it
        {{{'u', A}, {'u', B}, {'r', C}}, {A, C}},
        {{{'r', C}}, {C}}, // replace on an empty stack only pushes
        {{{'u', A}, {'u', B}, {'c', {}}}, {}},
    };
    for (const Case& c : cases) {
        menu->Clear();
        for (auto [op, type] : c.steps) {
            switch (op) {
            case 'u':
                menu->Push(type);
                break;
            case 'o':
                menu->Pop();
                break;
            case 't':
                menu->PopTo(type);
                break;
            case 'r':
                menu->Replace(type);
                break;
            case 'c':
                menu->Clear();
                break;
            }
        }
        EXPECT_EQ(menu->windowStack, c.stack);
        EXPECT_EQ(menu->GetCurrentUIType(), c.stack.empty() ? UIType::UnKnown : c.stack.back());
        EXPECT_EQ(menu->uiRootFrontMain->windowStack.size(), c.stack.empty() ? 0u : 1u);
    }
}

TEST_F(WindowStackTest, PopUpsNeverMoveTheWindowBelow) {
    menu->Push(UIType::ShopPlane);
    TakeHooks();
    menu->HttpPush(UIType::SignInPlane);
    EXPECT_EQ(TakeHooks(), (std::vector<std::string>{"SignInPlane.Enable"}));
    EXPECT_EQ(Where(UIType::ShopPlane), "Front");
    EXPECT_EQ(Where(UIType::SignInPlane), "Help");
    menu->HttpPush(UIType::LuckDrawPlane);
    menu->HttpPush(UIType::SignInPlane); // already there: pops back to it
    EXPECT_EQ(menu->httpWindowStack, (std::vector<UIType>{UIType::SignInPlane}));
    EXPECT_EQ(Where(UIType::LuckDrawPlane), "off");
    menu->HttpPop();
    EXPECT_EQ(menu->GetCurrentHTTPUIType(), UIType::UnKnown);
    menu->HttpPop(); // nothing to pop
}

TEST_F(WindowStackTest, ClearEmptiesThePopUpStackButLeavesAnOpenPopUpShown) {
    menu->HttpPush(UIType::SignInPlane);
    menu->Clear();
    EXPECT_TRUE(menu->httpWindowStack.empty());
    EXPECT_EQ(Where(UIType::SignInPlane), "Help");
    menu->HttpPush(UIType::SignInPlane);
    EXPECT_EQ(menu->httpWindowStack, (std::vector<UIType>{UIType::SignInPlane}));
    EXPECT_EQ(Where(UIType::SignInPlane), "Help");
}

TEST_F(WindowStackTest, ClearHidesBothBannerKinds) {
    auto* ads = engine.CreateGameObject("Ads")->AddComponent<testing_support::BannerAds>();
    menu->Push(UIType::ShopPlane);
    menu->Clear();
    EXPECT_EQ(ads->hidden, 1);
    EXPECT_EQ(ads->rectangleHidden, 1);
    EXPECT_TRUE(menu->windowStack.empty());
    AdCoordinator::instance.reset();
    menu->Clear(); // no coordinator: nothing to ask
    EXPECT_EQ(ads->hidden, 1);
}

TEST_F(WindowStackTest, WindowsAreMadeOnceAndAgainAfterTheirSceneWent) {
    UIBaseWindow* first = UIWindowManager::GetInstance().GetWindow(UIType::Setting);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "Setting");
    EXPECT_EQ(first->uiWindowPanel->gameObject().name(), "SettingPanel");
    EXPECT_EQ(first->GetUIType(), UIType::Setting);
    EXPECT_EQ(UIWindowManager::GetInstance().GetWindow(UIType::Setting), first);
    platform::Ref<UIBaseWindow> ref(first);
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Menu"));
    EXPECT_FALSE(ref);
    UIBaseWindow* again = UIWindowManager::GetInstance().GetWindow(UIType::Setting);
    ASSERT_NE(again, nullptr);
}

TEST_F(WindowStackTest, AWindowTypeWithoutATemplateIsAnErrorNamingIt) {
    testing_support::LogCatcher log;
    EXPECT_EQ(UIWindowManager::GetInstance().GetWindow(UIType::RatePlane), nullptr);
    EXPECT_EQ(UIWindowManager::GetInstance().GetWindow(UIType::UnKnown), nullptr);
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_NE(log.errors()[0].find("RatePlane has no template"), std::string::npos) << log.errors()[0];
    menu->Push(UIType::RatePlane); // harmless
}

} // namespace

namespace {

TEST(UIAdaptationTest, WideScreensMatchHeightAndNarrowOnesWidth) {
    struct Case {
        int w, h;
        float match;
    };
    for (const Case c : {Case{1500, 750, 1}, Case{1024, 768, 0}, Case{1334, 750, 0}}) {
        testing_support::TempFolder data;
        platform::Engine engine(platform::Engine::Options{data.root(), 1});
        host::RegisterGameComponents(engine.registry());
        engine.Get<platform::Screen>().SetSize(c.w, c.h);
        auto tmpl = platform::Template::FromJson(
            {{"name", "Canvas"},
             {"components", {{{"type", "Canvas"}}, {{"type", "CanvasScaler"}}, {{"type", "UIAdaptation"}}}}},
            "Test/Canvas");
        platform::GameObject* go = engine.InstantiateOrThrow(*tmpl);
        engine.Step(1.0f / 60);
        EXPECT_EQ(go->GetComponent<platform::CanvasScaler>()->matchWidthOrHeight, c.match) << c.w << "x" << c.h;
    }
}

} // namespace
