#include "platform/device/LocalNotificationService.h"

#include "support/LogCatcher.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

using platform::LocalNotificationService;
using platform::Notification;
using testing_support::LogCatcher;
using testing_support::ReadBytes;
using testing_support::TempFolder;
using testing_support::WriteBytes;
namespace fs = std::filesystem;

namespace {

Notification Reminder(const std::string& title, double delay = 3600) {
    Notification n;
    n.title = title;
    n.message = title + " is waiting";
    n.delaySeconds = delay;
    n.scheduledAt = 1700000000.5;
    return n;
}

// Every field away from its default.
Notification EveryFieldSet() {
    Notification n;
    n.id = 999;                           // not kept: Schedule gives the id
    n.title = "\xe6\x97\xa5\xe6\x9c\xac"; // CJK in UTF-8
    n.message = "line one\nline \"two\"";
    n.ticker = "ticker";
    n.delaySeconds = 0.1;
    n.scheduledAt = 1712345678.25;
    n.sound = false;
    n.vibrate = false;
    n.lights = false;
    n.smallIcon = "icon_small";
    n.largeIcon = "icon_large";
    n.smallIconColor = "#FF8800";
    n.exact = true;
    n.importance = "High";
    n.group = "daily";
    n.channelName = "Rewards";
    n.channelId = "rewards";
    n.multiLine = true;
    return n;
}

std::vector<int> Ids(const std::vector<Notification>& list) {
    std::vector<int> ids;
    for (const Notification& n : list) ids.push_back(n.id);
    return ids;
}

} // namespace

TEST(LocalNotificationServiceTest, ScheduleGivesIncreasingIdsAndKeepsTheOrder) {
    TempFolder folder;
    LocalNotificationService service(folder.root());
    EXPECT_TRUE(service.Pending().empty());
    const int a = service.Schedule(Reminder("a"));
    const int b = service.Schedule(Reminder("b"));
    const int c = service.Schedule(Reminder("c", 60)); // sooner, but scheduled last
    EXPECT_GT(a, 0);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_EQ(Ids(service.Pending()), (std::vector<int>{a, b, c}));
    EXPECT_EQ(service.Pending()[1].title, "b");
    EXPECT_EQ(service.file(), folder / "notifications.json");
}

TEST(LocalNotificationServiceTest, EveryFieldIsKeptAcrossLaunches) {
    TempFolder folder;
    Notification expected = EveryFieldSet();
    {
        LocalNotificationService service(folder.root());
        expected.id = service.Schedule(EveryFieldSet());
        ASSERT_EQ(service.Pending().size(), 1u);
        EXPECT_EQ(service.Pending()[0], expected);
    }
    const LocalNotificationService later(folder.root());
    ASSERT_EQ(later.Pending().size(), 1u);
    EXPECT_EQ(later.Pending()[0], expected);
}

TEST(LocalNotificationServiceTest, CancelRemovesOneAndLastsAcrossLaunches) {
    TempFolder folder;
    int a = 0, b = 0, c = 0;
    {
        LocalNotificationService service(folder.root());
        a = service.Schedule(Reminder("a"));
        b = service.Schedule(Reminder("b"));
        c = service.Schedule(Reminder("c"));
        EXPECT_TRUE(service.Cancel(b));
        EXPECT_FALSE(service.Cancel(b));
        EXPECT_FALSE(service.Cancel(12345));
        EXPECT_EQ(Ids(service.Pending()), (std::vector<int>{a, c}));
    }
    const LocalNotificationService later(folder.root());
    EXPECT_EQ(Ids(later.Pending()), (std::vector<int>{a, c}));
}

TEST(LocalNotificationServiceTest, ALaterLaunchReplacesWhatAnEarlierOneScheduled) {
    TempFolder folder;
    int old = 0;
    {
        LocalNotificationService first(folder.root());
        first.Schedule(Reminder("come back"));
        old = first.Schedule(Reminder("free spin"));
    }
    int fresh = 0;
    {
        LocalNotificationService second(folder.root());
        EXPECT_EQ(second.Pending().size(), 2u);
        second.CancelAll();
        EXPECT_TRUE(second.Pending().empty());
        fresh = second.Schedule(Reminder("daily gift", 86400));
        EXPECT_GT(fresh, old) << "ids keep increasing across launches, even after CancelAll";
    }
    const LocalNotificationService third(folder.root());
    ASSERT_EQ(third.Pending().size(), 1u);
    EXPECT_EQ(third.Pending()[0].id, fresh);
    EXPECT_EQ(third.Pending()[0].title, "daily gift");
    EXPECT_EQ(third.Pending()[0].delaySeconds, 86400);
}

TEST(LocalNotificationServiceTest, WritesLeaveNoTemporaryFilesBehind) {
    TempFolder folder;
    LocalNotificationService service(folder.root());
    const int id = service.Schedule(Reminder("a"));
    service.Schedule(Reminder("b"));
    service.Cancel(id);
    service.CancelAll();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.root())) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"notifications.json"});
}

TEST(LocalNotificationServiceTest, CreatesAMissingDataFolder) {
    TempFolder folder;
    LocalNotificationService service(folder / "new" / "data");
    service.Schedule(Reminder("a"));
    EXPECT_TRUE(fs::is_regular_file(folder / "new" / "data" / "notifications.json"));
}

TEST(LocalNotificationServiceTest, NotificationsTheFileCouldNotHoldAreRefused) {
    TempFolder folder;
    LocalNotificationService service(folder.root());
    const int kept = service.Schedule(Reminder("kept"));
    struct Case {
        const char* name;
        Notification notification;
    };
    Notification nanDelay = Reminder("nan"), infAt = Reminder("inf"), badText = Reminder("bad");
    nanDelay.delaySeconds = std::nan("");
    infAt.scheduledAt = std::numeric_limits<double>::infinity();
    badText.message = "\xff\xfe not UTF-8";
    const Case cases[] = {{"NaN delay", nanDelay}, {"infinite time", infAt}, {"invalid UTF-8", badText}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCatcher log;
        EXPECT_EQ(service.Schedule(c.notification), 0);
        EXPECT_EQ(log.errors().size(), 1u);
    }
    EXPECT_EQ(Ids(service.Pending()), std::vector<int>{kept});
    const LocalNotificationService later(folder.root());
    EXPECT_EQ(Ids(later.Pending()), std::vector<int>{kept});
}

TEST(LocalNotificationServiceTest, AnUnreadableFileIsMovedAsideAndTheServiceStartsEmpty) {
    const std::pair<const char*, std::string> cases[] = {
        {"garbage", "\x01\x02 not json at all"},
        {"empty", ""},
        {"cut short", R"({"version":1,"nextId":3,"pending":[{"id":1,"title":"a"},)"},
        {"not an object", "[1, 2, 3]"},
        {"other version", R"({"version":7,"nextId":3,"pending":[]})"},
        {"no list", R"({"version":1,"nextId":3})"},
        {"entry not an object", R"({"version":1,"nextId":3,"pending":[5]})"},
        {"entry without id", R"({"version":1,"nextId":3,"pending":[{"title":"a"}]})"},
        {"id not positive", R"({"version":1,"nextId":3,"pending":[{"id":-2}]})"},
        {"field of the wrong type", R"({"version":1,"nextId":3,"pending":[{"id":1,"sound":"yes"}]})"},
        {"time of the wrong type", R"({"version":1,"nextId":3,"pending":[{"id":1,"delaySeconds":"soon"}]})"},
        {"id twice", R"({"version":1,"nextId":3,"pending":[{"id":1},{"id":1}]})"},
        {"bad nextId", R"({"version":1,"nextId":"three","pending":[]})"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        TempFolder folder;
        const fs::path file = folder / "notifications.json";
        WriteBytes(file, text);
        LogCatcher log;
        {
            LocalNotificationService service(folder.root());
            EXPECT_TRUE(service.Pending().empty());
            EXPECT_EQ(ReadBytes(folder / "notifications.json.corrupt-1"), text);
            EXPECT_TRUE(log.HasError(file.string(), "notifications.json.corrupt-1"));
            EXPECT_GT(service.Schedule(Reminder("after")), 0);
        }
        const LocalNotificationService later(folder.root());
        ASSERT_EQ(later.Pending().size(), 1u);
        EXPECT_EQ(later.Pending()[0].title, "after");
        EXPECT_EQ(log.errors().size(), 1u) << "the rewritten file reads cleanly";
    }
}

TEST(LocalNotificationServiceTest, MissingFieldsTakeTheirDefaultsAndIdsStayAheadOfPendingOnes) {
    TempFolder folder;
    // A file whose counter lags behind its entries must not hand out a pending id again.
    WriteBytes(folder / "notifications.json", R"({"version":1,"nextId":2,"pending":[{"id":5,"title":"old"}]})");
    LocalNotificationService service(folder.root());
    ASSERT_EQ(service.Pending().size(), 1u);
    Notification expected;
    expected.id = 5;
    expected.title = "old";
    EXPECT_EQ(service.Pending()[0], expected);
    EXPECT_GT(service.Schedule(Reminder("new")), 5);
}

TEST(LocalNotificationServiceTest, TheFileIsPlainJson) {
    TempFolder folder;
    LocalNotificationService service(folder.root());
    const int id = service.Schedule(EveryFieldSet());
    const auto doc = nlohmann::json::parse(ReadBytes(folder / "notifications.json"));
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["nextId"], id + 1);
    ASSERT_EQ(doc["pending"].size(), 1u);
    EXPECT_EQ(doc["pending"][0]["id"], id);
    EXPECT_EQ(doc["pending"][0]["smallIconColor"], "#FF8800");
    EXPECT_EQ(doc["pending"][0]["channelId"], "rewards");
}
