#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// One reminder the device is to show later.
struct Notification {
    int id = 0; // given by Schedule
    std::string title;
    std::string message;
    std::string ticker;      // the short text of the status bar
    double delaySeconds = 0; // after scheduledAt
    double scheduledAt = 0;  // seconds since the epoch on the caller's wall clock

    // --- Settings -----------------------------------------------------------------------------
    bool sound = true;
    bool vibrate = true;
    bool lights = true;
    std::string smallIcon;
    std::string largeIcon;
    std::string smallIconColor; // "#RRGGBB"; empty for the system's colour
    bool exact = false;         // at the very second rather than when convenient
    std::string importance = "Default";
    std::string group;
    std::string channelName;
    std::string channelId;
    bool multiLine = false;

    bool operator==(const Notification&) const = default;
};

// The reminders waiting to be shown, kept in `<data folder>/notifications.json` so that a later
// launch can list, cancel or replace them. The file is rewritten whole (temporary file, then
// rename) after every change; one that cannot be read is moved aside and logged, and the service
// starts empty.
class LocalNotificationService {
public:
    // The data folder is created when missing.
    explicit LocalNotificationService(std::filesystem::path dataFolder);

    // Keeps a copy of `notification` under a new identifier (larger than any given before, also
    // across launches) and returns it. Its `id` field is ignored. A notification that cannot be
    // kept (a time that is not a finite number, text that is not UTF-8) is logged and refused: 0.
    int Schedule(const Notification& notification);
    // Removes the one with this identifier; false when there is none.
    bool Cancel(int id);
    void CancelAll();
    // In the order they were scheduled.
    std::vector<Notification> Pending() const { return pending_; }

    const std::filesystem::path& file() const { return file_; }

private:
    void Load();
    void Save() const;

    std::filesystem::path file_;
    std::vector<Notification> pending_;
    int nextId_ = 1;
};

} // namespace platform
