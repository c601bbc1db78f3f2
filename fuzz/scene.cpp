// A scene file through the engine's loader, in the game with every component type known: the
// objects are built, woken and run one frame. A file the loader refuses is logged and leaves
// the scene before it in place.
#include "FuzzHost.h"

#include "platform/engine/Engine.h"

namespace {
fuzz::GameFixture* fixture = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fixture = &fuzz::StartGame({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    host::GameHost& game = *fixture->game;
    fixture->scratch.Write(fixture->data / "Scenes" / "FuzzInput.json", fuzz::Bytes(bytes, size));
    if (game.engine().scenes().LoadSceneNow("FuzzInput")) game.Step();
    // Back to the empty scene, so that no input's objects live on into the next.
    game.engine().scenes().LoadSceneNow(fuzz::kEmptyScene);
    return 0;
}
