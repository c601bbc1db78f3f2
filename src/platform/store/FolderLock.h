#pragma once

#include <filesystem>
#include <string>

namespace platform {

// An advisory lock on a folder for as long as the object lives, so that a second copy of the
// program can tell that the first is using it. It is an flock on a lock file in the folder, which
// the system lets go of however the holder ends; the holder's process id is written into the file
// for the second copy's message.
class FolderLock {
public:
    FolderLock(const std::filesystem::path& folder, const std::string& fileName);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Not held because another process holds it (not because of an error).
    bool heldElsewhere() const { return heldElsewhere_; }
    // Why the lock is not held: "process N holds it" or the system's error.
    const std::string& reason() const { return reason_; }

private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
    std::string reason_;
};

} // namespace platform
