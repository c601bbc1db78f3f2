// The promotions as a player meets them: the lists served by the embedded back-end with icons
// downloaded once and cached, the map screen's popup, the level panel's recommended game, the
// more-games window and its rows, in a real game host.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdCoordinator.h"
#include "ads/promotion/AdHighlyRecommented.h"
#include "ads/promotion/MoreGameItem.h"
#include "ads/promotion/MoreGamePlane.h"
#include "ads/promotion/PromotionGameManager.h"
#include "app/host/GameHost.h"
#include "backend/service/Admin.h"
#include "core/boot/LoadingOnces.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/ui/UIMainController.h"
#include "menus/mapchoose/MapChoosePlane.h"
#include "menus/mapchoose/MapLevelPlane.h"
#include "online/BackendManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "support/BannerAds.h"
#include "support/PlayInProcess.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"
#include "support/TestPaths.h"

using namespace game;
using BrindleFramework::Services::Promotion::MoreGamePlane;
namespace fs = std::filesystem;

namespace {

using testing_support::BannerAds;

// Drives whole game runs with short scripts and then reads the promotion manager, the popup, the
// level panel and the window rows directly. Each test begins with Start, which boots a host
// against the embedded or the offline back-end with a chosen set of installed packages. Calling
// Start again in one test acts as the next launch, because the home folder with its cache and
// store is kept. Store pages are checked through the script command that prints the opened
// addresses. The packages listed here are the ones marked as installed when no game should be left
// to offer.
const char* const kBuiltInPackages[] = {"com.longshotgames.tankassault", "com.longshotgames.skyraiders",
                                        "com.longshotgames.harbourchase", "com.longshotgames.snowhunter"};

class PromotionScreensTest : public ::testing::Test {
protected:
    // The previous host is destroyed before the next is built, so two never run over the same home
    // folder. The installed packages are set before Boot, so they are already in place when the
    // game starts.
    void Start(const std::string& backend, std::vector<std::string> installed = {}) {
        host.reset();
        auto options = testing_support::HostOptionsFor(home.root());
        options.backend = backend;
        host = std::make_unique<host::GameHost>(options);
        host->device().SetInstalledPackages(std::move(installed));
        ASSERT_TRUE(host->Boot());
        Play("until scene Start 10\nstep 3\n");
    }
    // Returns what the script printed. A failing script marks the test as failed but does not stop
    // it, so later checks still run.
    std::string Play(const std::string& script) {
        const auto run = testing_support::PlayInProcess(*host, script);
        EXPECT_TRUE(run.ok) << script << run.err;
        return run.out;
    }
    PromotionGameManager& Manager() { return *PromotionGameManager::GetInstance(); }
    AdHighlyRecommented& Popup() { return *MapChoosePlane::Instance->adHighlyRecommentedPlane; }
    // Looks at the popup's child object, since the popup component itself can be reached whether
    // or not anything is shown.
    bool PopupShown() { return Popup()._recommentedSonTrans->activeSelf(); }
    // Keeps the order of the list, so comparing the result with an expected list checks order as
    // well as content.
    std::vector<std::string> Names(const auto& games) {
        std::vector<std::string> names;
        for (const auto& g : games) names.push_back(g.gameName);
        return names;
    }
    // Counts active rows only; null and inactive entries of the list are passed over. Needs the
    // window to exist.
    std::size_t ShownRows() {
        std::size_t n = 0;
        for (const auto& row : MoreGamePlane::Insatance->_moreGameItemList)
            if (row && row->gameObject().activeSelf()) ++n;
        return n;
    }
    // An event without an entry in the dictionary counts as zero listeners.
    std::size_t IconListeners() {
        const auto& events = EventDispatcher::GetInstance().GetEventManagerInstance().EventDict();
        const auto it = events.find(EventStringEnum::OnCommonRecommentedIconChanged);
        return it == events.end() ? 0 : it->second.size();
    }

    // Outlives every host of the test, being declared first and so destroyed last; files written
    // by one run are there for the next.
    testing_support::TempFolder home;
    std::unique_ptr<host::GameHost> host;
};

// The first run signs in to the embedded service: its lists arrive and the icons only its
// content store holds are downloaded into the cache. When the makers then ask for a first show,
// the next run opens the popup once; a run offline shows the same games from the cache alone.
TEST_F(PromotionScreensTest, ServedListsAndTheirDownloadedIconsStayForTheNextRunOffline) {
    Start("embedded");
    Play("until backend logged 20\nwait 3\n");
    // Written in ascending showWeight, the order in which the helper below sorts the offered
    // games.
    const std::vector<std::string> served = {"Tank Assault",  "Desert Convoy", "Sky Raiders",
                                             "Harbour Chase", "Forest Ranger", "雪原猎手 Snow Hunter"};
    // Sorts a copy by weight, so the comparison does not depend on the order the manager returns.
    // The sort is not stable: games sharing a weight could swap places and fail the test.
    const auto offered = [this] {
        auto games = Manager().GetMoreGameIconListWithOutSelf();
        std::ranges::sort(games, {}, &CommonPromotionGameInfo::showWeight);
        return games;
    };
    EXPECT_EQ(Names(offered()), served);
    for (const auto& game : offered()) {
        EXPECT_NE(game.commonGameIconTexture, nullptr) << game.gameName;
        // Just these two must come from the download; the other four must have an icon from some
        // other source.
        const bool downloaded = game.gameName == "Desert Convoy" || game.gameName == "Forest Ranger";
        EXPECT_EQ(game.iconTexturefrom == PromotionTextureFrom::Playfab, downloaded) << game.gameName;
    }
    EXPECT_TRUE(fs::is_regular_file(home / "Cache/Texture/Common/DesertConvoy.png"));
    EXPECT_TRUE(fs::is_regular_file(home / "Cache/Texture/Common/ForestRanger.png"));
    EXPECT_TRUE(fs::is_regular_file(home / "Cache/Texture/Highly/DesertConvoyBig.png"));
    EXPECT_EQ(Manager().HighlyPromotionGameInfoList().size(), 4u);
    EXPECT_EQ(BackendManager::GetInstance()->showInterval, 3) << "\"ShowInterval\" given as text";
    EXPECT_FALSE(PopupShown()) << "the shipped lists ask for no first show";

    // The makers switch the first show on.
    host.reset();
    // The host is already gone here, so the admin command changes the store while no game is using
    // it.
    const fs::path store = home / "backend";
    nlohmann::json highly = nlohmann::json::parse(
        std::ifstream(testing_support::DataFolder() / "Backend/TitleData/HighlyPromotionMessages.txt"));
    // The shipped list is taken as the base and this one flag changed, so the games stay the same
    // and only the first show differs.
    highly["IsStartRecommented"] = 1;
    std::ofstream(home / "highly.json") << highly.dump();
    std::ostringstream out, err;
    // Goes through the same command entry point as an administrator would; zero means success,
    // otherwise its error text is shown.
    ASSERT_EQ(backend::RunAdmin({"sqlite:" + (store / "players.sqlite3").string(), "", store.string()},
                                {"title-data", "set", "HighlyPromotionMessages", (home / "highly.json").string()}, out,
                                err),
              0)
        << err.str();
    Start("embedded");
    Play("until backend logged 20\nwait 2\n");
    EXPECT_TRUE(PopupShown());
    // The flag must be false after the show, which is what keeps the popup from opening by itself
    // a second time in this run.
    EXPECT_FALSE(LoadingOnces::Instance->isFirstAppShowHighRecommented) << "once a run";
    EXPECT_EQ(Names(offered()), served);

    Start("offline");
    // Called by hand, because this run has no back-end to deliver the lists.
    Manager().LocalLoadJsonData();
    Play("step 2\n");
    EXPECT_EQ(Names(offered()), served) << "the cached list and icons, without the service";
    EXPECT_FALSE(PopupShown()) << "no first show before the title data of the run";
}

// Walks the mission count past an interval of 3. At 2 the popup stays hidden and the count stays
// 2; at 3 it shows and the count returns to 0. At 5 it also shows and the count goes to 0, not 2:
// the count is cleared, not reduced by the interval.
TEST_F(PromotionScreensTest, ThePopupIsOfferedOnceEveryIntervalOfMissionsAndOpensTheStorePage) {
    Start("offline");
    Manager().LoadAndCheckLocalJsonTxt(true);
    BackendManager::GetInstance()->showInterval = 3;
    LoadingOnces& once = *LoadingOnces::Instance;
    struct Case {
        int played;
        bool shown;
        int left;
    };
    for (const Case c : {Case{0, false, 0}, Case{2, false, 2}, Case{3, true, 0}, Case{5, true, 0}}) {
        // Hidden before each case, so a popup left open by the case before cannot pass for a new
        // one.
        Popup().HideAdHighlyRecommented();
        once.alreadyPlayTimes_AdHighly = c.played;
        Popup().CheckIsShowAdHighlyRecommented(false);
        EXPECT_EQ(PopupShown(), c.shown) << c.played;
        EXPECT_EQ(once.alreadyPlayTimes_AdHighly, c.left) << c.played;
    }
    once.alreadyPlayTimes_AdHighly = 1;
    Popup().CheckIsShowAdHighlyRecommented(true);
    EXPECT_TRUE(PopupShown()) << "the first show ignores the count";
    ASSERT_TRUE(Popup().adhrm);
    EXPECT_NE(Popup()._recommentedImg->texture, nullptr);
    // Copied before the tap, so the expected address does not depend on what the popup holds after
    // closing.
    const std::string package = Popup().adhrm->highlyGamePackageId;
    // Printing also clears the list of opened addresses, so the first print discards earlier ones
    // and the next shows only what the tap opened.
    Play("print opened\ntap Button_DownLoad\nstep 2\n");
    EXPECT_FALSE(PopupShown());
    const std::string opened = Play("print opened\n");
    // The referrer is itself a small query string, so its = and & appear as %3D and %26; left
    // plain, they would split it into separate parameters of the store address.
    EXPECT_NE(opened.find("details?id=" + package +
                          "&referrer=utm_source%3Dcom.longshotgames.sniper%26utm_medium%3D"
                          "Highly%26utm_campaign%3Dcom.longshotgames.sniper"),
              std::string::npos)
        << opened;
}

TEST_F(PromotionScreensTest, AGameOfTheTitleDataCannotBendTheStoreAddress) {
    Start("offline");
    // The nested braces build an object whose AdContent is an array holding one game. Its package
    // name contains &, =, a space and #, each with a meaning of its own in an address.
    const nlohmann::json list = {{"AdContent",
                                  {{{"GameName", "Odd"},
                                    {"GameTextureName", "TankAssaultBig.png"},
                                    {"GamePackageId", "com.odd&id=evil #x"},
                                    {"DisplayWeight", 1}}}}};
    Manager().DealPromotionMessages(list.dump(), true);
    Popup().CheckIsShowAdHighlyRecommented(true);
    Play("print opened\ntap Button_DownLoad\nstep 2\n");
    const std::string opened = Play("print opened\n");
    // The whole name must stay one id value: & becomes %26, = becomes %3D, the space %20 and #
    // %23. Unescaped, the & would begin a second id and the # would cut off the referrer.
    EXPECT_NE(opened.find("details?id=com.odd%26id%3Devil%20%23x&referrer="), std::string::npos) << opened;
}

TEST_F(PromotionScreensTest, TheLevelPanelShowsARecommendedGameThatOpensItsPage) {
    Start("offline");
    Play("tap Button_Map\nstep 30\n");
    MapLevelPlane& panel = *MapLevelPlane::instance;
    // Checked before the list is loaded, so the later appearance of the image is known to come
    // from the list.
    EXPECT_FALSE(panel._recommentedImg->gameObject().activeSelf()) << "no highly list yet";
    Manager().LoadAndCheckLocalJsonTxt(true);
    Play("step 12\n");
    ASSERT_TRUE(panel._recommentedImg->gameObject().activeSelf());
    ASSERT_TRUE(panel.adhrm);
    EXPECT_EQ(panel._recommentedImg->texture, panel.adhrm->highlyGameIconTexture);
    Play("print opened\ntap Image_Recommented\nstep 2\n");
    // Compared as a whole, so the panel's address carries the id alone, without the referrer the
    // popup adds.
    EXPECT_EQ(Play("print opened\n"),
              "[\"https://play.google.com/store/apps/details?id=" + panel.adhrm->highlyGamePackageId + "\"]\n");
    // The more-games button shows now that its window exists.
    Play("expect visible Button_MoreGame \"true\"\ntap Button_MoreGame\nstep 3\nexpect windows \"main=[] "
         "popup=[MoreGame] "
         "game=[]\"\n");
}

// Opened before the list was loaded, the window loads it and fills its rows; every offerable game
// gets a row, in list order, with its icon and name; its button opens the game's page.
TEST_F(PromotionScreensTest, TheMoreGamesWindowListsTheOfferableGames) {
    Start("offline", {"com.longshotgames.skyraiders"});
    UIMainController::GetInstance()->HttpPush(UIType::MoreGame);
    Play("step 3\n");
    ASSERT_TRUE(MoreGamePlane::Insatance);
    EXPECT_EQ(ShownRows(), 3u) << "four games, one installed, the game itself left out";
    std::vector<std::string> names;
    // Inactive rows are not skipped here, so the comparison below also proves that the list holds
    // no spare row for the installed game.
    for (const auto& row : MoreGamePlane::Insatance->_moreGameItemList) {
        names.push_back(row->_gameNameTxt->text);
        EXPECT_NE(row->_iconImage->sprite, nullptr);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Tank Assault", "Harbour Chase", "雪原猎手 Snow Hunter"}));
    // Several rows have a button of this name; the address expected next shows that the tap lands
    // on the first row, Tank Assault.
    Play("expect visible Image_Loading \"false\"\nprint opened\ntap Button_Install\nstep 2\n");
    EXPECT_EQ(Play("print opened\n"),
              "[\"https://play.google.com/store/apps/details?id=com.longshotgames.tankassault\"]\n");
    Play("tap Button_AllGames\nstep 2\n");
    EXPECT_EQ(Play("print opened\n"), "[\"https://play.google.com/store/search?q=pub:Longshot%20Games\"]\n");
}

TEST_F(PromotionScreensTest, WithNoOfferableGameTheWindowShowsNoRowsAndTheBannerInstead) {
    Start("offline", {std::begin(kBuiltInPackages), std::end(kBuiltInPackages)});
    // Added before the window opens, so its counters catch the banner being shown on opening and
    // hidden on closing.
    BannerAds* ads = host->engine().CreateGameObject("Ads")->AddComponent<BannerAds>();
    UIMainController::GetInstance()->HttpPush(UIType::MoreGame);
    Play("step 3\n");
    ASSERT_TRUE(MoreGamePlane::Insatance);
    EXPECT_EQ(ShownRows(), 0u);
    EXPECT_GE(ads->shown, 1);
    Play("tap Button_Close\nstep 2\nexpect windows \"main=[] popup=[] game=[]\"\n");
    EXPECT_GE(ads->hidden, 1);
}

// Each opening may add one listener and each closing must take it away. A subscription left behind
// would already show in the first round, as before + 1 after the close.
TEST_F(PromotionScreensTest, ClosingAndReopeningTheWindowLeavesOneSubscription) {
    Start("offline");
    const std::size_t before = IconListeners(); // the menu's rotating icon
    for (int i = 0; i < 3; ++i) {
        UIMainController::GetInstance()->HttpPush(UIType::MoreGame);
        Play("step 3\n");
        EXPECT_EQ(IconListeners(), before + 1);
        Play("tap Button_Close\nstep 2\n");
        EXPECT_EQ(IconListeners(), before);
    }
    // The fourth opening in this run. Were rows added afresh each time, four games over four
    // openings would leave 16 entries; both the active rows and the list itself must stay at 4.
    UIMainController::GetInstance()->HttpPush(UIType::MoreGame);
    Play("step 3\n");
    EXPECT_EQ(ShownRows(), 4u) << "rows are reused";
    EXPECT_EQ(MoreGamePlane::Insatance->_moreGameItemList.size(), 4u);
}

} // namespace
