// A scene file through the engine's loader, in the game with every component type known: the
// objects are built, woken and run one frame. A file the loader refuses is logged and leaves
// the scene before it in place.
#include "FuzzHost.h"

#include "platform/engine/Engine.h"

namespace {
std::unique_ptr<fuzz::ScratchFolder> scratch;
std::unique_ptr<host::GameHost> gameHost;
std::filesystem::path data;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    scratch = std::make_unique<fuzz::ScratchFolder>();
    data = fuzz::MakeDataFolder(*scratch, {});
    gameHost = fuzz::MakeHost(*scratch, data);
    std::atexit([] {
        gameHost.reset();
        scratch.reset();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    scratch->Write(data / "Scenes" / "FuzzInput.json", fuzz::Bytes(bytes, size));
    if (gameHost->engine().scenes().LoadSceneNow("FuzzInput")) gameHost->Step();
    // Back to the empty scene, so that no input's objects live on into the next.
    gameHost->engine().scenes().LoadSceneNow(fuzz::kEmptyScene);
    return 0;
}
