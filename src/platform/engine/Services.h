#pragma once

#include <string>

#include "platform/engine/EngineSystem.h"

namespace platform {

class AdNetwork;
class Device;
class LocalNotificationService;
class MediationNetwork;
class PreferenceStore;
class WallClock;

// The device services a front end provides to the running engine (it owns them; they outlive
// the engine's objects). Each may be missing in a unit test.
class Services : public EngineSystem {
public:
    using EngineSystem::EngineSystem;

    Device* device = nullptr;
    LocalNotificationService* notifications = nullptr;
    PreferenceStore* store = nullptr;
    WallClock* clock = nullptr;
    // The two ad networks (both missing: the game runs with no ads).
    MediationNetwork* mediation = nullptr;
    AdNetwork* adNetwork = nullptr;
    // The game's back-end service, as "http://host:port"; empty: none (the game plays offline).
    std::string serviceUrl;
};

} // namespace platform
