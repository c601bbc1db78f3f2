#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/host/BackendEndpoint.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/device/Device.h"
#include "platform/device/LocalNotificationService.h"
#include "platform/device/WallClock.h"
#include "platform/engine/Engine.h"
#include "platform/resources/DataFolder.h"
#include "platform/store/FolderLock.h"
#include "platform/store/PreferenceStore.h"

namespace host {

// How a front end runs the game: the folders, the device it pretends to be, the seed and where
// to start.
struct HostOptions {
    std::filesystem::path data = platform::DefaultDataFolder();
    std::filesystem::path home;  // empty: the user's data folder
    std::string language;        // empty: from the environment
    std::string operatingSystem; // empty: this machine's
    std::uint64_t seed = 1;
    std::optional<double> clock;      // local wall-clock seconds at start; empty: now
    std::string backend = "embedded"; // "embedded", "offline" or a URL
    std::string deviceId;             // empty: the one kept in the player's folder
    std::string ads;   // empty: the settings' simulated network; "none"; or "fill=…,latency=…,fail=…"
    std::string scene; // empty: boot from the splash
    std::string map = "ChooseMapBtn1";
    int level = 1;
    int screenWidth = 1334;
    int screenHeight = 750;
};

// The game running on one engine with the player's store, device and clock. Front ends own one
// and step it; the members are ordered so the engine goes before the services it uses.
class GameHost {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr const char* kSplashScene = "Splash";

    explicit GameHost(HostOptions options);
    ~GameHost();

    // Loads the first scene: the splash, or the scene of the options. False when it is missing.
    bool Boot();
    // What a front end says when Boot fails: which scene could not be loaded.
    std::string BootError() const;
    void Step(float dt = kFrame);
    bool quitRequested() const;
    // Quits the way the game does: stores flushed.
    void Quit();

    platform::Engine& engine() { return *engine_; }
    platform::Device& device() { return *device_; }
    platform::PreferenceStore& store() { return *store_; }
    platform::LocalNotificationService& notifications() { return *notifications_; }
    platform::WallClock& clock() { return *clock_; }
    // The back-end service's address for this run; empty: offline.
    const std::string& backendUrl() const { return backend_->url(); }
    const HostOptions& options() const { return options_; }
    // The simulated ad network of this run; nullptr with --ads none.
    platform::LocalAdNetwork* ads() const { return engine_->Find<platform::LocalAdNetwork>(); }

    // The word of --ads for a run with no ad network.
    static constexpr const char* kNoAds = "none";

private:
    // The lock file that tells a second copy of the game the player folder is taken.
    static constexpr const char* kFolderLockFile = "instance.lock";

    void OpenStore(const std::filesystem::path& home);
    // The simulated ad network from Config/Ads and the command line, unless --ads none.
    void SetUpAds();

    HostOptions options_;
    std::unique_ptr<platform::FolderLock> folderLock_;
    std::unique_ptr<platform::PreferenceStore> store_;
    std::unique_ptr<platform::Device> device_;
    std::unique_ptr<platform::LocalNotificationService> notifications_;
    std::unique_ptr<platform::WallClock> clock_;
    std::unique_ptr<BackendEndpoint> backend_;
    std::unique_ptr<platform::Engine> engine_;
};

} // namespace host
