// The leaderboard window on a 1334 x 750 screen in each of the five languages: its parts on the
// window and apart, a row's columns apart, and every text inside its box at the longest
// translation, the longest name and the largest numbers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/host/GameHost.h"
#include "core/boot/GameLanguage.h"
#include "core/util/GameUtility.h"
#include "menus/leaderboard/LeaderBoard.h"
#include "menus/leaderboard/LeaderBoardItem.h"
#include "online/BackendManager.h"
#include "platform/localization/LocalizedText.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/PlayInProcess.h"
#include "support/TempFolder.h"
#include "support/TestHost.h"
#include "support/WidgetBounds.h"

using namespace game;
using testing_support::Bounds;
using testing_support::ExpectFits;
using testing_support::Inside;
using testing_support::Overlap;

namespace {

const char* const kLanguages[] = {"English", "ChineseSimplified", "ChineseTraditional", "Japanese", "Portuguese"};
// The window's parts, each a box of its own.
const char* const kParts[] = {"Image_TitleImage", "Button_Close", "Button_HeadShot", "Button_Kill",
                              "Button_Refresh",   "Header",       "SelfRow",         "ListScroll"};
// A row's columns (the own row's have the same places).
const char* const kColumns[] = {"Text_Rank", "Image_Rank", "Image_Head", "Image_Country", "Text_Name", "Text_KillNum"};

class LeaderBoardLayoutTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        auto options = testing_support::HostOptionsFor(home.root(), "Start");
        options.backend = "offline";
        options.language = GetParam();
        host = std::make_unique<host::GameHost>(options);
        ASSERT_TRUE(host->Boot());
        Play("until scene Start 10\nstep 2\n");
        BackendManager* backend = BackendManager::GetInstance();
        ASSERT_NE(backend, nullptr);
        backend->IsLoginedPlayFab = true;
        backend->isNeedDownLoadGlobaHeadShotLeaderboard = false;
        // The longest name the back-end keeps, in full-width characters, and the largest total.
        BackendPlayerInfo row;
        row._rank = 1;
        row.playFabId = "A1";
        row.displayName = "狙击手狙击手狙击手狙击手狙击手狙击手狙击";
        row._maxRankItemCount = 2147483647;
        row.countryCode = "BR";
        backend->SetLeaderBoardRows(LeaderBoardType::HeadShot, {row});
        row._rank = 100;
        backend->_selfHeadShotRankInfo = row;
        Play("tap Button_Rank\nstep 3\n");
        window = LeaderBoard::Instance.get();
        ASSERT_NE(window, nullptr);
    }
    void Play(const std::string& script) {
        const auto run = testing_support::PlayInProcess(*host, script);
        EXPECT_TRUE(run.ok) << run.err;
    }
    platform::RectTransform& Rect(platform::Transform& root, const char* name) {
        platform::Transform* t = GameUtility::FindDeepChild(root, name);
        if (!t) throw std::runtime_error(std::string("no ") + name + " in the leaderboard");
        return *t->gameObject().GetComponent<platform::RectTransform>();
    }
    void ExpectApartInside(platform::Transform& root, const auto& names, const platform::Rect& frame) {
        std::vector<std::pair<std::string, platform::Rect>> boxes;
        for (const char* name : names) boxes.emplace_back(name, Bounds(Rect(root, name)));
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_TRUE(Inside(boxes[i].second, frame)) << boxes[i].first << " leaves its frame";
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(Overlap(boxes[i].second, boxes[j].second)) << boxes[i].first << " / " << boxes[j].first;
        }
    }
    // A text that wraps only has to fit in height.

    testing_support::TempFolder home;
    std::unique_ptr<host::GameHost> host;
    LeaderBoard* window = nullptr;
};

TEST_P(LeaderBoardLayoutTest, PartsAndColumnsStayOnTheWindowAndApart) {
    platform::Transform& root = window->transform();
    const platform::Rect panel = Bounds(Rect(root, "Panel"));
    EXPECT_TRUE(Inside(panel, platform::Rect::MinMax(-667, -375, 667, 375)));
    ExpectApartInside(root, kParts, panel);
    platform::Transform& row = window->_allLeaderBoardItemList.at(0)->transform();
    ExpectApartInside(row, kColumns, Bounds(*row.gameObject().GetComponent<platform::RectTransform>()));
    const char* const selfColumns[] = {"Text_SelfRank",     "Image_SelfRank", "Image_SelfHead",
                                       "Image_SelfCountry", "Text_SelfName",  "Text_SelfKillNum"};
    ExpectApartInside(window->_selfRankItem->transform(), selfColumns,
                      Bounds(*window->_selfRankItem->GetComponent<platform::RectTransform>()));
    // The notices sit over the list.
    const platform::Rect list = Bounds(Rect(root, "ListScroll"));
    EXPECT_TRUE(Inside(Bounds(Rect(root, "DownLoadLeaderBoardTips")), list));
    EXPECT_TRUE(Inside(Bounds(Rect(root, "NullLeaderboardTips")), list));
}

TEST_P(LeaderBoardLayoutTest, EveryTextFitsItsBox) {
    const int localized = testing_support::ExpectLocalizedTextsFit(window->gameObject());
    EXPECT_GE(localized, 9);
    for (int language = 1; language <= 5; ++language) {
        for (LeaderBoardType type : {LeaderBoardType::HeadShot, LeaderBoardType::Kill})
            ExpectFits(*window->_titleTxt,
                       std::string(LeaderBoard::BoardTitle(type, static_cast<GameLanguage>(language))));
    }
    // What the rows write: the longest name wraps onto two lines at most, the largest total and rank fit.
    LeaderBoardItem& row = *window->_allLeaderBoardItemList.at(0);
    for (platform::Text* name : {row._playerNameTxt.get(), window->_playerNameTxt.get()})
        ExpectFits(*name, "狙击手狙击手狙击手狙击手狙击手狙击手狙击", true);
    for (platform::Text* value : {row._rankItemCountTxt.get(), window->_rankItemCountTxt.get()})
        ExpectFits(*value, "2147483647");
    for (platform::Text* rank : {row._rankNumTxt.get(), window->_rankNumTxt.get()}) ExpectFits(*rank, "100");
}

// The window reads in the device's language; the title the code writes follows it.
TEST_P(LeaderBoardLayoutTest, TheTitleAndTabsReadInTheLanguage) {
    const std::string language = GetParam();
    platform::Text* caption = GameUtility::FindDeepChild<platform::Text>(window->transform(), "Text_Button_HeadShot");
    ASSERT_NE(caption, nullptr);
    const auto& words = caption->GetComponent<platform::LocalizedText>()->texts;
    const std::string key = language == "ChineseSimplified" ? "Chinese" : language;
    ASSERT_TRUE(words.count(key)) << key;
    EXPECT_EQ(caption->text, words.at(key));
    EXPECT_EQ(window->_titleTxt->text, words.at(key)); // the title of the tab shown is the tab's caption
}

INSTANTIATE_TEST_SUITE_P(Languages, LeaderBoardLayoutTest, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
