// A template file through the resource store and the engine's instancing, the way the game
// loads a template and instances it: a file refused (DataError, naming it) is not a fault.
#include "FuzzHost.h"

#include "platform/engine/Engine.h"
#include "platform/object/DataError.h"

namespace {
std::unique_ptr<fuzz::ScratchFolder> scratch;
std::unique_ptr<host::GameHost> gameHost;
std::filesystem::path data;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    scratch = std::make_unique<fuzz::ScratchFolder>();
    data = fuzz::MakeDataFolder(*scratch, {"FuzzInput"});
    gameHost = fuzz::MakeHost(*scratch, data);
    std::atexit([] {
        gameHost.reset();
        scratch.reset();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    scratch->Write(data / "FuzzInput" / "Template.json", fuzz::Bytes(bytes, size));
    platform::Engine& engine = gameHost->engine();
    engine.resources().ClearCache();
    try {
        if (const auto source = engine.resources().Load<platform::Template>("FuzzInput/Template")) {
            engine.Destroy(engine.InstantiateOrThrow(*source));
            gameHost->Step();
        }
    } catch (const platform::DataError&) {
    }
    return 0;
}
