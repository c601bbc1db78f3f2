// The leaderboard window in the menus, opened by the main menu's rank button and played with
// driver scripts in process. The back-end runs offline, so each case fills the manager's boards
// and fires its events itself, as a download's answer would.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/host/GameHost.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/resources/ResourceManager.h"
#include "core/save/ArchiveData.h"
#include "core/util/GameUtility.h"
#include "menus/leaderboard/LeaderBoard.h"
#include "menus/leaderboard/LeaderBoardItem.h"
#include "online/BackendManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/PlayInProcess.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"

using namespace game;

namespace {

// Drives the real leaderboard window through its waiting, filled, empty and refreshing states and
// compares what it shows with data the cases made up. Entry and Rows build that data, the
// fixture's backend takes it, and the window reads it when it opens, when a tab is tapped or when
// an event is fired. The order matters: rows and login flags go in before Open or before the event
// that announces them, since setting them alone redraws nothing. Script lines check what the
// player sees, while the C++ checks look at sprites, colours, flags and the reused row objects.
EventManager& Events() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

BackendPlayerInfo Entry(int rank, const std::string& id, const std::string& name, int value,
                        const std::string& country = "US") {
    BackendPlayerInfo row;
    row._rank = rank;
    row.playFabId = id;
    row.displayName = name;
    row._maxRankItemCount = value;
    row.countryCode = country;
    return row;
}

// `count` rows ranked 1.., ids "P1".., values falling from 1000.
std::vector<BackendPlayerInfo> Rows(int count, const std::string& prefix = "P") {
    std::vector<BackendPlayerInfo> rows;
    // The prefix tells the boards apart in the checks: "P" gives "Player1", "K" gives "Klayer1".
    // Ranks start at 1, so row i has the value 1000 - i and the first row shows 999.
    for (int i = 1; i <= count; ++i)
        rows.push_back(Entry(i, prefix + std::to_string(i), prefix + "layer" + std::to_string(i), 1000 - i));
    return rows;
}

class LeaderBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto options = testing_support::HostOptionsFor(home.root(), "Start");
        // With no real login or download, the flags and rows stay as a case sets them.
        options.backend = "offline";
        host = std::make_unique<host::GameHost>(options);
        ASSERT_TRUE(host->Boot());
        Play("until scene Start 10\nstep 2\n");
        backend = BackendManager::GetInstance();
        ASSERT_NE(backend, nullptr);
        // The name and head 3 are what the player's own row is expected to show in the cases
        // below.
        backend->SetSelfName("Sniper");
        ArchiveData::GetInstance().SetSelfHeadSpriteIndex(3);
    }

    // A failed script is reported but does not stop the case, so the checks after it still run.
    void Play(const std::string& script) {
        const auto run = testing_support::PlayInProcess(*host, script);
        EXPECT_TRUE(run.ok) << run.err;
    }
    // Logged in, with both boards already downloaded.
    void LogIn() {
        // Only the fields change and no event is fired: a window opened afterwards reads them, but
        // one that is already open needs the login event as well.
        backend->IsLoginedPlayFab = true;
        backend->isNeedDownLoadGlobaHeadShotLeaderboard = false;
        backend->isNeedDownLoadGlobaKillLeaderboard = false;
    }
    // What the player does: the menu's rank button.
    void Open() {
        Play("expect visible Button_Rank/Image_Face \"true\"\ntap Button_Rank\nstep 2\nexpect windows "
             "\"main=[LeaderBoard] popup=[] game=[]\"\n");
        // Taken again at each Open, after the button has brought the window up. A failed ASSERT
        // here leaves only this helper, not the test that called it.
        window = LeaderBoard::Instance.get();
        ASSERT_NE(window, nullptr);
    }
    // Counts from 1, like the names Row1, Row2 in the scripts. With too few rows the check reports
    // it and at() then throws, which ends the case instead of reading past the list.
    LeaderBoardItem& Row(int n) {
        EXPECT_GE(window->_allLeaderBoardItemList.size(), static_cast<size_t>(n));
        return *window->_allLeaderBoardItemList.at(n - 1);
    }
    int ShownRows() const {
        int shown = 0;
        // Counts active rows, not rows in view: with 100 entries all 100 are active, although the
        // scripts see a row below the list's edge as not visible.
        for (const auto& row : window->_allLeaderBoardItemList) shown += row->gameObject().activeSelf() ? 1 : 0;
        return shown;
    }
    static SpriteRef Head(int index) { return ResourceManager::GetInstance().GetHeadSprite(index); }

    // Declared before the host, so it is destroyed after it and the folder outlasts the game that
    // runs in it.
    testing_support::TempFolder home;
    std::unique_ptr<host::GameHost> host;
    BackendManager* backend = nullptr;
    LeaderBoard* window = nullptr;
};

// Offline the login never comes: the headshot tab waits with its notice and spinner, and shows
// neither rows nor the player's own row.
TEST_F(LeaderBoardTest, OfflineTheHeadshotTabWaitsForTheLogin) {
    Open();
    Play(R"(expect text LeaderBoard/Panel/Text_Title "Headshots"
expect visible DownLoadLeaderBoardTips "true"
expect visible NullLeaderboardTips "false"
expect visible SelfRow "false"
expect visible Row1 "false"
)");
    EXPECT_EQ(window->_playerNameTxt->text, "Sniper");
    EXPECT_EQ(window->_currentLeaderBoardType, LeaderBoardType::HeadShot);
    EXPECT_TRUE(window->_isShowLoadingAnimation);
    // The spinner steps 15 degrees at a time, about six times a second.
    const float before = window->_downloadLeadboardImg->transform().localEulerAngles().z;
    Play("wait 1\n");
    const float turned = before - window->_downloadLeadboardImg->transform().localEulerAngles().z;
    // The angle falls as the spinner turns and wraps at 0, so the difference can be negative: from
    // 0 to 270 gives -270, and adding 360 makes it 90, which is 6 steps.
    const float steps = std::fmod(turned + 360.f, 360.f) / 15.f;
    EXPECT_GE(steps, 6.f);
    EXPECT_LE(steps, 8.f);
    // A whole number of steps shows that the picture jumps by 15 degrees and does not turn
    // smoothly.
    EXPECT_NEAR(steps, std::round(steps), 0.01f);
    Play("tap Button_Close\nexpect windows \"main=[] popup=[] game=[]\"\n");
}

// The login arriving while the tab waits brings the board, and with it the player's row.
TEST_F(LeaderBoardTest, TheLoginEventShowsTheWaitingTab) {
    Open();
    // The rows and flags must be in place before the event, which carries no data: the window
    // fetches the board from the manager when it hears of the login.
    backend->SetLeaderBoardRows(LeaderBoardType::HeadShot, Rows(3));
    LogIn();
    Events().TriggerEvent(EventStringEnum::OnPlayFabLoginSuccess);
    Play(R"(expect visible DownLoadLeaderBoardTips "false"
expect visible SelfRow "true"
expect text Row3/Text_Name "Player3"
)");
    EXPECT_FALSE(window->_isShowLoadingAnimation);
}

TEST_F(LeaderBoardTest, RowsShowRanksNamesValuesMedalsAndColoursInOrder) {
    LogIn();
    std::vector<BackendPlayerInfo> rows = Rows(5);
    rows.push_back(Entry(101, "Late", "Too far down", 3)); // beyond the hundred listed
    rows.push_back(Entry(6, "P2", "Player2 again", 2));    // a player is listed once
    backend->SetLeaderBoardRows(LeaderBoardType::HeadShot, rows);
    Open();
    Play(R"(expect visible DownLoadLeaderBoardTips "false"
expect visible NullLeaderboardTips "false"
expect text Row1/Text_Rank "1"
expect text Row1/Text_Name "Player1"
expect text Row1/Text_KillNum "999"
expect text Row5/Text_Rank "5"
expect text Row5/Text_Name "Player5"
expect text Row5/Text_KillNum "995"
expect visible Row6 "false"
expect visible Row1/Image_Rank "true"
expect visible Row2/Image_Rank "true"
expect visible Row3/Image_Rank "true"
expect visible Row4/Image_Rank "false"
)");
    // Seven entries went in and five rows came out, so the two that are refused leave no blank row
    // behind.
    EXPECT_EQ(window->_allLeaderBoardItemList.size(), 5u);
    ResourceManager& resources = ResourceManager::GetInstance();
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(Row(n)._rankImg->sprite, resources.GetLeaderBoardRankIMg(n)) << n;
    // Each row is compared with its own colour fields, which hold the values set for the window,
    // so a change of palette does not break the test.
    EXPECT_EQ(Row(1)._itemBgImg->color, Row(1)._firstColor);
    EXPECT_EQ(Row(2)._itemBgImg->color, Row(2)._secondColor);
    EXPECT_EQ(Row(3)._itemBgImg->color, Row(3)._thirdColor);
    EXPECT_EQ(Row(4)._itemBgImg->color, Row(4)._defaultColor);
    // Without this the colour checks would also pass if all the places had the same colour.
    EXPECT_NE(Row(1)._firstColor, Row(4)._defaultColor);
}

// Flags only for the catalogue's codes; a code is never used as a path.
TEST_F(LeaderBoardTest, AFlagIsShownOnlyForAKnownCountryCode) {
    LogIn();
    // Two known codes, then the unknown marker, an empty code, a path that leads to a flag, and a
    // known code in the wrong case.
    const std::string codes[] = {"US", "JP", "UnKnown", "", "../CountryCodeIcon/US", "us"};
    std::vector<BackendPlayerInfo> rows;
    // The code is part of the id to keep the ids different, since a player is listed only once and
    // a repeated id would lose its row. The rank is the size before the push plus one, so it
    // matches the row's place.
    for (const std::string& code : codes)
        rows.push_back(Entry(static_cast<int>(rows.size()) + 1, "id" + code, "Name", 1, code));
    backend->SetLeaderBoardRows(LeaderBoardType::HeadShot, rows);
    Open();
    for (size_t i = 0; i < rows.size(); ++i) {
        // Names the code in any failure below, as the row number alone would not tell which one it
        // was.
        SCOPED_TRACE(codes[i]);
        const bool known = codes[i] == "US" || codes[i] == "JP";
        platform::Image& flag = *Row(static_cast<int>(i) + 1)._countryImg;
        EXPECT_EQ(flag.gameObject().activeSelf(), known);
        if (known) {
            EXPECT_EQ(flag.sprite, ResourceManager::GetInstance().GetPlayerCountryImg(codes[i]));
        }
    }
}

// Another player's head comes from the id's last character, or the avatar once downloaded; the
// player's own row is marked and shows the head they chose.
TEST_F(LeaderBoardTest, HeadsComeFromTheIdTheAvatarOrTheOwnChoice) {
    const int heads = static_cast<int>(ResourceManager::GetInstance().GetHeadSprites().size());
    // The player's own head is number 3, so there must be at least that many; more than 3 also
    // keeps the last head apart from head 1.
    ASSERT_GT(heads, 3);
    struct Case {
        const char* id;
        int head;
    };
    // Only the last character counts, which is why a 7 stands last in one id and first in another.
    // With 10 heads, for example, "7A" would give 65 % 10 = 5 and "zz" 122 % 10 = 2.
    const Case cases[] = {
        {"AB10", 1},                              // "0": remainder 0 gives head 1
        {"x7", 7 % heads == 0 ? 1 : 7 % heads},   // a digit counts its value
        {"7A", 65 % heads == 0 ? 1 : 65 % heads}, // a letter counts its code
        {"zz", 'z' % heads == 0 ? 1 : 'z' % heads},
    };
    for (const Case& c : cases) EXPECT_EQ(HeadIndexOfPlayer(c.id, heads), c.head) << c.id;
    // An id without a last character falls back to head 1.
    EXPECT_EQ(HeadIndexOfPlayer("", heads), 1);
    // With no heads there is nothing to divide by, and 0 stands for no head.
    EXPECT_EQ(HeadIndexOfPlayer("AB12", 0), 0);

    LogIn();
    std::vector<BackendPlayerInfo> rows;
    for (const Case& c : cases) rows.push_back(Entry(static_cast<int>(rows.size()) + 1, c.id, c.id, 10));
    // The four cases take ranks 1 to 4, so this entry becomes Row5. It is the player's own because
    // of its id.
    rows.push_back(Entry(5, backend->GetSelfPlayFabId(), "Sniper", 5));
    backend->SetLeaderBoardRows(LeaderBoardType::HeadShot, rows);
    Open();
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Row(static_cast<int>(i) + 1)._headImg->sprite, Head(cases[i].head)) << cases[i].id;
        EXPECT_FALSE(Row(static_cast<int>(i) + 1)._selfTipsImg->gameObject().activeSelf()) << cases[i].id;
    }
    EXPECT_EQ(Row(5)._headImg->sprite, Head(3));
    Play("expect visible Row5/Image_SelfTips \"true\"\n");

    // An avatar arrives for the second row only.
    BackendPlayerInfo withAvatar = rows[1];
    // An id gives a head from 1 to heads - 1, never the last one, so the last head can only have
    // come from the event.
    withAvatar.playerHeadSprite = Head(heads);
    withAvatar.displayName = "x7 renamed";
    // The event carries the changed entry itself; the manager's list still holds the old one, so
    // the new name and picture can only come from here.
    Events().TriggerEvent(EventStringEnum::OnLeaderboardPlayerInfoChanged, withAvatar);
    EXPECT_EQ(Row(2)._headImg->sprite, Head(heads));
    Play("expect text Row2/Text_Name \"x7 renamed\"\nexpect text Row1/Text_Name \"AB10\"\n");
    EXPECT_EQ(Row(1)._headImg->sprite, Head(1));
}

TEST_F(LeaderBoardTest, TheOwnRowShowsRankValueMedalFlagAndHeadOfTheTab) {
    ArchiveData::GetInstance().SetSelfCountryCode("JP");
    LogIn();
    // The own row has its own record for each tab and is not looked up in the list: listed row 2
    // has the value 998, the own row must show 321. On the kill board, row 57 has 943 against
    // 4567.
    backend->_selfHeadShotRankInfo = Entry(2, backend->GetSelfPlayFabId(), "Sniper", 321);
    backend->_selfKillRankInfo = Entry(57, backend->GetSelfPlayFabId(), "Sniper", 4567);
    backend->SetLeaderBoardRows(LeaderBoardType::HeadShot, Rows(3));
    backend->SetLeaderBoardRows(LeaderBoardType::Kill, Rows(60, "K"));
    Open();
    // Rank 2 earns a medal and rank 57 does not. Row60 already has its text while it is out of
    // view, and the drag brings it in and moves Row1 out. Back on the headshot tab only three of
    // the sixty rows may stay visible.
    Play(R"(expect visible SelfRow "true"
expect text Text_SelfRank "2"
expect text Text_SelfName "Sniper"
expect text Text_SelfKillNum "321"
expect visible Image_SelfRank "true"
expect visible Image_SelfCountry "true"
tap Button_Kill
expect text LeaderBoard/Panel/Text_Title "Kills"
expect text Text_SelfRank "57"
expect text Text_SelfKillNum "4567"
expect visible Image_SelfRank "false"
expect text Row60/Text_Name "Klayer60"
expect visible Row60 "false"
expect visible Row1 "true"
drag ListScroll 0 6000
step 2
expect visible Row60 "true"
expect visible Row1 "false"
tap Button_HeadShot
expect text LeaderBoard/Panel/Text_Title "Headshots"
expect text Row1/Text_Name "Player1"
expect visible Row4 "false"
)");
    // The script ended on the headshot tab, so the medal checked below is that of rank 2.
    EXPECT_EQ(window->_selfCountryImg->sprite, ResourceManager::GetInstance().GetPlayerCountryImg("JP"));
    EXPECT_EQ(window->_selfHeadImg->sprite, Head(3));
    EXPECT_EQ(window->_selfRankImg->sprite, ResourceManager::GetInstance().GetLeaderBoardRankIMg(2));

    // A country without a flag hides it.
    ArchiveData::GetInstance().SetSelfCountryCode("UnKnown");
    // The new country code reaches the open window through this event, without reopening or
    // changing the tab.
    Events().TriggerEvent(EventStringEnum::OnSelfInfoChanged);
    Play("expect visible Image_SelfCountry \"false\"\n");
}

// The tabs' title pictures and dimming follow the tab shown.
TEST_F(LeaderBoardTest, TabsSwitchTitleAndDimTheOtherTab) {
    LogIn();
    Open();
    // A tab is dimmed by the image on its first child, which is switched on for the tab that is
    // not shown.
    const auto dimmed = [&](const char* tab) {
        platform::Transform* t = GameUtility::FindDeepChild(window->transform(), tab);
        return t->GetChild(0)->gameObject().GetComponent<platform::Image>()->enabled();
    };
    ResourceManager& resources = ResourceManager::GetInstance();
    EXPECT_EQ(window->_titleImg->sprite, resources.GetLeaderBoardTitleImg(true));
    EXPECT_FALSE(dimmed("Button_HeadShot"));
    EXPECT_TRUE(dimmed("Button_Kill"));
    // The board counts as downloaded but has no rows, so the notice for an empty list appears, not
    // the one for a download.
    Play("tap Button_Kill\nexpect visible NullLeaderboardTips \"true\"\n");
    EXPECT_EQ(window->_currentLeaderBoardType, LeaderBoardType::Kill);
    EXPECT_EQ(window->_titleImg->sprite, resources.GetLeaderBoardTitleImg(false));
    EXPECT_TRUE(dimmed("Button_HeadShot"));
    EXPECT_FALSE(dimmed("Button_Kill"));
}

// Rows are made once and reused: 30, then 100 (70 more made), then 10 shown and 90 hidden.
TEST_F(LeaderBoardTest, RowsAreCreatedOnceAndReused) {
    LogIn();
    backend->SetLeaderBoardRows(LeaderBoardType::HeadShot, Rows(30));
    Open();
    EXPECT_EQ(window->_allLeaderBoardItemList.size(), 30u);
    // The address is kept to prove reuse: if the longer board rebuilt its rows, Row(1) would be a
    // different object.
    const LeaderBoardItem* first = &Row(1);
    backend->SetLeaderBoardRows(LeaderBoardType::HeadShot, Rows(100));
    Events().TriggerEvent(EventStringEnum::OnPlayFabLeaderBoardChanged);
    EXPECT_EQ(window->_allLeaderBoardItemList.size(), 100u);
    EXPECT_EQ(ShownRows(), 100);
    EXPECT_EQ(&Row(1), first);
    Play("expect text Row100/Text_Rank \"100\"\nexpect text Row100/Text_Name \"Player100\"\n");
    // The new prefix shows that reused rows are written again: a stale first row would still read
    // "Player1" instead of "Qlayer1".
    backend->SetLeaderBoardRows(LeaderBoardType::HeadShot, Rows(10, "Q"));
    Events().TriggerEvent(EventStringEnum::OnPlayFabLeaderBoardChanged);
    EXPECT_EQ(window->_allLeaderBoardItemList.size(), 100u);
    EXPECT_EQ(ShownRows(), 10);
    EXPECT_EQ(Row(11).gameObject().activeSelf(), false);
    // Row 11 held "Player11" before; a row that is no longer needed is emptied as well as hidden.
    EXPECT_EQ(Row(11)._playerNameTxt->text, "");
    Play("expect text Row10/Text_Name \"Qlayer10\"\nexpect visible Row11 \"false\"\n");
}

// Refresh empties the board and asks for it again; more presses do nothing until it arrives.
TEST_F(LeaderBoardTest, RefreshAsksForADownloadOnceUntilTheBoardArrives) {
    LogIn();
    backend->SetLeaderBoardRows(LeaderBoardType::HeadShot, Rows(5));
    Open();
    Play("expect visible Row5 \"true\"\ntap Button_Refresh\n");
    // One press sets the request flag, empties the manager's list and marks the tab as updating.
    EXPECT_TRUE(backend->isNeedDownLoadGlobaHeadShotLeaderboard);
    EXPECT_TRUE(backend->GetHeadShotLeadboardInfoList().empty());
    EXPECT_TRUE(window->isUpdatingHeadshot);
    Play("expect visible DownLoadLeaderBoardTips \"true\"\nexpect visible Row1 \"false\"\nexpect visible SelfRow "
         "\"false\"\n");

    // The rows land, but before their event a second press changes nothing.
    backend->SetLeaderBoardRows(LeaderBoardType::HeadShot, Rows(2, "N"));
    backend->isNeedDownLoadGlobaHeadShotLeaderboard = false;
    Play("tap Button_Refresh\n");
    // A press that was accepted would have emptied these two rows and set the flag again. It is
    // the window's own updating mark that holds it back, as the manager's flag is already clear.
    EXPECT_EQ(backend->GetHeadShotLeadboardInfoList().size(), 2u);
    EXPECT_FALSE(backend->isNeedDownLoadGlobaHeadShotLeaderboard);

    // The event, not the arrival of the rows, ends the refresh and draws the new board.
    Events().TriggerEvent(EventStringEnum::OnPlayFabLeaderBoardChanged);
    EXPECT_FALSE(window->isUpdatingHeadshot);
    Play("expect visible DownLoadLeaderBoardTips \"false\"\nexpect text Row2/Text_Name \"Nlayer2\"\nexpect visible "
         "Row3 \"false\"\n");

    // The kill tab has its own pending refresh; the headshot one is free again.
    Play("tap Button_Kill\ntap Button_Refresh\n");
    EXPECT_TRUE(window->isUpdatingKill);
    EXPECT_TRUE(backend->isNeedDownLoadGlobaKillLeaderboard);
    EXPECT_FALSE(window->isUpdatingHeadshot);
    // Opening the window again ends a pending refresh.
    Play("tap Button_Close\ntap Button_Rank\nstep 2\n");
    EXPECT_FALSE(window->isUpdatingKill);
    EXPECT_EQ(window->_currentLeaderBoardType, LeaderBoardType::HeadShot);
}

} // namespace
