#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/headless/GameHost.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/object/Template.h"
#include "support/TestEngine.h"
#include "support/TestPaths.h"

namespace {

// Every template the game ships builds without an error (scenes are checked where they are used).
TEST(ShippedTemplatesTest, EveryTemplateInstances) {
    testing_support::TempData home;
    headless::HostOptions options;
    options.home = home.root();
    options.language = "English";
    options.operatingSystem = "Linux";
    headless::GameHost host(options);
    ASSERT_TRUE(host.Boot());
    platform::Engine& engine = host.engine();
    const std::filesystem::path data = testing_support::DataFolder();
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        if (entry.path().extension() != ".json") continue;
        const std::string rel = std::filesystem::relative(entry.path(), data).replace_extension("").string();
        // Scenes, text tables, settings, weapon records and kit items are not object templates.
        if (rel.rfind("Scenes/", 0) == 0 || rel.rfind("Tips/", 0) == 0 || rel.rfind("WeaponDescription/", 0) == 0 ||
            rel.rfind("Config/", 0) == 0 || rel.rfind("Data/", 0) == 0 || rel.rfind("Kit/Items/", 0) == 0) {
            continue;
        }
        auto tmpl = engine.resources().Load<platform::Template>(rel);
        ASSERT_TRUE(tmpl) << rel;
        try {
            platform::GameObject* go = engine.InstantiateOrThrow(*tmpl);
            engine.Destroy(go);
        } catch (const std::exception& e) {
            ADD_FAILURE() << rel << ": " << e.what();
        }
        ++checked;
    }
    host.Step();
    EXPECT_GT(checked, 4);
}

TEST(ShippedTemplatesTest, TheMenuScenesLoad) {
    platform::Engine engine;
    headless::HostOptions options;
    for (const char* scene : {"Splash", "Start"}) {
        testing_support::TempData home;
        options.home = home.root();
        headless::GameHost host(options);
        EXPECT_TRUE(host.engine().scenes().LoadSceneNow(scene)) << scene;
    }
}

} // namespace
