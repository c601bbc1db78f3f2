#include "core/notifications/LocalNotificationManager.h"

#include "platform/device/LocalNotificationService.h"
#include "platform/log/Log.h"

#include <cmath>
#include <string>

namespace game {
namespace {

constexpr const char* ProductName = "Longshot";
constexpr const char* ApplicationId = "com.longshot.game";

} // namespace

LocalNotificationManager& LocalNotificationManager::Instance() {
    static LocalNotificationManager instance;
    return instance;
}

void LocalNotificationManager::Install(platform::LocalNotificationService* service) { Instance().service_ = service; }

platform::LocalNotificationService* LocalNotificationManager::Installed() { return Instance().service_; }

void LocalNotificationManager::CancelAllNotifications() {
    platform::Log::Info("CancelAll");
    if (service_ != nullptr) service_->CancelAll();
}

void LocalNotificationManager::SendCustomSchedule(const NotificationInfo::Info& info, double delayTime) {
    platform::Log::Info("ScheduleRepeated");
    if (!std::isfinite(delayTime) || delayTime < 0) {
        platform::Log::Error("reminder \"" + info.title + "\" not scheduled: bad delay " + std::to_string(delayTime) +
                             " s");
        return;
    }
    if (service_ == nullptr) {
        platform::Log::Warning("reminder \"" + info.title + "\" dropped: no notification service");
        return;
    }

    platform::Notification notification;
    notification.title = info.title;
    notification.message = info.message;
    notification.ticker = info.ticker;
    notification.delaySeconds = delayTime;
    notification.sound = true;
    notification.vibrate = true;
    notification.lights = true;
    notification.smallIcon = "bell"; // the service's built-in bell
    notification.smallIconColor = "#FFFFFF";
    notification.largeIcon = "app_icon";
    notification.exact = true;
    notification.importance = "High";
    notification.group = ProductName;
    notification.channelName = ProductName;
    notification.channelId = ApplicationId;
    notification.multiLine = true;
    service_->Schedule(notification); // the service hands out the identifier
}

} // namespace game
