#include "core/notifications/NotificationInfo.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using game::GameLanguage;
using game::NotificationInfo;

namespace {

// The reminder tables as designed, copied byte for byte: language, ticker, titles 0-2; then
// language, messages 0-2.
constexpr const char* DesignedTitles = R"rows(
| `English` | " Come back and have fun!" | " Daily Reward！ " | " Free Luck Draw！ " | " Heroic warrior! " |
| `ChineseSimplified` | " Come back and have fun!" | " 每日签到！ " | " 免费抽奖！ " | " 英勇战士！ " |
| `ChineseTraditional` | "Come back and have fun!" | " 每日簽到！ " | " 免費抽獎！ " | " 英勇戰士！ " |
| `Japanese` | "Come back and have fun!" | " 毎日の報酬！ " | " 無料運抽選！" | "  英雄戦士！  " |
| `Portuguese` | "Come back and have fun!" | " Recompensa diária！ " | " Sorteio grátis！ " | " Guerreiro heróico! " |
)rows";
constexpr const char* DesignedMessages = R"rows(
| `English` | " There are many free weapons in the daily sign-in waiting for you! " | " Free luck-draw are refreshed again, there are many big prizes waiting for you! come here now! " | " Come back to fight, other comrades are waiting for your support! " |
| `ChineseSimplified` | " 每日签到中有许多免费武器在等您哦！ " | " 免费抽奖再次刷新，许多大奖等着您！ 快来吧！ " | " 快回来战斗吧，其他战友在等待你的支援！！ " |
| `ChineseTraditional` | " 每日簽到中有許多免費武器在等您哦！ " | " 免費抽獎再次刷新，許多大獎等著您！ 快來吧！ " | " 快回來戰鬥吧，其他戰友在等待你的支援！！ " |
| `Japanese` | " 毎日のチェックインで多くの無料武器が待っています！ " | " 無料の懸賞が再び更新され、多くの大きな賞品があなたを待っています！ さあ！" | "  他の仲間があなたのサポートを待っています！ ！ " |
| `Portuguese` | " Existem muitas armas gratuitas no logon diário esperando por você! " | " O sorteio gratuito é atualizado novamente, há muitos grandes prêmios esperando por você! venha aqui agora! " | " Volte para a luta, outros camaradas estão esperando pelo seu apoio! ! " |
)rows";

// Each row's language and its quoted texts.
std::map<std::string, std::vector<std::string>> ParseRows(const char* table) {
    std::map<std::string, std::vector<std::string>> rows;
    std::istringstream lines(table);
    const std::regex language("`(\\w+)`");
    const std::regex quoted("\"([^\"]*)\"");
    for (std::string line; std::getline(lines, line);) {
        std::smatch name;
        if (!std::regex_search(line, name, language)) continue;
        std::vector<std::string>& texts = rows[name[1]];
        for (auto it = std::sregex_iterator(line.begin(), line.end(), quoted); it != std::sregex_iterator(); ++it)
            texts.push_back((*it)[1]);
    }
    return rows;
}

const std::map<std::string, GameLanguage> Languages = {
    {"English", GameLanguage::English},
    {"ChineseSimplified", GameLanguage::ChineseSimplified},
    {"ChineseTraditional", GameLanguage::ChineseTraditional},
    {"Japanese", GameLanguage::Japanese},
    {"Portuguese", GameLanguage::Portuguese},
};

void ExpectFallback(const NotificationInfo::Info& info) {
    EXPECT_EQ(info.ticker, "Come back and have fun!");
    EXPECT_EQ(info.title, "Come back and have fun!");
    EXPECT_EQ(info.message, "You haven't played one day, waiting for you!");
}

} // namespace

TEST(NotificationInfoTest, EveryLanguageGivesItsDesignedTextsInOrder) {
    const auto titles = ParseRows(DesignedTitles);
    const auto messages = ParseRows(DesignedMessages);
    ASSERT_EQ(titles.size(), Languages.size());
    ASSERT_EQ(messages.size(), Languages.size());
    for (const auto& [name, language] : Languages) {
        SCOPED_TRACE(name);
        const std::vector<std::string>& row = titles.at(name);
        const std::vector<std::string>& message = messages.at(name);
        ASSERT_EQ(row.size(), 4u);
        ASSERT_EQ(message.size(), 3u);
        NotificationInfo launch;
        for (std::size_t i = 0; i < 3; ++i) {
            const NotificationInfo::Info info = launch.GetNotificationInfo(language);
            EXPECT_EQ(info.ticker, row[0]) << "reminder " << i;
            EXPECT_EQ(info.title, row[1 + i]) << "reminder " << i;
            EXPECT_EQ(info.message, message[i]) << "reminder " << i;
        }
    }
}

TEST(NotificationInfoTest, CallsAfterTheThirdRepeatTheLastReminder) {
    NotificationInfo launch;
    std::vector<std::string> titles;
    for (int i = 0; i < 5; ++i) titles.push_back(launch.GetNotificationInfo(GameLanguage::Japanese).title);
    EXPECT_EQ(titles, (std::vector<std::string>{" 毎日の報酬！ ", " 無料運抽選！", "  英雄戦士！  ", "  英雄戦士！  ",
                                                "  英雄戦士！  "}));
}

TEST(NotificationInfoTest, AnUnknownLanguageGivesTheFallbackAndStillMovesOn) {
    NotificationInfo launch;
    ExpectFallback(launch.GetNotificationInfo(static_cast<GameLanguage>(0)));
    ExpectFallback(launch.GetNotificationInfo(static_cast<GameLanguage>(6)));
    EXPECT_EQ(launch.GetNotificationInfo(GameLanguage::English).title, " Heroic warrior! ");
}

TEST(NotificationInfoTest, ANewRecordHoldsTheFallbackTexts) { ExpectFallback(NotificationInfo::Info()); }
