// Actions and the inputs that trigger them: binding, clashes, the text form a store keeps, and
// reading them off a frame's input.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputBindings.h"
#include "support/LogCatcher.h"
#include "support/TestEngine.h"

using namespace platform;
using Outcome = InputBindings::BindResult::Outcome;
using Inputs = std::vector<std::string>;

namespace {

InputBindings::Table Defaults() {
    return {{"Fire", {"mouse 0", "pad righttrigger"}},
            {"Scope", {"mouse 1", "pad lefttrigger"}},
            {"Next", {"wheel up"}},
            {"Forward", {"w", "up"}},
            {"Pause", {"escape", "pad start"}},
            {"Spare", {}}};
}

TEST(InputBindingsTest, StartsAtTheDefaultsInTheirOrder) {
    const InputBindings b(Defaults());
    ASSERT_EQ(b.actions().size(), 6u);
    EXPECT_EQ(b.actions()[0].name, "Fire");
    EXPECT_EQ(b.actions()[5].name, "Spare");
    EXPECT_EQ(b.InputsOf("Forward"), (Inputs{"w", "up"}));
    EXPECT_EQ(b.InputsOf("Spare"), Inputs{});
    EXPECT_EQ(b.InputsOf("Jump"), Inputs{});
    EXPECT_EQ(b.ActionOf("pad start"), "Pause");
    EXPECT_EQ(b.ActionOf("q"), "");
}

TEST(InputBindingsTest, DefaultsThatClashOrMisnameAreTheGamesMistake) {
    const std::vector<std::pair<InputBindings::Table, std::string>> cases = {
        {{{"Fire", {"mouse 0"}}, {"Scope", {"mouse 0"}}}, "both Fire and Scope"},
        {{{"Fire", {"f", "f"}}}, "Fire twice"},
        {{{"Fire", {}}, {"Fire", {}}}, "named twice"},
        {{{"Fire", {"F"}}}, "\"F\""},
        {{{"Fire", {"a,b"}}}, "\"a,b\""},
        {{{"Fi=re", {}}}, "Fi=re"},
    };
    for (const auto& [table, named] : cases) {
        try {
            InputBindings b(table);
            ADD_FAILURE() << "accepted: " << named;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
        }
    }
}

TEST(InputBindingsTest, BindAddsAnInputAndRefusesOneAnotherActionHolds) {
    InputBindings b(Defaults());
    auto r = b.Bind("Fire", "f");
    EXPECT_EQ(r.outcome, Outcome::Bound);
    EXPECT_EQ(b.InputsOf("Fire"), (Inputs{"mouse 0", "pad righttrigger", "f"}));
    EXPECT_EQ(b.ActionOf("f"), "Fire");

    r = b.Bind("Fire", "f");
    EXPECT_EQ(r.outcome, Outcome::AlreadyBound);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(b.InputsOf("Fire").size(), 3u);

    r = b.Bind("Spare", "mouse 1");
    EXPECT_EQ(r.outcome, Outcome::Clash);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.holder, "Scope");
    EXPECT_EQ(b.InputsOf("Spare"), Inputs{});
    EXPECT_EQ(b.ActionOf("mouse 1"), "Scope");

    EXPECT_EQ(b.Bind("Jump", "j").outcome, Outcome::UnknownAction);
    for (const char* bad : {"", " w", "a=b", "x,y", "W"})
        EXPECT_EQ(b.Bind("Spare", bad).outcome, Outcome::BadInput) << bad;
    EXPECT_EQ(b.InputsOf("Spare"), Inputs{});
}

TEST(InputBindingsTest, RebindReplacesTheInputsOfTheSameKindOnly) {
    struct Case {
        const char* action;
        const char* input;
        Outcome outcome;
        Inputs after;
    };
    const Case cases[] = {
        // A key takes the place of the keyboard and mouse inputs; the pad's stay where they were.
        {"Fire", "f", Outcome::Bound, {"f", "pad righttrigger"}},
        {"Forward", "i", Outcome::Bound, {"i"}},
        {"Forward", "up", Outcome::Bound, {"up"}}, // one of its own: the other goes
        {"Scope", "pad a", Outcome::Bound, {"mouse 1", "pad a"}},
        {"Spare", "pad b", Outcome::Bound, {"pad b"}},
        {"Spare", "escape", Outcome::Clash, {}},
        {"Pause", "escape", Outcome::AlreadyBound, {"escape", "pad start"}}, // its only key: no change
    };
    for (const Case& c : cases) {
        InputBindings b(Defaults());
        const auto r = b.Rebind(c.action, c.input);
        EXPECT_EQ(r.outcome, c.outcome) << c.action << " " << c.input;
        EXPECT_EQ(b.InputsOf(c.action), c.after) << c.action << " " << c.input;
    }
    InputBindings b(Defaults());
    EXPECT_EQ(b.Rebind("Spare", "w").holder, "Forward");
}

TEST(InputBindingsTest, UnbindAndResetGiveInputsBack) {
    InputBindings b(Defaults());
    EXPECT_TRUE(b.Unbind("Scope", "mouse 1"));
    EXPECT_FALSE(b.Unbind("Scope", "mouse 1"));
    EXPECT_EQ(b.Bind("Fire", "mouse 1").outcome, Outcome::Bound); // free now
    ASSERT_EQ(b.Rebind("Pause", "p").outcome, Outcome::Bound);
    b.Reset();
    for (const auto& a : Defaults()) EXPECT_EQ(b.InputsOf(a.name), a.inputs) << a.name;
    EXPECT_EQ(b.Bind("Fire", "mouse 1").holder, "Scope");
}

TEST(InputBindingsTest, TheTextFormComesBackAsItWent) {
    InputBindings b(Defaults());
    ASSERT_TRUE(b.Rebind("Fire", "left ctrl").ok());
    ASSERT_TRUE(b.Unbind("Next", "wheel up"));
    ASSERT_TRUE(b.Bind("Spare", "wheel up").ok());
    const std::string text = b.ToText();
    EXPECT_EQ(text, "Fire=left ctrl,pad righttrigger\nScope=mouse 1,pad lefttrigger\nNext=\nForward=w,up\n"
                    "Pause=escape,pad start\nSpare=wheel up\n");

    InputBindings read(Defaults());
    testing_support::LogCatcher log;
    EXPECT_TRUE(read.FromText(text));
    EXPECT_EQ(log.errors().size(), 0u);
    EXPECT_EQ(read.ToText(), text);
    EXPECT_EQ(read.ActionOf("wheel up"), "Spare");
}

TEST(InputBindingsTest, ActionsTheTextLeavesOutKeepTheDefaultsNobodyTook) {
    InputBindings b(Defaults());
    // Written before "Pause" and "Spare" existed, with "escape" given to Fire.
    EXPECT_TRUE(b.FromText("Spare=\r\n\n  Fire = escape , mouse 0\nScope=mouse 1\nNext=wheel up\nForward=w\n"));
    EXPECT_EQ(b.InputsOf("Fire"), (Inputs{"escape", "mouse 0"}));
    EXPECT_EQ(b.InputsOf("Pause"), (Inputs{"pad start"}));
    EXPECT_EQ(b.actions()[0].name, "Fire"); // the game's order, not the text's
}

TEST(InputBindingsTest, BadStoredTextFallsBackToTheDefaultsAndSaysWhatWasWrong) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Fire=mouse 0\nnonsense\n", "line 2 \"nonsense\" has no '='"},
        {"Jump=space\n", "no action of the game: \"Jump\""},
        {"Fire=f\nFire=g\n", "names Fire a second time"},
        {"Fire=f,,g\n", "the input \"\""},
        {"Fire=F\n", "the input \"F\""},
        {"Fire=f\nScope=f\n", "\"f\" is given to both Fire and Scope"},
        {"Fire=g,g\n", "\"g\" is given to Fire twice"},
    };
    for (const auto& [text, named] : cases) {
        InputBindings b(Defaults());
        ASSERT_TRUE(b.Rebind("Fire", "q").ok());
        testing_support::LogCatcher log;
        EXPECT_FALSE(b.FromText(text)) << text;
        EXPECT_EQ(b.ToText(), InputBindings(Defaults()).ToText()) << text;
        ASSERT_EQ(log.errors().size(), 1u) << text;
        EXPECT_TRUE(log.HasError("input bindings", named, "using the defaults")) << log.ErrorText();
    }
}

TEST(InputBindingsTest, HeldAndPressedReadAnyInputOfTheAction) {
    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
    Input& input = engine.Get<Input>();
    InputBindings b(Defaults());
    auto step = [&] { testing_support::StepFrames(engine, 1); };

    input.QueueKeyDown("up");
    step();
    EXPECT_TRUE(b.Pressed(input, "Forward"));
    EXPECT_TRUE(b.Held(input, "Forward"));
    EXPECT_FALSE(b.Held(input, "Fire"));
    input.QueueKeyDown("w");
    step();
    EXPECT_TRUE(b.Pressed(input, "Forward")); // the second key of the action went down
    step();
    EXPECT_FALSE(b.Pressed(input, "Forward"));
    EXPECT_TRUE(b.Held(input, "Forward"));
    input.QueueKeyUp("up");
    input.QueueKeyUp("w");
    step();
    EXPECT_FALSE(b.Held(input, "Forward"));

    // A wheel notch goes down and up within one frame: pressed once, then gone.
    input.QueueKeyDown("wheel up");
    input.QueueKeyUp("wheel up");
    step();
    EXPECT_TRUE(b.Pressed(input, "Next"));
    step();
    EXPECT_FALSE(b.Held(input, "Next"));

    // The left button is the mouse pointer's.
    input.QueuePointerDown(Input::kMousePointerId, {10, 10});
    step();
    EXPECT_TRUE(b.Pressed(input, "Fire"));
    // A rebound action answers to its new input only.
    ASSERT_TRUE(b.Rebind("Forward", "i").ok());
    input.QueueKeyDown("w");
    step();
    EXPECT_FALSE(b.Held(input, "Forward"));
    EXPECT_FALSE(b.Held(input, "Jump"));
}

} // namespace
