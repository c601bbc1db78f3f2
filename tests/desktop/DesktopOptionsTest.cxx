// The desktop program's command line: the game's options are read and checked as the driver's
// are, and the window's own refuse what they cannot do.

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/desktop/DesktopOptions.h"
#include "support/TestEngine.h"

namespace {

using desktop::DesktopOptions;

// Gives the refusal's text so that the table below can compare whole messages. A command line that
// parses gives "(accepted)", which equals no expected message, so a wrongly accepted row shows up
// as an ordinary mismatch. An exception not derived from std::runtime_error is not caught here and
// fails the test.
std::string RefusalOf(const std::vector<std::string>& args) {
    try {
        DesktopOptions::Parse(args);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(accepted)";
}

TEST(DesktopOptionsTest, BadCommandLinesAreRefusedInTheDriversWords) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The scale rows cover both sides of the range and three kinds of bad number. "0.5x" starts
    // with a good number, so the whole text has to be read, not just its front. "nan" compares
    // false with both ends, so a check for "below 0.25 or above 1" alone would let it in.
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--width"}, "the option --width needs a value"},
        {{"--data", "/nonexistent"}, "the data folder \"/nonexistent\" does not exist"},
        {{"--scene", "Scene1", "--level", "999"},
         "--level 999 is not a level of a map (1 to 40; --any-level allows more)"},
        {{"--scene", "Scene1", "--map", "Nope"}, "--map needs ChooseMapBtn1 to ChooseMapBtn4, not \"Nope\""},
        {{"--level", "3"}, "--map and --level go with --scene"},
        {{"--screenshot", "/nonexistent/x.png"},
         "--screenshot /nonexistent/x.png: the folder \"/nonexistent\" does not exist"},
        {{"--frames", "9", "--report", "/nonexistent/times.txt"},
         "--report /nonexistent/times.txt: the folder \"/nonexistent\" does not exist"},
        {{"--render-scale", "0.2"}, "--render-scale needs a number from 0.25 to 1, not \"0.2\""},
        {{"--render-scale", "1.5"}, "--render-scale needs a number from 0.25 to 1, not \"1.5\""},
        {{"--render-scale", "half"}, "--render-scale needs a number from 0.25 to 1, not \"half\""},
        {{"--render-scale", "0.5x"}, "--render-scale needs a number from 0.25 to 1, not \"0.5x\""},
        {{"--render-scale", "nan"}, "--render-scale needs a number from 0.25 to 1, not \"nan\""},
    };
    for (const Case& c : cases) {
        // The first argument names the row. Rows that share it, such as the two starting with
        // --scene, are told apart by the message they expect.
        EXPECT_EQ(RefusalOf(c.args), c.message) << c.args.front();
    }
    // Four rows rest on this folder being absent. Checked last, it also shows that parsing did not
    // create it.
    EXPECT_FALSE(std::filesystem::exists("/nonexistent"));
}

TEST(DesktopOptionsTest, AScreenshotGoesIntoAFolderThatIsThere) {
    testing_support::TempFolder work;
    const auto shot = work.root() / "shot.png";
    // Level 41 is one past the 40 of a map and passes only because of --any-level. That option
    // comes after --level here, so the level cannot be refused for its range before the rest of
    // the line is known.
    const auto options = DesktopOptions::Parse(
        {"--screenshot", shot.string(), "--scene", "Scene4", "--map", "ChooseMapBtn4", "--level", "41", "--any-level"});
    // Parse can return nothing, as it does for --help, so the result is tested before it is
    // dereferenced.
    ASSERT_TRUE(options);
    EXPECT_EQ(options->screenshot, shot);
    EXPECT_EQ(options->host.map, "ChooseMapBtn4");
    EXPECT_EQ(options->host.level, 41);
    EXPECT_TRUE(options->notes.empty());
}

TEST(DesktopOptionsTest, RenderScaleTakesTheRangeItsEndsIncluded) {
    EXPECT_FALSE(DesktopOptions::Parse({})->renderScale); // the graphics quality's
    for (const float scale : {0.25f, 0.5f, 1.0f}) {
        // std::to_string writes "0.250000", "0.500000" and "1.000000". All three values are exact
        // in binary, so the float read back can be compared with plain equality.
        EXPECT_EQ(DesktopOptions::Parse({"--render-scale", std::to_string(scale)})->renderScale, scale);
    }
}

TEST(DesktopOptionsTest, QualityIsTheStoredOneUnlessNamed) {
    // An unset value, not a default level, lets the caller tell "not named" from a level that was
    // asked for.
    EXPECT_FALSE(DesktopOptions::Parse({})->quality);
    EXPECT_EQ(DesktopOptions::Parse({"--quality", "low"})->quality, game::GraphicsQuality::Low);
    EXPECT_EQ(DesktopOptions::Parse({"--quality", "medium"})->quality, game::GraphicsQuality::Medium);
    EXPECT_EQ(DesktopOptions::Parse({"--quality", "high"})->quality, game::GraphicsQuality::High);
    // Names match exactly and in lower case: an empty value, a capital letter and a number are
    // refused like an unknown word.
    for (const char* bad : {"", "Low", "ultra", "2"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(DesktopOptions::Parse({"--quality", bad}), std::runtime_error);
    }
}

TEST(DesktopOptionsTest, SurfaceTexturesAndTheLogAreOffUnlessAsked) {
    EXPECT_FALSE(DesktopOptions::Parse({})->textures);
    EXPECT_TRUE(DesktopOptions::Parse({"--textures"})->textures);
    EXPECT_FALSE(DesktopOptions::Parse({})->log);
    EXPECT_TRUE(DesktopOptions::Parse({"--log"})->log);
}

TEST(DesktopOptionsTest, ALanguageWithoutTextsIsNamedInANote) {
    const auto klingon = DesktopOptions::Parse({"--lang", "Klingon"});
    ASSERT_TRUE(klingon);
    // Unlike a bad map or level, an unknown language does not stop the program: parsing succeeds
    // and the note carries the message.
    EXPECT_EQ(klingon->notes, std::vector<std::string>{"the game has no texts in \"Klingon\"; it shows English"});
    EXPECT_TRUE(DesktopOptions::Parse({"--lang", "ChineseTraditional"})->notes.empty());
}

TEST(DesktopOptionsTest, HelpListsTheWindowsAndTheGamesOptions) {
    // Asking for help is no error: nothing is thrown, and the empty result stands for "no options
    // to run with".
    EXPECT_FALSE(DesktopOptions::Parse({"--help"}));
    const std::string usage = DesktopOptions::Usage();
    for (const char* option :
         {"--width", "--render-scale", "--screenshot", "--bot", "--data", "--level", "--any-level", "--map"}) {
        // The two spaces before and the one after pin the option to the start of its own entry.
        // Without them "--level" would also be found inside "--any-level", and a mention in
        // another option's text would count.
        EXPECT_NE(usage.find(std::string("  ") + option + " "), std::string::npos) << option;
    }
}

} // namespace
