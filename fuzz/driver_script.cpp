// A script for the headless driver, run by the driver against the game booted to its main menu:
// line splitting, the commands and their arguments, WHATs and CONDs. A script error (status 2)
// or a failed check (status 1) is the driver's answer, not a fault. The game lives on from one
// input to the next (booting per input would cost more than the script), and is booted again
// when a script quits it or leaves the menu.
//
// A script may ask for any amount of game time (`wait 3600` is a fair script, and an hour of frames
// under the sanitizers takes minutes): inputs asking for more than kGameTimeBudget are skipped, so
// that a slow script does not pass for a hang. The refusal of counts and times out of range is the
// driver's own and tested with it.
//
// This is the deep target, slow by nature; driver_parse feeds the line splitter and the
// `expect WHAT ~ "REGEX"` patterns without a game, by the million.
#include "FuzzHost.h"

#include <cstdlib>
#include <sstream>

#include "app/headless/Driver.h"
#include "platform/engine/Engine.h"

namespace {
constexpr double kGameTimeBudget = 30; // seconds of game time an input may ask for
constexpr double kUntilDefault = 30;   // what `until` waits without SECONDS
constexpr double kFrame = host::GameHost::kFrame;

// The game time a script asks for at most, counted from the lines' words as the driver splits them.
double GameTimeAskedFor(const std::string& text) {
    std::istringstream lines(text);
    double total = 0;
    for (std::string line; std::getline(lines, line);) {
        std::string error;
        const auto words = headless::SplitLine(line, error);
        if (!words || words->empty()) continue;
        const std::string& command = words->front().text;
        const auto number = [&](const std::string& word, double otherwise) {
            char* end = nullptr;
            const double v = std::strtod(word.c_str(), &end);
            return end != word.c_str() && *end == '\0' ? std::abs(v) : otherwise;
        };
        const std::string& last = words->back().text;
        total += kFrame * 4; // a tap, a drag: a few frames
        if (command == "wait" || command == "hold") total += number(last, 0);
        if (command == "until") total += words->back().quoted ? kUntilDefault : number(last, kUntilDefault);
        if (command == "step") total += words->size() > 1 ? number(last, 0) * kFrame : kFrame;
        // A NaN counts as too much.
        if (!(total <= kGameTimeBudget)) return total;
    }
    return total;
}

fuzz::GameFixture* fixture = nullptr;

// Steps the game booted from the splash until the main menu shows.
void StepToMenu() {
    platform::Engine& engine = fixture->game->engine();
    for (int frame = 0; frame < 600 && engine.scenes().activeSceneName() != "Start"; ++frame) fixture->game->Step();
    if (engine.scenes().activeSceneName() != "Start") std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fixture = &fuzz::StartGame({}, "");
    StepToMenu();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string text(fuzz::Bytes(bytes, size));
    if (!(GameTimeAskedFor(text) <= kGameTimeBudget)) return -1; // not kept in the corpus
    std::istringstream script{text};
    std::ostringstream out, err;
    headless::Driver(*fixture->game, out, err).Run(script, "fuzz");
    // A script that left the menu (a mission, a quit) leaves the game to a fresh boot, so that every
    // input starts from the menu or close to it and a mission's frames do not pile up.
    if (fixture->game->quitRequested() || fixture->game->engine().scenes().activeSceneName() != "Start") {
        fixture->game.reset(); // and its lock on the player folder
        fixture->game = fuzz::MakeHost(fixture->scratch, fixture->data, "");
        StepToMenu();
    }
    return 0;
}
