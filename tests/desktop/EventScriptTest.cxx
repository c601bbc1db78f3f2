// Window events for tests: read from a file with a clear message for a bad line, pushed into
// SDL's queue in time order when they are due.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/desktop/EventScript.h"
#include "support/TestEngine.h"

using desktop::EventScript;

namespace {

// A refusal must carry both the place and the reason, so each row is checked for two separate
// pieces of the message.
TEST(EventScriptTest, ABadLineIsRefusedWithItsFileAndLine) {
    struct Case {
        std::string line;
        std::string says;
    };
    const Case cases[] = {
        {"soon click 0.5 0.5", "starts with the time in seconds"},
        {"-1 click 0.5 0.5", "starts with the time in seconds"},
        {"1 click 1.5 0.5", "fractions of the window"},
        {"1 touch 0.5", "fractions of the window"},
        {"1 key NoSuchKey", "no key is called \"NoSuchKey\""},
        {"1 text", "text needs"},
        {"1 resize 5 5", "resize needs"},
        {"1 wave", "unknown event \"wave\""},
        {"1 shot", "shot needs a file name"},
        {"1 shot no-such-folder/a.png", "the folder \"no-such-folder\" of the shot does not exist"},
    };
    testing_support::TempFolder data;
    for (const Case& c : cases) {
        // The comment and the blank line put the bad line third. The reader has to skip both and
        // still count them, or the number would not match what an editor shows.
        data.Write("events", "# comment\n\n" + c.line + "\n");
        try {
            EventScript::Load(data.root() / "events");
            // Records the failure without leaving the loop, so the remaining rows still run.
            ADD_FAILURE() << c.line << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("events:3: "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(EventScript::Load(data.root() / "missing"), std::runtime_error);
}

TEST(EventScriptTest, EventsArePushedInTimeOrderWhenDue) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 200, 100, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    // Making the window can queue events of its own; they are cleared so that the checks start
    // from an empty queue.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    testing_support::TempFolder data;
    const std::string shot = (data.root() / "menu.png").string();
    // The key at 2 seconds is written first, so file order alone would give the wrong result.
    data.Write("events", "2 key Escape\n1 click 0.5 0.25\n1 shot " + shot + "\n1 text hi\n");
    EventScript script = EventScript::Load(data.root() / "events");
    // Empties the queue of mouse and keyboard events and returns their types; window events stay
    // behind. The mouse range is tried first on each pass, so mouse events come out ahead of
    // keyboard ones whatever order they were queued in. Only the order within a range is really
    // tested.
    auto drain = [] {
        std::vector<Uint32> types;
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP) == 1 ||
               SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_TEXTINPUT) == 1) {
            types.push_back(e.type);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                // The script gives fractions of the window: 0.5 of 200 is 100, and 0.25 of 100 is
                // 25.
                EXPECT_EQ(e.button.x, 100);
                EXPECT_EQ(e.button.y, 25);
            }
            if (e.type == SDL_TEXTINPUT) {
                EXPECT_STREQ(e.text.text, "hi");
            }
            if (e.type == SDL_KEYDOWN) {
                EXPECT_EQ(e.key.keysym.sym, SDLK_ESCAPE);
            }
        }
        return types;
    };
    EXPECT_TRUE(script.PushDue(0.5, window).empty());
    EXPECT_TRUE(drain().empty());
    // A shot is handed back to be taken of the frame drawn next, not pushed into SDL's queue.
    EXPECT_EQ(script.PushDue(1.0, window), (std::vector<std::filesystem::path>{shot}));
    // One click line becomes three events: the pointer moves there first, then the button goes
    // down and up.
    EXPECT_EQ(drain(), (std::vector<Uint32>{SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_TEXTINPUT}));
    // The key was due at 2 and the clock jumps from 1 to 5: a late event is still pushed, not
    // lost.
    script.PushDue(5.0, window);
    EXPECT_EQ(drain(), (std::vector<Uint32>{SDL_KEYDOWN, SDL_KEYUP}));
    // Each line is pushed once, so a later call finds nothing left.
    script.PushDue(9.0, window);
    EXPECT_TRUE(drain().empty());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
