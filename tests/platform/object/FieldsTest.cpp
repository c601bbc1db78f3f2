#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/object/Fields.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

// One field of each rule, read the way components read theirs.
struct Ranged : Component {
    float mass = 1;
    int count = 1;
    float volume = 0.5f;
    float minTime = 0;
    float maxTime = 1;
    float angle = 90;
    Vector3 size{1, 1, 1};
    Vector2 resolution{800, 600};
    int mask = 0;
    void Load(Fields& f) override {
        f.Get("mask", mask);
        f.GetAbove("mass", mass, 0);
        f.GetAtLeast("count", count, 1);
        f.GetRange("volume", volume, 0, 1);
        f.GetAtLeast("minTime", minTime, 0);
        f.GetAtLeast("maxTime", maxTime, minTime, "minTime");
        f.GetAbove("angle", angle, 0);
        f.RequireBelow("angle", angle, 180);
        f.GetAtLeast("size", size, 0);
        f.GetAbove("resolution", resolution, 0);
    }
};

class FieldsTest : public ::testing::Test {
protected:
    void SetUp() override { engine.registry().Register<Ranged>("Ranged"); }

    // The component's fields on the child Body/Arm of a template; the error, or "" when it loaded.
    std::string Load(const nlohmann::json& fields, Ranged** loaded = nullptr) {
        nlohmann::json component = fields;
        component["type"] = "Ranged";
        const nlohmann::json data = {{"name", "Body"}, {"children", {{{"name", "Arm"}, {"components", {component}}}}}};
        auto tmpl = Template::FromJson(data, "Test/Body", "Test/Body.json");
        try {
            GameObject* go = engine.InstantiateOrThrow(*tmpl);
            if (loaded) *loaded = go->transform().Find("Arm")->gameObject().GetComponent<Ranged>();
            return "";
        } catch (const DataError& e) {
            return e.what();
        }
    }

    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
};

TEST_F(FieldsTest, EachRuleAcceptsItsBoundsAndRejectsWhatLiesOutside) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        nlohmann::json fields;
        std::string error; // after "field "; "" when the value is accepted
    };
    const std::vector<Case> cases = {
        {nlohmann::json::object(), ""}, // the defaults keep the rules
        {{{"mass", 0.001}}, ""},
        {{{"mass", 0}}, "\"mass\": must be above 0"},
        {{{"mass", -2}}, "\"mass\": must be above 0"},
        {{{"mass", nan}}, "\"mass\": must be above 0"},
        {{{"mass", 1e300}}, "\"mass\": must be above 0"}, // too big for a float: an infinity
        {{{"count", 1}}, ""},
        {{{"count", 0}}, "\"count\": must be 1 or more"},
        {{{"volume", 0}}, ""},
        {{{"volume", 1}}, ""},
        {{{"volume", 1.01}}, "\"volume\": must be from 0 to 1"},
        {{{"volume", -0.01}}, "\"volume\": must be from 0 to 1"},
        {{{"volume", nan}}, "\"volume\": must be from 0 to 1"},
        {{{"minTime", 2}, {"maxTime", 2}}, ""},
        {{{"minTime", -1}}, "\"minTime\": must be 0 or more"},
        {{{"minTime", nan}}, "\"minTime\": must be 0 or more"},
        {{{"minTime", 3}}, "\"maxTime\": must be minTime or more"}, // the default 1 is below it
        {{{"minTime", 2}, {"maxTime", 1.5}}, "\"maxTime\": must be minTime or more"},
        {{{"angle", 179.5}}, ""},
        {{{"angle", 180}}, "\"angle\": must be below 180"},
        {{{"angle", 0}}, "\"angle\": must be above 0"},
        {{{"size", {0, 0, 0}}}, ""},
        {{{"size", {1, -1, 1}}}, "\"size\": every side must be 0 or more"},
        {{{"size", {1, 1, nan}}}, "\"size\": every side must be 0 or more"},
        {{{"resolution", {0, 600}}}, "\"resolution\": every side must be above 0"},
        {{{"mass", "heavy"}}, "\"mass\": expected a number"}, // the read's own check comes first
    };
    for (const Case& c : cases) {
        const std::string error = Load(c.fields);
        if (c.error.empty()) {
            EXPECT_EQ(error, "") << c.fields.dump();
        } else {
            // The file, the object's path, the component and the key, then the rule.
            EXPECT_EQ(error, "Test/Body.json: Body/Arm: Ranged: field " + c.error) << c.fields.dump();
        }
    }
}

TEST_F(FieldsTest, AnIntegerFieldTakesOnlyANumberThatFitsAnInt) {
    struct Case {
        nlohmann::json value;
        int read;          // when accepted
        std::string error; // after "field \"mask\": "; "" when accepted
    };
    const std::string range = "expected an integer from -2147483648 to 2147483647";
    const std::vector<Case> cases = {
        {7, 7, ""},
        {7.0, 7, ""},
        {2147483647, 2147483647, ""},
        {"0x10", 16, ""},
        {"0xd0fff3eb", static_cast<int>(0xd0fff3ebu), ""}, // a 32-bit mask keeps its bits
        {1099511627776LL, 0, range},                       // 2^40
        {18446744073709551615ULL, 0, range},
        {1e30, 0, range},
        {2147483648.0, 0, range},
        {7.5, 0, range},
        {"0xZZ", 0, "\"0xZZ\" is not a hexadecimal number"},
        {"0x", 0, "\"0x\" is not a hexadecimal number"},
        {"0x12G", 0, "\"0x12G\" is not a hexadecimal number"},
        {"0x-1", 0, "\"0x-1\" is not a hexadecimal number"},
        {"0x1FFFFFFFF", 0, "\"0x1FFFFFFFF\" does not fit in 32 bits"},
        {"0xFFFFFFFFFFFFFFFFFFFFFF", 0, "\"0xFFFFFFFFFFFFFFFFFFFFFF\" does not fit in 32 bits"},
        {"12", 0, "expected an integer"},
    };
    for (const Case& c : cases) {
        Ranged* loaded = nullptr;
        const std::string error = Load({{"mask", c.value}}, &loaded);
        if (c.error.empty()) {
            ASSERT_EQ(error, "") << c.value.dump();
            EXPECT_EQ(loaded->mask, c.read) << c.value.dump();
        } else {
            EXPECT_EQ(error, "Test/Body.json: Body/Arm: Ranged: field \"mask\": " + c.error) << c.value.dump();
        }
    }
}

TEST_F(FieldsTest, AnAcceptedValueIsTheOneReadAndAnAbsentKeyKeepsTheDefault) {
    Ranged* loaded = nullptr;
    ASSERT_EQ(Load({{"mass", 2.5}, {"count", 3}, {"size", {1, 2, 3}}}, &loaded), "");
    ASSERT_TRUE(loaded);
    EXPECT_FLOAT_EQ(loaded->mass, 2.5f);
    EXPECT_EQ(loaded->count, 3);
    EXPECT_EQ(loaded->size.z, 3.0f);
    EXPECT_FLOAT_EQ(loaded->volume, 0.5f);
    EXPECT_EQ(loaded->resolution.x, 800.0f);
}

} // namespace
