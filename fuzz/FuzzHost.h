#pragma once

// The game on a host of its own for the targets whose reader needs a running game: offline, no
// ad network, booted straight into an empty scene with the persistent root the splash makes, or
// (with an empty `scene`) from the splash as a player starts it. `data` is a MakeDataFolder.

#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "app/host/GameHost.h"

namespace fuzz {

inline constexpr const char* kEmptyScene = "FuzzEmpty";

inline std::unique_ptr<host::GameHost> MakeHost(const ScratchFolder& scratch, const std::filesystem::path& data,
                                                std::string scene = kEmptyScene) {
    scratch.Write(data / "Scenes" / (std::string(kEmptyScene) + ".json"), R"({"objects": []})");
    host::HostOptions options;
    options.data = data;
    options.home = scratch.root() / "home";
    options.language = "English";
    options.operatingSystem = "Android OS 9 / API-28";
    options.clock = 1.7e9;
    options.backend = "offline";
    options.ads = host::GameHost::kNoAds;
    options.scene = std::move(scene);
    auto game = std::make_unique<host::GameHost>(options);
    if (!game->Boot()) std::abort();
    game->Step();
    return game;
}

// A target's scratch folder, its data folder and the game on them, made once by StartGame.
struct GameFixture {
    ScratchFolder scratch;
    std::filesystem::path data;
    std::unique_ptr<host::GameHost> game;
};

inline GameFixture& StartGame(std::initializer_list<std::string_view> own, std::string scene = kEmptyScene) {
    static std::unique_ptr<GameFixture> fixture;
    QuietLog();
    fixture = std::make_unique<GameFixture>();
    fixture->data = MakeDataFolder(fixture->scratch, own);
    fixture->game = MakeHost(fixture->scratch, fixture->data, std::move(scene));
    // At exit the game is not taken down: the singletons its last hooks use may already be gone
    // by then (a front end's game goes before them, when main returns). It stays reachable, so
    // no leak is reported; only the folder goes.
    std::atexit([] {
        static host::GameHost* const kept = fixture->game.release();
        (void)kept;
        fixture.reset();
    });
    return *fixture;
}

} // namespace fuzz
