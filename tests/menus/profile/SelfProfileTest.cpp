// The profile window in the menus, played by the driver's script language in process: the
// window is pushed the way the main menu's player card does, then tapped and typed into.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/host/GameHost.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/inventory/WeaponManager.h"
#include "core/resources/ResourceManager.h"
#include "core/save/ArchiveData.h"
#include "core/ui/UIMainController.h"
#include "core/util/GameUtility.h"
#include "menus/profile/ChangeHeadPlane.h"
#include "menus/profile/HeadIconItem.h"
#include "menus/profile/SelfProfile.h"
#include "online/BackendManager.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "support/PlayInProcess.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"

using namespace game;

namespace {

// Boots one game per test and drives it in process, so a test can mix script commands with direct
// looks at the window, the store and the backend. SetUp brings the game to the start scene and
// gives the player the name Sniper and head 3, the values the tests compare against. OpenProfile()
// then pushes the window, and Play() types and taps in it. Edits are held by the window until it
// is left: the name is handed over on closing or when covered, the head on the picker's back
// button. Changed() counts the change events that result.
class SelfProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<host::GameHost>(testing_support::HostOptionsFor(home.root()));
        ASSERT_TRUE(host->Boot());
        // The backend and the window controller are used right after this, so the start scene has
        // to be reached first.
        Play("until scene Start 10\n");
        backend = BackendManager::GetInstance();
        ASSERT_NE(backend, nullptr);
        backend->SetSelfName("Sniper");
        ArchiveData::GetInstance().SetSelfHeadSpriteIndex(3);
        // Registered last, so the name and head set just above are not counted as changes.
        Events().AddEventListener(EventStringEnum::OnSelfInfoChanged, this, &SelfProfileTest::Changed);
    }
    void TearDown() override {
        // The dispatcher holds a pointer to this fixture, so the listener has to go before the
        // fixture does.
        Events().RemoveEventListener(EventStringEnum::OnSelfInfoChanged, this, &SelfProfileTest::Changed);
    }
    static EventManager& Events() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
    void Changed() { ++changes; }

    // Runs driver commands against the running game; a failed expect fails the test.
    void Play(const std::string& script) {
        const auto run = testing_support::PlayInProcess(*host, script);
        EXPECT_TRUE(run.ok) << run.err;
    }
    // What the main menu's player card does.
    void OpenProfile() {
        ASSERT_NE(UIMainController::GetInstance(), nullptr);
        UIMainController::GetInstance()->Push(UIType::SelfProfile);
        // The push is followed by one frame before the window's instance is read.
        host->Step();
        ASSERT_NE(SelfProfile::instance.get(), nullptr);
    }
    platform::Text& Counter() { return *SelfProfile::instance->_lengthTipsTxt; }
    platform::Transform& Child(const char* name) {
        platform::Transform* t = GameUtility::FindDeepChild(SelfProfile::instance->transform(), name);
        EXPECT_NE(t, nullptr) << name;
        return *t;
    }

    // Outlives the host, which is declared after it and therefore destroyed first.
    testing_support::TempFolder home;
    std::unique_ptr<host::GameHost> host;
    BackendManager* backend = nullptr;
    int changes = 0;
};

TEST_F(SelfProfileTest, OpensWithTheNameInUseAndItsFigures) {
    // Set before the window opens, so the coin figure is already in the store of values the window
    // draws from.
    ArchiveData::GetInstance().SetPlayerMoney(1250);
    OpenProfile();
    Play(R"(expect windows "main=[SelfProfile] popup=[] game=[]"
expect text InputField_SelfNameInputField "Sniper"
expect text Text_InputTips "Sniper"
expect text Text_LengthTips "6/20"
expect visible Text_WrongTips "false"
expect text Text_ID "null"
expect text Text_SelfCoinNum "1250"
expect visible SelfInfoPlane "true"
expect visible ChangeHeadPlane "false"
)");
    // The picture is compared with the one the resource manager gives for number 3, the head
    // chosen in SetUp.
    EXPECT_EQ(SelfProfile::instance->_selfHeadImg->sprite, ResourceManager::GetInstance().GetHeadSprite(3));
    Play("tap Button_Close\nexpect windows \"main=[] popup=[] game=[]\"\n");
}

// Typed names: the counter, its colour, the wrong-input label, and what closing keeps.
TEST_F(SelfProfileTest, ANameIsHandedOverOnlyWhenItsLengthIsAcceptable) {
    // The limits are 3 and 20 characters, both included. "Al" is too short and Sniper stays in
    // use, "Bob" is just long enough, and of the 25 letters in the last case the field keeps the
    // first 20, so it counts as valid.
    struct Case {
        const char* typed;
        const char* counter;
        bool wrong;
        const char* stored; // the name in use after closing
    };
    const Case cases[] = {
        {"Al", "2/20", true, "Sniper"},
        {"Bob", "3/20", false, "Bob"},
        {"狙击手", "3/20", false, "狙击手"}, // characters, not bytes
        {"狙击", "2/20", true, "Sniper"},
        {"abcdefghijklmnopqrst", "20/20", false, "abcdefghijklmnopqrst"},
        {"abcdefghijklmnopqrstuvwxy", "20/20", false, "abcdefghijklmnopqrst"}, // the field takes 20
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The previous case may have stored its own name. Going back to Sniper makes a rejected
        // name tell itself apart from an accepted one.
        backend->SetSelfName("Sniper");
        OpenProfile();
        // Typing replaces the field's content: Sniper followed by "Bob" counts 3 characters, not
        // 9. The tip behind the field, which shows the name in use on opening, is empty once
        // something is typed.
        Play(std::string("type InputField_SelfNameInputField \"") + c.typed + "\"\n" +
             "expect text Text_LengthTips \"" + c.counter + "\"\n" + "expect visible Text_WrongTips \"" +
             (c.wrong ? "true" : "false") + "\"\n" + "expect text Text_InputTips \"\"\n");
        const platform::Color expected = c.wrong ? platform::Color::red() : platform::Color::white();
        EXPECT_EQ(Counter().color, expected);
        EXPECT_EQ(Counter().GetComponent<platform::Shadow>()->effectColor, expected);
        Play("tap Button_Close\n");
        // Checked in both places, because the name has to reach the store and the backend's
        // display name alike.
        EXPECT_EQ(host->store().Describe("SelfName"), c.stored);
        EXPECT_EQ(backend->GetSelfDisPlayName(), c.stored);
    }
}

// The rejected text must not survive in the window either: on reopening, the field, the counter,
// the label and the colour all match Sniper again.
TEST_F(SelfProfileTest, AWrongNameIsDroppedAndTheNameInUseComesBack) {
    OpenProfile();
    Play("type InputField_SelfNameInputField \"Al\"\ntap Button_Close\n");
    OpenProfile();
    Play(R"(expect text InputField_SelfNameInputField "Sniper"
expect text Text_LengthTips "6/20"
expect visible Text_WrongTips "false"
)");
    EXPECT_EQ(Counter().color, platform::Color::white());
}

TEST_F(SelfProfileTest, TheNameInUseIsHandedOverAndIgnored) {
    OpenProfile();
    // Passes through a different valid name first, so the field has been edited although it ends
    // on the name in use.
    Play("type InputField_SelfNameInputField \"Bob\"\ntype InputField_SelfNameInputField \"Sniper\"\n");
    // Reset just before closing, so that only events caused by the closing are counted.
    changes = 0;
    Play("tap Button_Close\n");
    EXPECT_EQ(changes, 0) << "a name equal to the one in use changes nothing";
    EXPECT_EQ(host->store().Describe("SelfName"), "Sniper");
}

// Covering the window is enough to hand the name over; it needn't be closed, and it stays in the
// main list below Setting.
TEST_F(SelfProfileTest, AWindowPushedOverTheProfileConfirmsTheName) {
    OpenProfile();
    Play("type InputField_SelfNameInputField \"Ghost\"\n");
    UIMainController::GetInstance()->Push(UIType::Setting);
    host->Step();
    EXPECT_EQ(host->store().Describe("SelfName"), "Ghost");
    Play("expect windows \"main=[SelfProfile,Setting] popup=[] game=[]\"\n");
}

// The rank and the headshot number come from the headshot row, the kill number from the kill row.
// A missing row gives dashes, and so does a count of 0, while the rank of that same row is still
// shown: rank 4 with 0 headshots reads "4" and "---".
TEST_F(SelfProfileTest, UnknownOrZeroFiguresShowDashes) {
    struct Case {
        std::optional<BackendPlayerInfo> headshotRow, killRow;
        const char *rank, *headshots, *kills;
    };
    BackendPlayerInfo ranked;
    ranked._rank = 4;
    ranked._maxRankItemCount = 0;
    BackendPlayerInfo kills;
    // The kill row carries a different rank, so the rank label would show 9 if it were filled from
    // the wrong row.
    kills._rank = 9;
    kills._maxRankItemCount = 17;
    const Case cases[] = {
        {std::nullopt, std::nullopt, "---", "---", "---"},
        {ranked, std::nullopt, "4", "---", "---"},
        {ranked, kills, "4", "---", "17"},
    };
    OpenProfile();
    for (const Case& c : cases) {
        // The rows are put in place before the event, because the open window redraws its figures
        // when the event arrives.
        backend->_selfHeadShotRankInfo = c.headshotRow;
        backend->_selfKillRankInfo = c.killRow;
        Events().TriggerEvent(EventStringEnum::OnSelfInfoChanged); // new rows arrived
        Play(std::string("expect text Text_GlobalHeadShotRank \"") + c.rank + "\"\n" +
             "expect text Text_GlobalHeadShotNum \"" + c.headshots + "\"\n" + "expect text Text_GlobalKillNum \"" +
             c.kills + "\"\n");
    }
}

// Tapping a cell moves the mark but leaves the pref at 3; the choice is compared with the head in
// use on going back. Passing through 5 and returning to 3 therefore stores nothing and sends no
// event.
TEST_F(SelfProfileTest, ChoosingAnotherHeadAndThenTheOneInUseStoresNothing) {
    OpenProfile();
    Play(R"(tap Button_ChangeSelfHead
expect visible SelfInfoPlane "false"
expect visible HeadIconItem3/Image_Choose "true"
tap HeadIconItem5/Button_Choose
expect visible HeadIconItem5/Image_Choose "true"
expect visible HeadIconItem3/Image_Choose "false"
expect pref SelfHeadIndex "3"
tap HeadIconItem3/Button_Choose
)");
    // Cleared after the taps on the cells, so the count covers the back button alone.
    changes = 0;
    Play(R"(tap ChangeHeadPlane/Button_Back
expect visible ChangeHeadPlane "false"
expect visible SelfInfoPlane "true"
expect pref SelfHeadIndex "3"
)");
    EXPECT_EQ(changes, 0);
}

TEST_F(SelfProfileTest, TheChosenHeadIsStoredAndDrawnOnGoingBack) {
    OpenProfile();
    Play(R"(tap Button_ChangeSelfHead
tap HeadIconItem10/Button_Choose
tap ChangeHeadPlane/Button_Back
expect pref SelfHeadIndex "10"
)");
    // Cell 10 showed the very picture the profile now draws for number 10.
    ResourceManager& resources = ResourceManager::GetInstance();
    // Heads and cell names count from 1, the list from 0, so number 10 is entry 9.
    EXPECT_EQ(ChangeHeadPlane::instacne->_headIconItemList.at(9)->_headImg->sprite, resources.GetHeadSprite(10));
    EXPECT_EQ(SelfProfile::instance->_selfHeadImg->sprite, resources.GetHeadSprite(10));
}

TEST_F(SelfProfileTest, ThePickerOpenedAgainMakesNoCellsAndMarksTheHeadInUse) {
    // Taken from the loaded pictures instead of a fixed number; the picker makes one cell for each
    // of them.
    const size_t heads = ResourceManager::GetInstance().GetHeadSprites().size();
    ASSERT_GE(heads, 12u);
    OpenProfile();
    Play("tap Button_ChangeSelfHead\ntap HeadIconItem7/Button_Choose\ntap ChangeHeadPlane/Button_Back\n"
         "tap Button_Close\n");
    OpenProfile();
    Play(R"(tap Button_ChangeSelfHead
expect visible HeadIconItem7/Image_Choose "true"
expect visible HeadIconItem3/Image_Choose "false"
)");
    // The list and the children in the grid are counted separately, since a second set of cells
    // could be added to either one.
    EXPECT_EQ(ChangeHeadPlane::instacne->_headIconItemList.size(), heads);
    EXPECT_EQ(static_cast<size_t>(Child("GridLayoutGroup_HeadImageContainer").childCount()), heads);
}

// Button_Close shuts the whole window while the picker is still open. Head 8 was marked but never
// confirmed, so 3 stays stored, and the next opening starts on the info panel, not on the picker.
TEST_F(SelfProfileTest, LeavingWithoutTheBackButtonDropsTheHeadChoice) {
    OpenProfile();
    Play("tap Button_ChangeSelfHead\ntap HeadIconItem8/Button_Choose\ntap Button_Close\n");
    EXPECT_EQ(host->store().Describe("SelfHeadIndex"), "3");
    OpenProfile();
    Play("expect visible SelfInfoPlane \"true\"\nexpect visible ChangeHeadPlane \"false\"\n");
}

// The panel is opened twice before counting, so cells added again on the second visit would make
// the number too high. The pattern asks for a name that is not empty and has no spaces.
TEST_F(SelfProfileTest, TheWeaponsPanelListsEveryWeaponOnce) {
    OpenProfile();
    Play(R"(tap Button_Weapons
expect visible SelfInfoPlane "false"
expect visible ChangeWeaponPlane "true"
expect text WeaponItem_Profile1/Text_WeaponName ~ "^\S+$"
tap ChangeWeaponPlane/Button_Back
expect visible ChangeWeaponPlane "false"
expect visible SelfInfoPlane "true"
tap Button_Weapons
)");
    const size_t weapons = WeaponManager::Instance->weapons.size();
    EXPECT_EQ(static_cast<size_t>(Child("GridLayoutGroup_WeaponContent").childCount()), weapons);
}

TEST_F(SelfProfileTest, TheHintBlinksUntilTheNameFieldIsFirstFocused) {
    OpenProfile();
    platform::GameObject& hint = Child("Image_Tips").gameObject();
    // The starting state is read, not assumed, because the blinking may have begun either way.
    // Each wait of 0.8 s must then flip it once.
    const bool first = hint.activeSelf();
    Play("wait 0.8\n");
    EXPECT_NE(hint.activeSelf(), first);
    Play("wait 0.8\n");
    EXPECT_EQ(hint.activeSelf(), first);
    Play("tap InputField_SelfNameInputField\n");
    // Four looks 0.4 s apart cover 1.6 s, long enough for two flips at the earlier pace, so a hint
    // that still blinked would be caught visible.
    for (int i = 0; i < 4; ++i) {
        Play("wait 0.4\n");
        EXPECT_FALSE(hint.activeSelf()) << "after " << (i + 1) * 0.4 << " s";
    }
}

} // namespace
