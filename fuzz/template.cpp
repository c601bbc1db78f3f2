// A template file through the resource store and the engine's instancing, the way the game
// loads a template and instances it: a file refused (DataError, naming it) is not a fault.
#include "FuzzHost.h"

#include "platform/engine/Engine.h"
#include "platform/object/DataError.h"

namespace {
fuzz::GameFixture* fixture = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fixture = &fuzz::StartGame({"FuzzInput"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    fixture->scratch.Write(fixture->data / "FuzzInput" / "Template.json", fuzz::Bytes(bytes, size));
    platform::Engine& engine = fixture->game->engine();
    engine.resources().ClearCache();
    try {
        if (const auto source = engine.resources().Load<platform::Template>("FuzzInput/Template")) {
            engine.Destroy(engine.InstantiateOrThrow(*source));
            fixture->game->Step();
        }
    } catch (const platform::DataError&) {
    }
    return 0;
}
