// A script for the headless driver, run by the driver against the game booted to its main menu:
// line splitting, the commands and their arguments, WHATs and CONDs. A script error (status 2)
// or a failed check (status 1) is the driver's answer, not a fault. The game lives on from one
// input to the next (booting per input would cost more than the script), and is booted again
// when a script quits it.
//
// The `expect WHAT ~ "REGEX"` matcher is reached through these scripts too; when it moves to a
// function of its own (with its match and depth limits), a target feeding it pattern and subject
// directly belongs beside this one (fuzz/driver_regex.cpp).
#include "FuzzHost.h"

#include <sstream>

#include "app/headless/Driver.h"
#include "platform/engine/Engine.h"

namespace {
std::unique_ptr<fuzz::ScratchFolder> scratch;
std::unique_ptr<host::GameHost> gameHost;
std::filesystem::path data;

void BootToMenu() {
    gameHost = fuzz::MakeHost(*scratch, data, "");
    for (int frame = 0; frame < 600 && gameHost->engine().scenes().activeSceneName() != "Start"; ++frame) gameHost->Step();
    if (gameHost->engine().scenes().activeSceneName() != "Start") std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    scratch = std::make_unique<fuzz::ScratchFolder>();
    data = fuzz::MakeDataFolder(*scratch, {});
    BootToMenu();
    std::atexit([] {
        gameHost.reset();
        scratch.reset();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::istringstream script{std::string(fuzz::Bytes(bytes, size))};
    std::ostringstream out, err;
    headless::Driver(*gameHost, out, err).Run(script, "fuzz");
    if (gameHost->quitRequested()) {
        gameHost.reset();
        BootToMenu();
    }
    return 0;
}
