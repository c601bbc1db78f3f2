#include <gtest/gtest.h>

#include "core/config/GraphicsQuality.h"
#include "platform/store/PreferenceStore.h"
#include "support/TempFolder.h"

using namespace game;
using platform::PlayerPrefs;
using platform::PreferenceStore;

namespace {

class GraphicsQualityTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Install(store.get()); }
    void TearDown() override { PlayerPrefs::Install(nullptr); }
    void Reopen() {
        PlayerPrefs::Install(nullptr);
        store.reset();
        store = std::make_unique<PreferenceStore>(folder / "prefs.db");
        PlayerPrefs::Install(store.get());
    }

    testing_support::TempFolder folder;
    std::unique_ptr<PreferenceStore> store = std::make_unique<PreferenceStore>(folder / "prefs.db");
};

TEST_F(GraphicsQualityTest, EachLevelComesBackAsStoredAfterTheStoreIsReopened) {
    for (const GraphicsQuality level : {GraphicsQuality::High, GraphicsQuality::Low, GraphicsQuality::Medium}) {
        SCOPED_TRACE(NameOf(level));
        SaveGraphicsQuality(level);
        Reopen();
        // Whatever the device's level: the player's choice stands.
        EXPECT_EQ(LoadGraphicsQuality(0), level);
        EXPECT_EQ(LoadGraphicsQuality(2), level);
    }
    EXPECT_EQ(store->GetInt(kGraphicsQualityKey), 1);
}

TEST_F(GraphicsQualityTest, NothingOrAnythingButALevelStoredGivesTheDevicesDefault) {
    EXPECT_EQ(LoadGraphicsQuality(2), GraphicsQuality::High); // nothing stored
    EXPECT_FALSE(store->HasKey(kGraphicsQualityKey)) << "reading writes nothing";
    const auto stores = {
        +[](PreferenceStore& s) { s.SetInt(kGraphicsQualityKey, 3); },
        +[](PreferenceStore& s) { s.SetInt(kGraphicsQualityKey, -1); },
        +[](PreferenceStore& s) { s.SetInt(kGraphicsQualityKey, 1 << 30); },
        +[](PreferenceStore& s) { s.SetString(kGraphicsQualityKey, "High"); },
        +[](PreferenceStore& s) { s.SetString(kGraphicsQualityKey, "2"); },
        +[](PreferenceStore& s) { s.SetFloat(kGraphicsQualityKey, 2.0f); },
    };
    for (auto put : stores) {
        put(*store);
        EXPECT_EQ(LoadGraphicsQuality(1), GraphicsQuality::Medium) << store->Describe(kGraphicsQualityKey);
        EXPECT_EQ(LoadGraphicsQuality(0), GraphicsQuality::Low) << store->Describe(kGraphicsQualityKey);
    }
}

TEST(GraphicsQualityDefaultTest, FollowsTheDevicesQualityLevel) {
    struct Case {
        int device;
        GraphicsQuality want;
    };
    const Case cases[] = {{-5, GraphicsQuality::Low},
                          {0, GraphicsQuality::Low},
                          {1, GraphicsQuality::Medium},
                          {2, GraphicsQuality::High},
                          {5, GraphicsQuality::High}};
    for (const Case& c : cases) EXPECT_EQ(DefaultGraphicsQuality(c.device), c.want) << c.device;
}

} // namespace
