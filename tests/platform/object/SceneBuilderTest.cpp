#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/object/DataError.h"
#include "platform/object/Fields.h"
#include "platform/object/Template.h"
#include "support/LogCatcher.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

// `levels` objects, each the only child of the one before, as JSON text (too deep to build as
// a json value on the stack).
std::string NestedObjects(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name": "N", "children": [)";
    text += R"({"name": "Leaf"})";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

class SceneBuilderTest : public ::testing::Test {
protected:
    // The error instancing template `path` gives, or "" when it builds.
    std::string InstanceError(const std::string& path) {
        try {
            auto tmpl = engine.resources().Load<Template>(path);
            if (!tmpl) return "no template";
            engine.InstantiateOrThrow(*tmpl);
            return "";
        } catch (const DataError& e) {
            return e.what();
        }
    }

    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
};

TEST_F(SceneBuilderTest, ATemplateThatIncludesItselfIsAnErrorNamingIt) {
    data.WriteJson("Game/Top.json", {{"name", "Top"}, {"template", "Game/Top"}});
    data.WriteJson("Game/Child.json", {{"name", "Child"}, {"children", {{{"template", "Game/Child"}}}}});
    data.WriteJson("Game/A.json", {{"name", "A"}, {"children", {{{"template", "Game/B"}}}}});
    data.WriteJson("Game/B.json", {{"name", "B"}, {"children", {{{"template", "Game/A"}}}}});
    const std::vector<std::string> cycles = {"Game/Top", "Game/Child", "Game/A"};
    for (const std::string& path : cycles) {
        const std::string error = InstanceError(path);
        EXPECT_NE(error.find("includes itself"), std::string::npos) << path << ": " << error;
    }
    EXPECT_NE(InstanceError("Game/B").find("template \"Game/B\" includes itself"), std::string::npos);
    EXPECT_EQ(engine.scenes().activeScene().rootCount(), 0u); // nothing half-built is left

    // One template twice side by side is no cycle.
    data.WriteJson("Game/Leaf.json", {{"name", "Leaf"}});
    data.WriteJson("Game/Pair.json",
                   {{"name", "Pair"}, {"children", {{{"template", "Game/Leaf"}}, {{"template", "Game/Leaf"}}}}});
    EXPECT_EQ(InstanceError("Game/Pair"), "");
}

TEST_F(SceneBuilderTest, DataNestedTooDeepIsRefusedNamingTheFile) {
    struct Case {
        int levels;
        bool accepted;
    };
    // Each object level is two JSON levels (the object and its "children" array).
    const std::vector<Case> cases = {{20, true}, {31, true}, {32, false}, {3000, false}, {100000, false}};
    for (const Case& c : cases) {
        const std::string name = "Deep" + std::to_string(c.levels);
        data.Write("Game/" + name + ".json", NestedObjects(c.levels));
        const std::string error = InstanceError("Game/" + name);
        if (c.accepted) {
            EXPECT_EQ(error, "") << c.levels;
        } else {
            EXPECT_NE(error.find("Game/" + name + ".json: nested deeper than 64 levels"), std::string::npos)
                << c.levels << ": " << error;
        }
    }
}

TEST_F(SceneBuilderTest, ObjectsNestedTooDeepThroughTemplatesAreRefused) {
    // Each template holds the next one as a child: no file is deep, the build is.
    const int chain = 70;
    for (int i = 0; i < chain; ++i) {
        nlohmann::json t = {{"name", "T" + std::to_string(i)}};
        if (i + 1 < chain) t["children"] = {{{"template", "Game/T" + std::to_string(i + 1)}}};
        data.WriteJson("Game/T" + std::to_string(i) + ".json", t);
    }
    EXPECT_EQ(InstanceError("Game/T40"), ""); // 30 templates: 59 levels, each instance and its root counted
    EXPECT_NE(InstanceError("Game/T0").find("objects nested deeper than 64 levels"), std::string::npos);
    EXPECT_EQ(engine.scenes().activeScene().rootCount(), 1u); // only the accepted one
}

// A component whose data read fails with an error of its own, not a DataError.
struct Fussy : Component {
    void Load(Fields&) override { throw std::runtime_error("fussy about its data"); }
};

TEST_F(SceneBuilderTest, ASceneThatCannotBeReadIsRefusedAndTheCurrentOneStays) {
    engine.registry().Register<Fussy>("Fussy");
    data.WriteJson("Scenes/Good.json", {{"objects", {{{"name", "Kept"}}}}});
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"Huge", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})"},
        {"Deep", R"({"objects": [)" + NestedObjects(100000) + "]}"},
        {"BadText", "{\"objects\": [{\"name\": \"\xff\xfe\"}]}"},
        {"Torn", R"({"objects": [{"name": )"},
        {"NumberName", R"({"objects": [{"name": 5}]})"},
        {"OwnError", R"({"objects": [{"name": "A", "components": [{"type": "Fussy"}]}]})"},
    };
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Good"));
    for (const Case& c : cases) {
        data.Write(std::string("Scenes/") + c.name + ".json", c.text);
        testing_support::LogCatcher log;
        EXPECT_FALSE(engine.scenes().LoadSceneNow(c.name)) << c.name;
        ASSERT_EQ(log.errors().size(), 1u) << c.name;
        EXPECT_NE(log.errors()[0].find(std::string("Scenes/") + c.name + ".json"), std::string::npos)
            << log.errors()[0];
        EXPECT_EQ(engine.scenes().activeSceneName(), "Good");
        EXPECT_NE(engine.Find("Kept"), nullptr);
    }
    // The frame's own load (LoadScene) and the background one fail the same way.
    testing_support::LogCatcher log;
    ASSERT_TRUE(engine.scenes().LoadScene("Huge"));
    engine.Step(1.0f / 60);
    auto op = engine.scenes().LoadSceneAsync("Huge");
    ASSERT_TRUE(op);
    for (int i = 0; i < 6 && !op->isDone(); ++i) engine.Step(1.0f / 60);
    EXPECT_EQ(log.errors().size(), 2u);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Good");
}

} // namespace
