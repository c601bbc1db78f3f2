#pragma once

#include "core/boot/GameLanguage.h"

#include <string>

namespace game {

// The texts of the reminders a launch schedules: reminder 0 (one day later, the daily sign-in),
// 1 (three days, the free lucky draw) and 2 (five days, back to the fight), in the display
// language.
class NotificationInfo {
public:
    // One reminder. A new record holds the fallback texts.
    struct Info {
        std::string ticker = "Come back and have fun!";
        std::string title = "Come back and have fun!";
        std::string message = "You haven't played one day, waiting for you!";
    };

    // The single instance, created on first call; a launch starts again from reminder 0.
    static NotificationInfo& GetInstance();
    // A new launch starts the reminder count again (tests launch many times in one process).
    static void ResetInstance();

    NotificationInfo() = default;

    // The next reminder in `language`: 0, 1, 2 and then 2 again. A value outside the five
    // languages gives the fallback texts and still moves on to the next reminder.
    Info GetNotificationInfo(GameLanguage language);

private:
    Info _littleInfo;     // the record built last
    int messageIndex = 0; // which reminder comes next
};

} // namespace game
