// TEMPORARY: replaced on merge by the device's notification service.
//
// An in-memory stand-in that keeps what was scheduled, so that code scheduling notifications
// builds and its tests run before the real service lands.

#include "platform/device/LocalNotificationService.h"

namespace platform {

int LocalNotificationService::Schedule(const Notification& notification) {
    Notification scheduled = notification;
    scheduled.id = ++lastId_;
    pending_.push_back(scheduled);
    return scheduled.id;
}

void LocalNotificationService::CancelAll() { pending_.clear(); }

std::vector<Notification> LocalNotificationService::Pending() const { return pending_; }

} // namespace platform
