#include "core/notifications/LocalNotificationManager.h"

#include "core/notifications/NotificationInfo.h"
#include "platform/device/LocalNotificationService.h"

#include <gtest/gtest.h>

#include "support/LogCatcher.h"
#include "support/TestEngine.h"

#include <limits>
#include <string>
#include <vector>

using game::GameLanguage;
using game::LocalNotificationManager;
using game::NotificationInfo;
using testing_support::LogCatcher;

namespace {

constexpr double Day = 86400;

class LocalNotificationManagerTest : public ::testing::Test {
protected:
    void SetUp() override { LocalNotificationManager::Install(&service); }
    void TearDown() override { LocalNotificationManager::Install(nullptr); }

    // What a launch does: withdraw the old reminders, then schedule three from a fresh start.
    void Launch(GameLanguage language) {
        NotificationInfo texts;
        LocalNotificationManager& manager = LocalNotificationManager::Instance();
        manager.CancelAllNotifications();
        for (const double delay : {1 * Day, 3 * Day, 5 * Day})
            manager.SendCustomSchedule(texts.GetNotificationInfo(language), delay);
    }

    testing_support::TempFolder folder;
    platform::LocalNotificationService service{folder.root()};
};

} // namespace

TEST_F(LocalNotificationManagerTest, AJapaneseLaunchSchedulesTheThreeRemindersInOrder) {
    Launch(GameLanguage::Japanese);
    const std::vector<platform::Notification> pending = service.Pending();
    ASSERT_EQ(pending.size(), 3u);

    const struct {
        double delay;
        const char* title;
        const char* message;
    } expected[] = {
        {1 * Day, " 毎日の報酬！ ", " 毎日のチェックインで多くの無料武器が待っています！ "},
        {3 * Day, " 無料運抽選！", " 無料の懸賞が再び更新され、多くの大きな賞品があなたを待っています！ さあ！"},
        {5 * Day, "  英雄戦士！  ", "  他の仲間があなたのサポートを待っています！ ！ "},
    };
    for (std::size_t i = 0; i < pending.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pending[i].delaySeconds, expected[i].delay);
        EXPECT_EQ(pending[i].title, expected[i].title);
        EXPECT_EQ(pending[i].message, expected[i].message);
        EXPECT_EQ(pending[i].ticker, "Come back and have fun!");
    }
}

TEST_F(LocalNotificationManagerTest, AReminderCarriesTheGamesSettings) {
    NotificationInfo::Info info;
    info.ticker = "t";
    info.title = "T";
    info.message = "M";
    LocalNotificationManager::Instance().SendCustomSchedule(info, 60);

    const std::vector<platform::Notification> pending = service.Pending();
    ASSERT_EQ(pending.size(), 1u);
    const platform::Notification& n = pending[0];
    EXPECT_NE(n.id, 0) << "the service hands out the identifier";
    EXPECT_EQ(n.ticker, "t");
    EXPECT_EQ(n.title, "T");
    EXPECT_EQ(n.message, "M");
    EXPECT_EQ(n.delaySeconds, 60);
    EXPECT_TRUE(n.sound);
    EXPECT_TRUE(n.vibrate);
    EXPECT_TRUE(n.lights);
    EXPECT_EQ(n.smallIcon, "bell");
    EXPECT_EQ(n.smallIconColor, "#FFFFFF");
    EXPECT_EQ(n.largeIcon, "app_icon");
    EXPECT_TRUE(n.exact);
    EXPECT_EQ(n.importance, "High");
    EXPECT_EQ(n.group, "Longshot");
    EXPECT_EQ(n.channelName, "Longshot");
    EXPECT_EQ(n.channelId, "com.longshot.game");
    EXPECT_TRUE(n.multiLine);
}

TEST_F(LocalNotificationManagerTest, ASecondLaunchLeavesOnlyItsOwnThreeReminders) {
    Launch(GameLanguage::English);
    const std::vector<platform::Notification> first = service.Pending();
    Launch(GameLanguage::English);
    const std::vector<platform::Notification> second = service.Pending();

    ASSERT_EQ(second.size(), 3u);
    const double delays[] = {1 * Day, 3 * Day, 5 * Day};
    for (std::size_t i = 0; i < second.size(); ++i) {
        EXPECT_EQ(second[i].delaySeconds, delays[i]);
        EXPECT_EQ(second[i].title, first[i].title) << "each launch starts again from reminder 0";
        for (const platform::Notification& old : first) EXPECT_NE(second[i].id, old.id);
    }
}

TEST_F(LocalNotificationManagerTest, CancellingAndSchedulingAreLogged) {
    LogCatcher log;
    Launch(GameLanguage::Portuguese);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"CancelAll", "ScheduleRepeated", "ScheduleRepeated", "ScheduleRepeated"}));
}

TEST_F(LocalNotificationManagerTest, ABadDelayIsRefused) {
    LogCatcher log;
    for (const double delay : {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        LocalNotificationManager::Instance().SendCustomSchedule(NotificationInfo::Info(), delay);
    EXPECT_TRUE(service.Pending().empty());
    ASSERT_EQ(log.levels().size(), 6u);
    for (std::size_t i = 1; i < log.levels().size(); i += 2) EXPECT_EQ(log.levels()[i], platform::Log::Level::Error);
}

TEST_F(LocalNotificationManagerTest, WithoutAServiceRemindersAreDroppedWithAWarning) {
    LocalNotificationManager::Install(nullptr);
    LogCatcher log;
    Launch(GameLanguage::English);
    EXPECT_TRUE(service.Pending().empty());
    ASSERT_EQ(log.lines().size(), 7u);
    EXPECT_EQ(log.levels()[2], platform::Log::Level::Warning);
}
