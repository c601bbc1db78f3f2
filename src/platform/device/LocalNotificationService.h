// TEMPORARY: replaced on merge by the device's notification service.
#pragma once

#include <string>
#include <vector>

namespace platform {

// One local notification as handed to the device.
struct Notification {
    int id = 0; // given by the service when scheduled
    std::string title;
    std::string message;
    std::string ticker;
    double delaySeconds = 0; // from the moment it is scheduled
    double scheduledAt = 0;  // set by the service
    bool sound = false;
    bool vibrate = false;
    bool lights = false;
    std::string smallIcon;
    std::string largeIcon;
    std::string smallIconColor;
    bool exact = false;
    std::string importance;
    std::string group;
    std::string channelName;
    std::string channelId;
    bool multiLine = false;
};

// The device's local-notification service: notifications shown later, outside the application.
class LocalNotificationService {
  public:
    // Schedules `notification` and returns the new identifier it was given.
    int Schedule(const Notification& notification);
    // Withdraws every pending notification of the application.
    void CancelAll();
    std::vector<Notification> Pending() const;

  private:
    int lastId_ = 0;
    std::vector<Notification> pending_;
};

} // namespace platform
