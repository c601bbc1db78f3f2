#include "app/host/GameHost.h"

#include <nlohmann/json.hpp>

#include "app/host/GameComponents.h"
#include "core/boot/LoadingOnces.h"
#include "core/config/GameConst.h"
#include "core/notifications/LocalNotificationManager.h"
#include "platform/engine/Services.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/store/SafeFile.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"

namespace host {
namespace {

// The application packages this machine reports as installed: "installedPackages" of
// Config/Device (a desktop has no package manager). A malformed file is logged and ignored.
std::vector<std::string> InstalledPackagesSetting(const platform::Resources& resources) {
    std::vector<std::string> packages;
    const auto text = resources.LoadText("Config/Device");
    if (!text) return packages;
    const nlohmann::json settings = nlohmann::json::parse(*text, nullptr, false);
    const auto list = settings.is_object() ? settings.find("installedPackages") : settings.end();
    if (!settings.is_object() || list == settings.end() || !list->is_array()) {
        platform::Log::Error("Config/Device: \"installedPackages\" must be a list of package identifiers");
        return packages;
    }
    for (const auto& name : *list) {
        if (name.is_string()) {
            packages.push_back(name.get<std::string>());
        } else {
            platform::Log::Error("Config/Device: installedPackages holds " + name.dump() +
                                 ", not a package identifier");
        }
    }
    return packages;
}

} // namespace

GameHost::GameHost(HostOptions options) : options_(std::move(options)) {
    const std::filesystem::path home = options_.home.empty() ? platform::Device::DefaultDataFolder() : options_.home;
    std::error_code ec;
    std::filesystem::create_directories(home, ec);
    OpenStore(home);
    platform::PlayerPrefs::Install(store_.get());
    device_ = std::make_unique<platform::Device>(
        home, options_.language.empty() ? platform::Device::LanguageFromEnvironment() : options_.language,
        options_.operatingSystem.empty() ? platform::Device::DescribeThisMachine() : options_.operatingSystem);
    device_->SetScreenSize(options_.screenWidth, options_.screenHeight);
    if (!options_.deviceId.empty()) device_->SetUniqueIdentifier(options_.deviceId);
    notifications_ = std::make_unique<platform::LocalNotificationService>(home);
    clock_ = std::make_unique<platform::WallClock>(options_.clock.value_or(platform::WallClock::SystemNow()));
    backend_ = std::make_unique<BackendEndpoint>(options_.backend, home, options_.data);

    engine_ = std::make_unique<platform::Engine>(platform::Engine::Options{options_.data, options_.seed});
    auto& services = engine_->Get<platform::Services>();
    services.device = device_.get();
    services.notifications = notifications_.get();
    services.store = store_.get();
    services.clock = clock_.get();
    services.serviceUrl = backend_->url();
    // Input and the pointer dispatch from the start (each runs in its own phase of the frame).
    engine_->Get<platform::Input>();
    engine_->Get<platform::EventSystem>();
    engine_->Get<platform::Screen>().SetSize(options_.screenWidth, options_.screenHeight);
    SetUpAds();
    device_->SetInstalledPackages(InstalledPackagesSetting(engine_->resources()));
    host::RegisterGameComponents(engine_->registry());
    game::LocalNotificationManager::Install(notifications_.get());
}

// One copy of the game at a time keeps its progress in a player folder: a second one would have
// every write wait on the first's and be dropped. It plays on, with the store in memory.
void GameHost::OpenStore(const std::filesystem::path& home) {
    const std::filesystem::path file = home / "prefs.db";
    folderLock_ = std::make_unique<platform::FolderLock>(home, kFolderLockFile);
    if (folderLock_->heldElsewhere()) {
        platform::Log::Error("the player folder " + home.string() + " is in use by another copy of the game (" +
                             folderLock_->reason() +
                             "); this copy keeps its progress in memory only: close the other copy and start again "
                             "to keep it");
        store_ = std::make_unique<platform::PreferenceStore>(file, platform::PreferenceStore::Keeping::InMemory);
        return;
    }
    if (folderLock_->held()) {
        for (const auto& left : platform::SafeFile::RemoveStaleTemporaries(home))
            platform::Log::Info("removed " + left.string() + ", left by a write that was cut short");
    }
    store_ = std::make_unique<platform::PreferenceStore>(file);
}

void GameHost::SetUpAds() {
    if (options_.ads == kNoAds) return;
    platform::LocalAdSettings settings;
    std::string error;
    if (const auto text = engine_->resources().LoadText("Config/Ads")) {
        const auto j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_discarded()) {
            platform::Log::Error("Config/Ads: not JSON; the simulated network keeps its defaults");
        } else if (auto it = j.find("localNetwork"); it != j.end() && !settings.Read(*it, error)) {
            platform::Log::Error("Config/Ads: localNetwork: " + error);
        }
    }
    // The command line was checked when it was read.
    if (!options_.ads.empty() && !settings.ApplyOverrides(options_.ads, error)) platform::Log::Error("--ads: " + error);
    auto& network = engine_->Get<platform::LocalAdNetwork>();
    network.Configure(std::move(settings));
    auto& services = engine_->Get<platform::Services>();
    services.mediation = &network;
    services.adNetwork = &network;
}

GameHost::~GameHost() {
    engine_.reset();
    // A host made after this one has installed its own; leave those in place.
    if (game::LocalNotificationManager::Installed() == notifications_.get())
        game::LocalNotificationManager::Install(nullptr);
    if (platform::PlayerPrefs::Installed() == store_.get()) platform::PlayerPrefs::Install(nullptr);
}

bool GameHost::Boot() {
    if (options_.scene.empty()) return engine_->scenes().LoadSceneNow(kSplashScene);
    game::GameConst& gc = game::GameConst::GetInstance();
    gc.currentMapName = options_.map;
    gc.currentMapLevel = options_.level;
    if (!engine_->scenes().LoadSceneNow(options_.scene)) return false;
    // A scene started directly still gets the persistent root the splash would have made: it
    // picks the display language and holds the run's state.
    if (!game::LoadingOnces::Instance) {
        if (auto root = engine_->resources().Load<platform::Template>("LoadingOnce/LoadingOnce")) {
            if (platform::GameObject* go = engine_->Instantiate(*root)) go->SetName("LoadingOnces");
        }
    }
    return true;
}

std::string GameHost::BootError() const {
    return "the scene \"" + (options_.scene.empty() ? std::string(kSplashScene) : options_.scene) +
           "\" could not be loaded from " + options_.data.string();
}

void GameHost::Step(float dt) {
    engine_->Step(dt);
    clock_->Advance(dt);
}

bool GameHost::quitRequested() const { return engine_->quitRequested() || device_->quitRequested(); }

void GameHost::Quit() {
    platform::PlayerPrefs::Save();
    engine_->Quit();
}

} // namespace host
