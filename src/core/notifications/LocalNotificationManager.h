#pragma once

#include "core/notifications/NotificationInfo.h"

namespace platform {
class LocalNotificationService;
}

namespace game {

// Schedules and withdraws the game's reminders through the device's local-notification service.
// The reminders live in the service: they outlast the game, and the next launch withdraws them.
class LocalNotificationManager {
public:
    // The single instance, created on first call.
    static LocalNotificationManager& Instance();

    // The device's service, installed by the front end; without one, reminders are dropped
    // (with a warning).
    static void Install(platform::LocalNotificationService* service);
    static platform::LocalNotificationService* Installed();

    // Withdraws every pending reminder of the application.
    void CancelAllNotifications();
    // Schedules `info` once, `delayTime` seconds from now, with a new identifier from the service,
    // sound, vibration and light, the bell icon tinted white, "app_icon" as large icon, exact
    // timing, high importance, the game's group and channel, multi-line text. A negative or
    // non-finite delay is refused (logged).
    void SendCustomSchedule(const NotificationInfo::Info& info, double delayTime);

    LocalNotificationManager(const LocalNotificationManager&) = delete;
    LocalNotificationManager& operator=(const LocalNotificationManager&) = delete;

private:
    LocalNotificationManager() = default;

    platform::LocalNotificationService* service_ = nullptr;
};

} // namespace game
