/*
 * Plays a text script against a game host: each line is split into words, looked up in the command
 * table and run by the handler that its entry names. Three static tables, for commands, printable
 * values and conditions to wait for, drive the dispatch, the argument checks, the usage errors and
 * the help text. Handlers advance the game through StepFrame, so the built-in player and the
 * pacing of network requests apply however a frame is asked for. Input is queued first and seen by
 * the game in the frame stepped after it. A mistake in the script ends the run as an error, and a
 * game that does not do what the script asks ends it as a failure.
 */
#include "app/headless/Driver.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <istream>
#include <ostream>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/headless/Pattern.h"
#include "core/save/ArchiveData.h"
#include "core/ui/UIGameController.h"
#include "core/ui/UIMainController.h"
#include "core/ui/UIType.h"
#include "mission/GameManager.h"
#include "online/BackendManager.h"
#include "platform/audio/Audio.h"
#include "platform/device/Device.h"
#include "platform/device/WallClock.h"
#include "platform/input/Input.h"
#include "platform/kits/fps/PlayerEventHub.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace headless {
namespace {
// The number of moves a drag is spread over. With the press and the lift, a drag takes 12 frames.
constexpr int kDragFrames = 10;
// The most a command may ask for: larger counts and times are mistakes, and would otherwise be
// cut short or run for hours. A million frames is four and a half hours of game at 60 a second.
constexpr long long kMaxFrames = 1'000'000;
constexpr long long kMaxSeconds = 86'400; // a day of game time

// Rebuilds script text for error messages, starting at word `from`. Quoted words get their quotes
// back, so a message shows whether a word was given as a value or as a bare name.
std::string Join(std::span<const Word> words, size_t from) {
    std::string out;
    for (size_t i = from; i < words.size(); ++i) {
        if (!out.empty()) out += ' ';
        out += words[i].quoted ? "\"" + words[i].text + "\"" : words[i].text;
    }
    return out;
}

// The error for a count or time outside 0 to `most`.
std::string OutOfRange(const char* command, const std::string& value, const char* unit, long long most) {
    // Gives, for example, "step 2000000: frames must be from 0 to 1000000". The value is passed as
    // the script wrote it, not as the parsed number.
    return std::string(command) + " " + value + ": " + unit + " must be from 0 to " + std::to_string(most);
}

// Accepts a text only if the whole of it is one finite number: "1e3" gives 1000, while "10s" fails
// because stod stops after two characters. Words that stod reads as infinity or not-a-number fail
// the isfinite test. Callers add their own rules for sign, range and whole numbers.
std::optional<double> ParseNumber(const std::string& text) {
    try {
        size_t used = 0;
        const double v = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    } catch (...) {
        // stod throws both for text that is no number and for one too large for a double; callers
        // treat the two alike, as no value.
        return std::nullopt;
    }
}

nlohmann::json Number(double v) {
    // A whole value is stored as an integer so that it prints as 3600 and not 3600.0. The limit of
    // 9e15 lies just under 2^53, up to which a double holds whole numbers exactly, and keeps the
    // cast well inside long long. Infinity passes the floor test but not the limit.
    if (std::floor(v) == v && std::fabs(v) < 9e15) return static_cast<long long>(v);
    return v;
}

// A float in the shortest form that reads back as the same float (0.3, not 0.30000001).
nlohmann::json FloatNumber(float v) {
    // JSON has no infinity or not-a-number, so such a value becomes null.
    if (!std::isfinite(v)) return nullptr;
    // Going through the short text matters: a float handed straight to the JSON value would be
    // widened to double and print its extra digits.
    return nlohmann::json::parse(FormatFloat(v));
}

// The state names a script may wait for. UntilState compares the word with GameStateName, so a
// name here has to match that function's spelling or the wait can never succeed.
const char* const kStateNames[] = {"GameStart", "Gaming", "Pause", "GameEnd"};

// Lets a mistyped state be refused as a usage error at once, instead of showing up as a time-out.
bool IsStateName(std::string_view name) {
    return std::find(std::begin(kStateNames), std::end(kStateNames), name) != std::end(kStateNames);
}

// The usage line of a word of the script: each of the forms its help line gives (split at " | "),
// written out whole, between `before` and `after`.
std::string UsageOf(const host::HelpEntry& help, std::string_view before = "", std::string_view after = "") {
    // An entry without a value is a word that stands alone, such as pause.
    if (help.value.empty()) return std::string(help.name) + " takes no arguments";
    std::string usage = "usage: ";
    std::string_view forms = help.value;
    for (bool first = true; !forms.empty(); first = false) {
        // Only a bar with a blank on both sides parts two forms, so "on [head|body|miss] | off"
        // gives two and "on|off" stays one. For clock the result is "usage: clock +SECONDS | clock
        // YYYY-MM-DDTHH:MM:SS"; for a condition, `before` and `after` make it "usage: until scene
        // NAME [SECONDS]".
        const size_t bar = forms.find(" | ");
        usage += std::string(first ? "" : " | ") + std::string(before) + std::string(help.name) + " " +
                 std::string(forms.substr(0, bar)) + std::string(after);
        // The 3 steps over " | ". After the last form the rest becomes empty, which ends the loop.
        forms = bar == std::string_view::npos ? std::string_view() : forms.substr(bar + 3);
    }
    return usage;
}

// Looks a word up in one of the three tables; any entry type with a `help.name` will do. The
// pointer leads into the table itself, so it is valid as long as the table is, and the tables here
// are static.
template <class E>
const E* Find(std::span<const E> table, std::string_view name) {
    const auto it = std::find_if(table.begin(), table.end(), [&](const E& e) { return e.help.name == name; });
    return it == table.end() ? nullptr : &*it;
}

// Whether the words after a command, WHAT or COND fit its help line.
template <class E>
bool Fits(const E& entry, std::span<const Word> args) {
    // The order counts: `fits` runs only once the number of words is right, so an entry's lambda
    // may index its words up to minArgs without a test of its own.
    return args.size() >= entry.minArgs && args.size() <= entry.maxArgs && (!entry.fits || entry.fits(args));
}

template <class E>
std::vector<host::HelpEntry> HelpOf(std::span<const E> table) {
    std::vector<host::HelpEntry> help;
    for (const E& e : table) help.push_back(e.help);
    return help;
}

constexpr size_t kAny = static_cast<size_t>(-1); // no limit on the words that follow

// The driver's `visible`: a widget (an object with a rectangle on a canvas) must also be drawn;
// any other object, a player or a soldier, only needs to be active.
bool IsVisible(const platform::GameObject* go) {
    // A null object counts as not visible, so callers can pass the result of FindPath straight in.
    if (!go || !go->activeInHierarchy()) return false;
    return !go->GetComponent<platform::RectTransform>() || platform::IsDrawn(*go);
}
} // namespace

// The streams are kept by reference and must outlive the driver. The bot is tied to the same
// engine that the driver steps.
Driver::Driver(host::GameHost& host, std::ostream& out, std::ostream& err)
    : host_(host), out_(out), err_(err), bot_(host.engine()) {}

// Runs until the script ends, a command stops it, or the game asks to quit. Reaching the end or
// quitting gives Ok; a failed command and a faulty script give different results, so the caller
// can tell them apart.
Driver::Status Driver::Run(std::istream& script, const std::string& scriptName) {
    scriptName_ = scriptName;
    std::string line;
    int lineNo = 0;
    while (std::getline(script, line)) {
        // Counted before anything can skip the line, so the numbers in messages match the script
        // as an editor shows it.
        ++lineNo;
        std::string error;
        auto words = SplitLine(line, error);
        if (!words) {
            err_ << scriptName_ << ":" << lineNo << ": " << error << "\n";
            return Status::ScriptError;
        }
        if (words->empty()) continue;
        switch (Execute(lineNo, *words)) {
        case Outcome::Continue:
            break;
        case Outcome::Failed:
            return Status::Failed;
        case Outcome::Error:
            return Status::ScriptError;
        case Outcome::Quit:
            return Status::Ok;
        }
        // The game may quit by itself during the frames a command steps. The rest of the script is
        // then dropped and the run still counts as Ok.
        if (host_.quitRequested()) return Status::Ok;
    }
    return Status::Ok;
}

// Writes "name:12: message" and hands the outcome back, so a handler can report and return in one
// statement.
Driver::Outcome Driver::Report(int line, const std::string& message, Outcome outcome) {
    err_ << scriptName_ << ":" << line << ": " << message << "\n";
    return outcome;
}

// For a mistake in the script itself: wrong words, a bad number, something this run does not have.
Driver::Outcome Driver::Error(const Context& ctx, const std::string& message) {
    return Report(ctx.line, message, Outcome::Error);
}

// For a sound command that the game did not satisfy: a missing object, a time-out, a value other
// than the expected one.
Driver::Outcome Driver::Fail(const Context& ctx, const std::string& message) {
    return Report(ctx.line, message, Outcome::Failed);
}

// The one way the driver advances the game. The bot goes first, so that what it does is in place
// for the frame about to run.
void Driver::StepFrame() {
    bot_.BeforeFrame();
    // kFrame is a number of seconds as a double; the conversion gives the clock's own unit, which
    // sleep_until needs when it is added to a time point.
    const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(host::GameHost::kFrame));
    // Frames normally run as fast as they can. While a request is in flight they are held to real
    // time, as otherwise game time would race ahead and time-outs could pass before an answer had
    // a chance to arrive.
    if (const auto* http = host_.engine().Find<platform::HttpClient>(); http && http->inFlight() > 0)
        std::this_thread::sleep_until(lastFrame_ + frame);
    // Taken after the sleep, so the spacing is measured from the start of one frame to the start
    // of the next. It is recorded without requests too, so the first paced frame has a recent time
    // to count from.
    lastFrame_ = std::chrono::steady_clock::now();
    host_.Step();
}

// Each entry holds the help line, the least and most words that may follow, the handler and, if
// needed, a further check of the words. Execute applies these before the handler runs, so handlers
// index ctx.words without checking its size. A changed count or check here must be matched in the
// handler. The table is built on the first call and stays for the life of the program, so the
// spans remain valid.
std::span<const Driver::Command> Driver::Commands() {
    static const Command kCommands[] = {
        {{"step", "[N]", "run N frames (1 if omitted)"}, 0, 1, &Driver::CmdStep},
        {{"wait", "SECONDS", "run frames until SECONDS of scaled game time have passed"}, 1, 1, &Driver::CmdWait},
        {{"until", "COND [SECONDS]", "run frames until COND holds; fails after SECONDS of game time (30)"},
         1,
         kAny,
         &Driver::CmdUntil},
        {{"tap", "PATH", "press and release a finger on the centre of the widget"}, 1, 1, &Driver::CmdTap},
        {{"drag", "PATH DX DY", "press on the widget, move by (DX, DY) reference units, release"},
         3,
         3,
         &Driver::CmdDrag},
        {{"hold", "PATH SECONDS", "keep a finger on a control for SECONDS (until release)"}, 2, 2, &Driver::CmdHold},
        {{"release", "PATH", "lift the finger kept on a control by hold"}, 1, 1, &Driver::CmdRelease},
        {{"slide", "PATH VALUE", "move a slider to VALUE"}, 2, 2, &Driver::CmdSlide},
        {{"type", "PATH \"TEXT\"", "focus a text input and replace its text with TEXT"}, 2, 2, &Driver::CmdType},
        {{"key", "back", "the device's back key"}, 1, 1, &Driver::CmdKey, [](Words a) { return a[0].text == "back"; }},
        {{"pause", "", "the application goes to the background"}, 0, 0, &Driver::CmdPause},
        {{"resume", "", "the application comes back"}, 0, 0, &Driver::CmdPause},
        {{"clock", "+SECONDS | YYYY-MM-DDTHH:MM:SS", "move the wall clock on / set it (game time is not changed)"},
         1,
         1,
         &Driver::CmdClock},
        {{"set", "pref KEY int|float|string VALUE", "write the preference store directly"},
         4,
         4,
         &Driver::CmdSetPref,
         [](Words a) { return a[0].text == "pref"; }},
        {{"bot", "on [head|body|miss] | off", "the built-in player, through the touch controls"},
         1,
         2,
         &Driver::CmdBot,
         [](Words a) { return a[0].text == "on" || (a[0].text == "off" && a.size() == 1); }},
        {{"ads", "rewarded|banner|interstitial available|unavailable | rewarded next reward|close|fail",
          "whether the simulated ad networks have that format / how the next shown video ends"},
         2,
         3,
         &Driver::CmdAds,
         [](Words a) {
             // Two words set whether a format is available; three words set how the next rewarded
             // video ends. CmdAds leans on this check, because its choices fall through to the
             // last case for a word they do not name.
             const auto is = [](const Word& w, std::initializer_list<std::string_view> words) {
                 return std::find(words.begin(), words.end(), w.text) != words.end();
             };
             if (a.size() == 2)
                 return is(a[0], {"rewarded", "banner", "interstitial"}) && is(a[1], {"available", "unavailable"});
             return a[0].text == "rewarded" && a[1].text == "next" && is(a[2], {"reward", "close", "fail"});
         }},
        {{"print", "WHAT", "print one line with the value of WHAT"}, 1, kAny, &Driver::CmdPrint},
        {{"expect", "WHAT \"VALUE\" | WHAT ~ \"REGEX\"", "fail unless print WHAT gives VALUE / matches REGEX"},
         2,
         kAny,
         &Driver::CmdExpect,
         [](Words a) { return a.back().quoted; }},
        {{"log", "on|off", "echo the game's log lines to standard error"},
         1,
         1,
         &Driver::CmdLog,
         [](Words a) { return a[0].text == "on" || a[0].text == "off"; }},
        {{"quit", "", "quit the way the game does (stores flushed)"}, 0, 0, &Driver::CmdQuit},
    };
    return kCommands;
}

// What print and expect can read. The two share these entries through Evaluate, so a new one works
// in both commands and shows up in the help.
std::span<const Driver::Printer> Driver::Printers() {
    static const Printer kPrinters[] = {
        {{"scene", "", "the active scene's name"}, 0, 0, &Driver::PrintScene},
        {{"text", "PATH", "the text of a text or text-input widget"}, 1, 1, &Driver::PrintText},
        {{"visible", "PATH", "true when the object is active and, for a widget, drawn; else false"},
         1,
         1,
         &Driver::PrintVisible},
        {{"interactable", "PATH", "true or false for a control (button, toggle, slider, text input)"},
         1,
         1,
         &Driver::PrintInteractable},
        {{"pref", "KEY", "the stored value, or absent"}, 1, 1, &Driver::PrintPref},
        {{"windows", "", "the window stacks, top last: main=[A,B] popup=[C] game=[D]"}, 0, 0, &Driver::PrintWindows},
        {{"mission", "", "the mission as one JSON object (result None until the mission has ended)"},
         0,
         0,
         &Driver::PrintMission},
        {{"audio", "", "the clips played since the last print audio, comma-separated"}, 0, 0, &Driver::PrintAudio},
        {{"notifications", "", "the pending reminders as a JSON array"}, 0, 0, &Driver::PrintNotifications},
        {{"opened", "", "the URLs opened since the last print opened, as a JSON array"}, 0, 0, &Driver::PrintOpened},
        {{"time", "", "the game time in seconds, three decimals"}, 0, 0, &Driver::PrintTime},
        {{"backend", "",
          "the back-end session as one JSON object: logged, playerId, displayName, country, headIndex, "
          "savedVersion, cloudVersion, headshotRank, killRank (null when unknown)"},
         0,
         0,
         &Driver::PrintBackend},
        {{"ads", "",
          "one JSON object: rewardedLoaded, interstitialReady, bannerShown, rectangleShown, videoShowing, requests "
          "(counts by format)"},
         0,
         0,
         &Driver::PrintAds},
    };
    return kPrinters;
}

// What until can wait for. The counts here leave out the time-out, which CmdUntil removes before
// it checks the words against the entry.
std::span<const Driver::Condition> Driver::Conditions() {
    static const Condition kConditions[] = {
        {{"scene", "NAME", "that scene is the active one"}, 1, 1, &Driver::UntilScene},
        {{"window", "NAME", "that window (a UIType name) is on top of a window stack"}, 1, 1, &Driver::UntilWindow},
        {{"visible", "PATH", "print visible PATH would say true"}, 1, 1, &Driver::UntilVisible},
        {{"hidden", "PATH", "print visible PATH would say false"}, 1, 1, &Driver::UntilHidden},
        {{"state", "GameStart|Gaming|Pause|GameEnd", "the mission is in that state"},
         1,
         1,
         &Driver::UntilState,
         [](Words a) { return IsStateName(a[0].text); }},
        {{"text", "PATH \"VALUE\"", "the widget is there and its text is VALUE"},
         2,
         2,
         &Driver::UntilText,
         [](Words a) { return a[1].quoted; }},
        {{"backend", "logged|synced",
          "logged: the login to the back-end has succeeded; synced: the cloud has confirmed the local save version"},
         1,
         1,
         &Driver::UntilBackend,
         [](Words a) { return a[0].text == "logged" || a[0].text == "synced"; }},
    };
    return kConditions;
}

// Assembled from the same tables that dispatch the script, so an entry added to a table is listed
// here without further work.
std::string Driver::ScriptHelp() {
    return "Script commands:\n" + host::FormatHelp(HelpOf(Commands())) + "\nWHAT (print, expect):\n" +
           host::FormatHelp(HelpOf(Printers())) + "\nCOND (until):\n" + host::FormatHelp(HelpOf(Conditions())) +
           "\nA PATH is an active object's name, a path of names A/B/C, or @TEXT: the text widget showing TEXT.\n"
           "Words are split at blanks; \"a quoted word\" may hold blanks, \\\" and \\\\ inside it.\n";
}

// Finds the command, checks its words and calls its handler. An unknown command is reported
// through Report directly, since there is no context yet at that point.
Driver::Outcome Driver::Execute(int line, const std::vector<Word>& words) {
    const std::string& cmd = words[0].text;
    const Command* command = Find(Commands(), cmd);
    if (!command) {
        return Report(line, "unknown command \"" + cmd + "\"", Outcome::Error);
    }
    const Context ctx{line, words};
    // subspan(1) drops the command itself, so the counts and checks in the table see just the
    // words after it, while handlers get the whole line with the command at index 0.
    if (!Fits(*command, Words(words).subspan(1))) return Error(ctx, UsageOf(command->help));
    try {
        return (this->*command->run)(ctx);
    } catch (const NoSuchObject& missing) {
        // FindActive throws from deep inside a handler when nothing active matches a path.
        // Catching it here turns that into a failure of the run for any command, with the full
        // command in the message.
        return Fail(ctx, Join(words, 0) + ": no such active object \"" + missing.path + "\"");
    }
}

// Serves both pause and resume; the command word itself tells which of the two was given.
Driver::Outcome Driver::CmdPause(const Context& ctx) {
    host_.engine().SetApplicationPaused(ctx.words[0].text == "pause");
    return Outcome::Continue;
}

Driver::Outcome Driver::CmdAds(const Context& ctx) {
    platform::LocalAdNetwork* network = host_.ads();
    // The host has a null network when ads are switched off, and the script cannot steer what is
    // not there.
    if (!network) return Error(ctx, "there is no ad network in this run (--ads none)");
    using Format = platform::LocalAdNetwork::Format;
    using Ending = platform::LocalAdNetwork::Ending;
    const std::string& what = ctx.words[1].text;
    const std::string& how = ctx.words[2].text;
    // The word "next" comes only with the three-word form, so words[3] exists in this branch. For
    // "ads rewarded next close" the words are ads, rewarded, next, close, and the ending is Close.
    if (how == "next") {
        const std::string& ending = ctx.words[3].text;
        network->SetNextVideoEnding(ending == "reward"  ? Ending::Reward
                                    : ending == "close" ? Ending::Close
                                                        : Ending::Fail);
        return Outcome::Continue;
    }
    const Format format = what == "rewarded" ? Format::Rewarded
                          : what == "banner" ? Format::Banner
                                             : Format::Interstitial;
    network->SetAvailable(format, how == "available");
    return Outcome::Continue;
}

// Asks the host to quit and ends the script at once through the outcome, without stepping another
// frame here.
Driver::Outcome Driver::CmdQuit(const Context&) {
    host_.Quit();
    return Outcome::Quit;
}

Driver::Outcome Driver::CmdStep(const Context& ctx) {
    int frames = 1;
    if (ctx.words.size() == 2) {
        auto n = ParseNumber(ctx.words[1].text);
        // The checks run on the double, before the cast to int: "2.5" and "-1" are refused here
        // and anything above a million just below, so the cast always fits. Zero is allowed and
        // steps nothing.
        if (!n || *n < 0 || std::floor(*n) != *n)
            return Error(ctx, "step needs a whole number of frames, not \"" + ctx.words[1].text + "\"");
        if (*n > kMaxFrames) return Error(ctx, OutOfRange("step", ctx.words[1].text, "frames", kMaxFrames));
        frames = static_cast<int>(*n);
    }
    // Stops early when the game asks to quit; Run then ends the script.
    for (int i = 0; i < frames && !host_.quitRequested(); ++i) StepFrame();
    return Outcome::Continue;
}

Driver::Outcome Driver::CmdWait(const Context& ctx) {
    auto s = ParseNumber(ctx.words[1].text);
    if (!s || *s < 0) return Error(ctx, "wait needs a number of seconds, not \"" + ctx.words[1].text + "\"");
    if (*s > kMaxSeconds) return Error(ctx, OutOfRange("wait", ctx.words[1].text, "seconds", kMaxSeconds));
    // The small allowance absorbs rounding in the summed frame times. Without it, a sum that came
    // out a hair short of the target would cost one more frame.
    StepUntil(host_.engine().time().time + *s - 1e-6, *s);
    return Outcome::Continue;
}

// Steps until the scaled game time reaches `end`. The frame limit is a hundred times what the span
// needs at 60 frames a second, plus 10: 2 seconds allow 12010 frames. Reaching the limit, or a
// game that quits, ends the stepping without an error. wait and hold both rely on it.
void Driver::StepUntil(double end, double seconds) {
    // Bounded by frames too, so a time scale of 0 cannot hang the run.
    long long guard = static_cast<long long>(seconds * 60 * 100) + 10;
    while (host_.engine().time().time < end && guard-- > 0 && !host_.quitRequested()) StepFrame();
}

// Tests the condition before each frame, so one that already holds costs no frame, and a time-out
// of 0 means a single test.
Driver::Outcome Driver::CmdUntil(const Context& ctx) {
    const Condition* condition = Find(Conditions(), ctx.words[1].text);
    if (!condition) return Error(ctx, "unknown condition \"" + ctx.words[1].text + "\"");
    Words args = Words(ctx.words).subspan(2);
    double timeout = 30;
    // A trailing unquoted number is the time-out.
    if (args.size() >= 2 && !args.back().quoted) {
        if (auto n = ParseNumber(args.back().text)) {
            if (*n < 0 || *n > kMaxSeconds)
                return Error(ctx, OutOfRange("until", args.back().text, "seconds", kMaxSeconds));
            timeout = *n;
            args = args.first(args.size() - 1);
        }
    }
    // Checked after the time-out has been taken off, since the table's counts do not include it.
    if (!Fits(*condition, args)) return Error(ctx, UsageOf(condition->help, "until ", " [SECONDS]"));
    const double end = host_.engine().time().time + timeout;
    // The same frame limit as in StepUntil, for a game clock that stands still or crawls: the
    // default 30 seconds allow 180010 frames. Here reaching it is reported as a time-out.
    long long guard = static_cast<long long>(timeout * 60 * 100) + 10;
    std::string error;
    while (true) {
        auto holds = (this->*condition->run)(args, error);
        if (!holds) return Error(ctx, error);
        // Looked at before the quit and the time-out, so a condition that comes true in the very
        // last frame still counts as met.
        if (*holds) return Outcome::Continue;
        if (host_.quitRequested()) return Fail(ctx, "until " + Join(ctx.words, 1) + ": the game quit first");
        if (host_.engine().time().time >= end - 1e-9 || guard-- <= 0) {
            // For a scene the message adds the one that is active, which often shows at once where
            // the game got stuck.
            std::string seen;
            if (ctx.words[1].text == "scene")
                seen = " (scene is \"" + host_.engine().scenes().activeSceneName() + "\")";
            return Fail(ctx,
                        "until " + Join(ctx.words, 1) + ": timed out after " + FormatDouble(timeout) + " s" + seen);
        }
        StepFrame();
    }
}

Driver::Outcome Driver::CmdPrint(const Context& ctx) {
    std::string error;
    auto value = Evaluate(Words(ctx.words).subspan(1), error);
    if (!value) return Error(ctx, error);
    out_ << *value << "\n";
    // Flushed line by line, so a program reading the output through a pipe sees each value as soon
    // as it is printed.
    out_.flush();
    return Outcome::Continue;
}

// Reads a value the way print does and compares it as text, so numbers have to be written in their
// printed form: one second of game time is "1.000".
Driver::Outcome Driver::CmdExpect(const Context& ctx) {
    // expect WHAT... "VALUE"   or   expect WHAT... ~ "REGEX"
    const std::string& expected = ctx.words.back().text;
    // whatEnd is the index just past the words of WHAT. For expect text Score ~ "^1" the five
    // words give 4, the ~ at index 3 lowers it to 3, and WHAT is the two words text Score. The
    // table has made sure that the last word is quoted.
    size_t whatEnd = ctx.words.size() - 1;
    // A quoted "~" is an ordinary argument; only a bare one announces a regular expression.
    const bool isRegex = whatEnd >= 2 && ctx.words[whatEnd - 1].text == "~" && !ctx.words[whatEnd - 1].quoted;
    if (isRegex) --whatEnd;
    const Words whatWords = Words(ctx.words).subspan(1, whatEnd - 1);
    std::string error;
    auto seen = Evaluate(whatWords, error);
    if (!seen) return Error(ctx, error);
    const std::string what = Join(whatWords, 0);
    if (isRegex) {
        const auto pattern = Pattern::Compile(expected, error);
        // A pattern that does not compile, or a search that gives up, is an error of the script.
        // Only a finished search without a match is a failure of the game.
        if (!pattern) return Error(ctx, "bad regular expression \"" + expected + "\": " + error);
        const auto matched = pattern->Search(*seen, error);
        if (!matched) return Error(ctx, "expect " + what + " ~ \"" + expected + "\": the match gave up: " + error);
        if (!*matched) return Fail(ctx, "expect " + what + " ~ \"" + expected + "\": saw \"" + *seen + "\"");
    } else if (*seen != expected) {
        return Fail(ctx, "expect " + what + ": expected \"" + expected + "\", saw \"" + *seen + "\"");
    }
    return Outcome::Continue;
}

// The word "pref" is at index 1, so the key, type and value follow from index 2. Each number is
// checked in full before the store is touched, so a refused value changes nothing.
Driver::Outcome Driver::CmdSetPref(const Context& ctx) {
    const std::string& key = ctx.words[2].text;
    const std::string& type = ctx.words[3].text;
    const std::string& value = ctx.words[4].text;
    auto& store = host_.store();
    if (type == "string") {
        store.SetString(key, value);
    } else if (type == "int") {
        auto n = ParseNumber(value);
        // The range is tested on the double because converting a number that does not fit into int
        // has no defined result.
        if (!n || std::floor(*n) != *n || *n < -2147483648.0 || *n > 2147483647.0)
            return Error(ctx, "\"" + value + "\" is not an int");
        store.SetInt(key, static_cast<int>(*n));
    } else if (type == "float") {
        auto n = ParseNumber(value);
        if (!n) return Error(ctx, "\"" + value + "\" is not a float");
        store.SetFloat(key, static_cast<float>(*n));
    } else {
        return Error(ctx, "unknown preference type \"" + type + "\" (int, float or string)");
    }
    return Outcome::Continue;
}

Driver::Outcome Driver::CmdClock(const Context& ctx) {
    const std::string& arg = ctx.words[1].text;
    // A leading plus moves the clock on by seconds, so "+3600" is an hour; anything else is read
    // as a full date and time. "+-5" parses as -5 and is refused, so this form cannot turn the
    // clock back.
    if (!arg.empty() && arg[0] == '+') {
        auto s = ParseNumber(arg.substr(1));
        if (!s || *s < 0) return Error(ctx, "bad clock step \"" + arg + "\"");
        host_.clock().Advance(*s);
        return Outcome::Continue;
    }
    auto t = platform::WallClock::Parse(arg);
    if (!t) return Error(ctx, "bad clock time \"" + arg + "\" (YYYY-MM-DDTHH:MM:SS)");
    host_.clock().Set(*t);
    return Outcome::Continue;
}

Driver::Outcome Driver::CmdLog(const Context& ctx) {
    platform::Log::SetEcho(ctx.words[1].text == "on");
    return Outcome::Continue;
}

// --- finding what a script names

namespace {
// Looks for the path directly below `parent`, then below each active child in turn, depth first.
// For "B/C" it tries parent/B/C, then the same under each child. If the direct match is inactive
// the search goes on, so an active object deeper down with the same path can still be found.
platform::GameObject* FindDeepActive(platform::Transform& parent, std::string_view path) {
    if (platform::Transform* direct = parent.Find(path); direct && direct->gameObject().activeInHierarchy()) {
        return &direct->gameObject();
    }
    for (platform::Transform* child : parent.children()) {
        if (!child->gameObject().activeInHierarchy()) continue;
        if (platform::GameObject* found = FindDeepActive(*child, path)) return found;
    }
    return nullptr;
}

// Depth first, and the text must match exactly. Inactive branches are skipped whole, and a
// disabled text component does not count. What comes back is the object that carries the text, not
// a control around it.
platform::GameObject* FindText(platform::GameObject& go, const std::string& wanted) {
    if (!go.activeInHierarchy()) return nullptr;
    if (auto* t = go.GetComponent<platform::Text>(); t && t->isActiveAndEnabled() && t->text == wanted) return &go;
    for (platform::Transform* child : go.transform().children()) {
        if (platform::GameObject* found = FindText(child->gameObject(), wanted)) return found;
    }
    return nullptr;
}

std::string TextOf(platform::GameObject& go) {
    // The input field is asked first, so an object that has both components gives the field's
    // text. One with neither gives an empty string, not an error.
    if (auto* field = go.GetComponent<platform::InputField>()) return field->text();
    if (auto* t = go.GetComponent<platform::Text>()) return t->text;
    return "";
}

// The bottom of the stack comes first and the top last: two windows print as [A,B], an empty stack
// as [].
std::string StackText(const std::vector<game::UIType>& stack) {
    std::string out = "[";
    for (size_t i = 0; i < stack.size(); ++i) out += (i ? "," : "") + game::UITypeName(stack[i]);
    return out + "]";
}
} // namespace

// Searches the loaded scenes in order and returns the first active match, or null. When several
// objects fit, a longer path is the way to single one out. Conditions and visible use it directly,
// because for them a missing object is an answer and not a failure.
platform::GameObject* Driver::FindPath(const std::string& path) {
    platform::Engine& engine = host_.engine();
    if (!path.empty() && path[0] == '@') {
        for (platform::Scene* scene : engine.loadedScenes()) {
            for (platform::GameObject* root : scene->roots()) {
                // substr(1) drops the @, so "@Play" looks for a text that reads Play.
                if (platform::GameObject* found = FindText(*root, path.substr(1))) return found;
            }
        }
        return nullptr;
    }
    for (platform::Scene* scene : engine.loadedScenes()) {
        for (platform::GameObject* root : scene->roots()) {
            if (!root->activeInHierarchy()) continue;
            // A path may start at a root itself, or name anything below one.
            const size_t slash = path.find('/');
            // Without a slash, substr takes the whole path and a root of that name is the answer.
            // With "A/B/C" and a root A, the rest "B/C" is looked up below it. If that finds
            // nothing active, the search goes on, as A may also be the name of an object further
            // down.
            if (path.substr(0, slash) == root->name()) {
                if (slash == std::string::npos) return root;
                if (platform::Transform* t = root->transform().Find(path.substr(slash + 1));
                    t && t->gameObject().activeInHierarchy()) {
                    return &t->gameObject();
                }
            }
            if (platform::GameObject* found = FindDeepActive(root->transform(), path)) return found;
        }
    }
    return nullptr;
}

// For commands that cannot go on without the object. The exception is caught in Execute, so
// handlers may use the reference without a null test, but should call this before they change any
// state.
platform::GameObject& Driver::FindActive(const std::string& path) {
    platform::GameObject* go = FindPath(path);
    if (!go) throw NoSuchObject{path};
    return *go;
}

// Gives the point to touch and the canvas scale. An object without a rectangle is not a widget:
// the result is false and neither output is written.
bool Driver::ScreenPoint(platform::GameObject& object, platform::Vector2& point, float& scale) {
    auto* rect = object.GetComponent<platform::RectTransform>();
    if (!rect) return false;
    point = platform::ScreenPointOf(*rect);
    scale = platform::CanvasScaleOf(*rect);
    return true;
}

// --- touches and keys

Driver::Outcome Driver::CmdTap(const Context& ctx) {
    platform::Vector2 p;
    float scale = 1;
    if (!ScreenPoint(FindActive(ctx.words[1].text), p, scale))
        return Fail(ctx, "tap " + ctx.words[1].text + ": not a widget");
    auto& input = host_.engine().Get<platform::Input>();
    // A fresh id for each gesture keeps it apart from fingers that hold has left down.
    const int id = nextPointer_++;
    // Press and lift go into separate frames, so the game sees the finger down in one and up in
    // the next. A tap takes two frames in all.
    input.QueuePointerDown(id, p);
    StepFrame();
    input.QueuePointerUp(id, p);
    StepFrame();
    return Outcome::Continue;
}

// The numbers are parsed before the widget is looked up, so a mistyped distance is reported as a
// script error even when the widget is missing.
Driver::Outcome Driver::CmdDrag(const Context& ctx) {
    auto dx = ParseNumber(ctx.words[2].text), dy = ParseNumber(ctx.words[3].text);
    if (!dx || !dy) return Error(ctx, "drag needs two numbers of reference units");
    platform::Vector2 p;
    float scale = 1;
    if (!ScreenPoint(FindActive(ctx.words[1].text), p, scale))
        return Fail(ctx, "drag " + ctx.words[1].text + ": not a widget");
    auto& input = host_.engine().Get<platform::Input>();
    const int id = nextPointer_++;
    // Reference units become screen units: at a canvas scale of 2, a drag of 100 covers 200 on the
    // screen, 20 in each of the ten moves.
    const platform::Vector2 delta{static_cast<float>(*dx) * scale, static_cast<float>(*dy) * scale};
    input.QueuePointerDown(id, p);
    StepFrame();
    for (int i = 1; i <= kDragFrames; ++i) {
        // The cast comes first because i / kDragFrames in whole numbers would be 0 until the last
        // step. At i = 10 the factor is 1, so the last move ends on the spot where the finger is
        // lifted.
        input.QueuePointerMove(id, p + delta * (static_cast<float>(i) / kDragFrames));
        StepFrame();
    }
    input.QueuePointerUp(id, p + delta);
    StepFrame();
    return Outcome::Continue;
}

// Leaves the finger down when it returns, so the commands that follow run with the control still
// held, until release is given the same path.
Driver::Outcome Driver::CmdHold(const Context& ctx) {
    auto seconds = ParseNumber(ctx.words[2].text);
    if (!seconds || *seconds < 0) return Error(ctx, "hold needs a number of seconds");
    if (*seconds > kMaxSeconds) return Error(ctx, OutOfRange("hold", ctx.words[2].text, "seconds", kMaxSeconds));
    const std::string& path = ctx.words[1].text;
    // The key is the path as written, not the object it leads to. release must therefore spell it
    // the same way.
    if (heldPointers_.contains(path)) return Error(ctx, "a finger is already on " + path);
    platform::Vector2 p;
    float scale = 1;
    if (!ScreenPoint(FindActive(path), p, scale)) return Fail(ctx, "hold " + path + ": not a widget");
    const int id = nextPointer_++;
    // Recorded only after the widget was found, so a failed hold leaves no entry behind.
    heldPointers_[path] = id;
    host_.engine().Get<platform::Input>().QueuePointerDown(id, p);
    // Taken before the frame that presses, so that frame counts towards the held time. Even hold
    // with 0 seconds steps that one frame, and the press reaches the game.
    const double end = host_.engine().time().time + *seconds - 1e-6;
    StepFrame();
    StepUntil(end, *seconds);
    return Outcome::Continue;
}

// Works from the remembered pointer and does not look for the widget, so a finger can be lifted
// even when its control has since gone.
Driver::Outcome Driver::CmdRelease(const Context& ctx) {
    auto it = heldPointers_.find(ctx.words[1].text);
    if (it == heldPointers_.end()) return Error(ctx, "no finger is on " + ctx.words[1].text);
    auto& input = host_.engine().Get<platform::Input>();
    const auto where = input.PointerPosition(it->second);
    // The finger is lifted where it is now; the origin stands in when the input has no position
    // for this pointer. The id is read through the iterator, so the entry must not be erased
    // before this line.
    input.QueuePointerUp(it->second, where.value_or(platform::Vector2{}));
    heldPointers_.erase(it);
    StepFrame();
    return Outcome::Continue;
}

Driver::Outcome Driver::CmdSlide(const Context& ctx) {
    auto value = ParseNumber(ctx.words[2].text);
    if (!value) return Error(ctx, "slide needs a number, not \"" + ctx.words[2].text + "\"");
    auto* slider = FindActive(ctx.words[1].text).GetComponent<platform::Slider>();
    if (!slider) return Fail(ctx, "slide " + ctx.words[1].text + ": not a slider");
    // A control that cannot be used ignores the command, and no frame is stepped. The script goes
    // on; it can check with print interactable if that matters.
    if (!slider->IsInteractable()) return Outcome::Continue;
    slider->SetValue(static_cast<float>(*value));
    StepFrame();
    return Outcome::Continue;
}

Driver::Outcome Driver::CmdType(const Context& ctx) {
    auto* field = FindActive(ctx.words[1].text).GetComponent<platform::InputField>();
    if (!field) return Fail(ctx, "type " + ctx.words[1].text + ": not a text input");
    if (!field->IsInteractable()) return Outcome::Continue;
    field->ActivateInputField();
    // With everything selected, the typed text takes the place of what was there. Without this
    // step it would be added to the old text.
    field->SelectAll();
    field->ProcessTyped(ctx.words[2].text);
    // One frame runs while the field has the focus and one after it has lost it, so the game can
    // react to the typing and to the end of editing.
    StepFrame();
    field->DeactivateInputField();
    StepFrame();
    return Outcome::Continue;
}

// Only switches the bot; it acts when StepFrame calls it, so a later command has to step frames.
// The table allows off to stand alone only, and the aim is checked here by ParseAim, with head as
// the default.
Driver::Outcome Driver::CmdBot(const Context& ctx) {
    const auto& w = ctx.words;
    if (w[1].text == "off") {
        bot_.Stop();
        return Outcome::Continue;
    }
    const auto aim =
        w.size() == 3 ? host::Bot::ParseAim(w[2].text) : std::optional<host::Bot::Aim>(host::Bot::Aim::Head);
    if (!aim) return Error(ctx, "bot aims at head, body or miss, not \"" + w[2].text + "\"");
    bot_.Start(*aim);
    return Outcome::Continue;
}

Driver::Outcome Driver::CmdKey(const Context&) {
    auto& input = host_.engine().Get<platform::Input>();
    // The table lets only "back" through, and it reaches the game as the escape key. Down and up
    // are given a frame each, as for a tap.
    input.QueueKeyDown("escape");
    StepFrame();
    input.QueueKeyUp("escape");
    StepFrame();
    return Outcome::Continue;
}

// Finds the printer for the first word and runs it on the rest. Returns no value, with `error`
// set, when the words are wrong or the printer has nothing to read; the caller then reports that
// as a script error.
std::optional<std::string> Driver::Evaluate(Words what, std::string& error) {
    // print needs at least one word by its table entry, but expect ~ "X" gets here with none, once
    // the ~ and the pattern have been taken off.
    if (what.empty()) {
        error = "nothing to print";
        return std::nullopt;
    }
    const Printer* printer = Find(Printers(), what[0].text);
    if (!printer) {
        error = "unknown value \"" + what[0].text + "\" to print";
        return std::nullopt;
    }
    const Words args = what.subspan(1);
    if (!Fits(*printer, args)) {
        error = UsageOf(printer->help);
        return std::nullopt;
    }
    return (this->*printer->run)(args, error);
}

// --- what print shows (the words after the WHAT are checked against its table entry)

std::optional<std::string> Driver::PrintScene(Words, std::string&) { return host_.engine().scenes().activeSceneName(); }

// Three fixed decimals, so one and a half seconds is "1.500" and expect can compare the text.
std::optional<std::string> Driver::PrintTime(Words, std::string&) {
    std::ostringstream ss;
    ss << std::fixed << std::setprecision(3) << host_.engine().time().time;
    return ss.str();
}

std::optional<std::string> Driver::PrintPref(Words a, std::string&) { return host_.store().Describe(a[0].text); }

std::optional<std::string> Driver::PrintText(Words a, std::string&) { return TextOf(FindActive(a[0].text)); }

// Uses FindPath, so an object that is not there prints false instead of failing the run.
std::optional<std::string> Driver::PrintVisible(Words a, std::string&) {
    return std::string(IsVisible(FindPath(a[0].text)) ? "true" : "false");
}

std::optional<std::string> Driver::PrintInteractable(Words a, std::string& e) {
    auto* selectable = FindActive(a[0].text).GetComponent<platform::Selectable>();
    if (!selectable) {
        e = "\"" + a[0].text + "\" is not a control";
        return std::nullopt;
    }
    return std::string(selectable->IsInteractable() ? "true" : "false");
}

// Each controller exists only in some situations, so a missing one prints as an empty stack. The
// line keeps its three parts either way, and a script can match it with one pattern.
std::optional<std::string> Driver::PrintWindows(Words, std::string&) {
    auto* menu = game::UIMainController::GetInstance();
    auto* g = game::UIGameController::GetInstance();
    return "main=" + StackText(menu ? menu->windowStack : std::vector<game::UIType>{}) +
           " popup=" + StackText(menu ? menu->httpWindowStack : std::vector<game::UIType>{}) +
           " game=" + StackText(g ? g->windowStack : std::vector<game::UIType>{});
}

std::optional<std::string> Driver::PrintAudio(Words, std::string&) {
    std::string out;
    // The clips are taken, not just read, so the next call starts afresh. expect audio runs this
    // printer as well and uses them up in the same way.
    for (const std::string& clip : host_.engine().Get<platform::Audio>().TakePlayed())
        out += (out.empty() ? "" : ",") + clip;
    return out;
}

std::optional<std::string> Driver::PrintOpened(Words, std::string&) {
    return nlohmann::json(host_.device().TakeOpenedUrls()).dump();
}

std::optional<std::string> Driver::PrintMission(Words, std::string& e) {
    // A scene without a mission has no manager. That is reported as an error, as there is no
    // sensible object to print.
    const game::GameManager* gm = game::GameManager::Instance.get();
    if (!gm) {
        e = "no mission in scene \"" + host_.engine().scenes().activeSceneName() + "\" (it has no GameManager)";
        return std::nullopt;
    }
    const platform::PlayerEventHub* hub = gm->_playerEvents.get();
    // The ordered form keeps the fields in the order they are set here, which scripts may rely on
    // when they match the line with a pattern.
    nlohmann::ordered_json j;
    j["state"] = game::GameStateName(gm->GetCurrentGameState());
    // The game holds Win from the start; a result is only there once the mission has ended.
    j["result"] = gm->isGameEnd ? game::GameResultName(gm->_gameResult) : "None";
    j["level"] = gm->level;
    j["enemiesCount"] = gm->_enemiesCount;
    j["eachPerEnemy"] = gm->_eachPerEnemy;
    j["enemyHealth"] = FloatNumber(gm->enemyHealth);
    j["alive"] = gm->_enemyLiveCount;
    j["spawned"] = gm->_alreadySpawnEnemyCount;
    j["deaths"] = gm->_enemyDeathCount;
    j["kills"] = gm->KillEnemyNum();
    j["headshots"] = gm->HeadShotEnemyNum();
    j["timeLeft"] = gm->GameTimeLeft();
    j["health"] = gm->GetPlayerHealth();
    // The wielded weapon, its loaded ammunition and its reserve.
    j["weapon"] = hub ? hub->currentWeaponName.Get() : std::string();
    j["ammo"] = hub ? hub->currentWeaponAmmoCount.Get() : 0;
    j["clip"] = hub ? hub->currentWeaponClipCount.Get() : 0;
    return j.dump();
}

std::optional<std::string> Driver::PrintNotifications(Words, std::string&) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& n : host_.notifications().Pending()) {
        // Inner pairs of a string and a value are taken by the JSON library as an object, so each
        // reminder becomes one object in the array. The delay goes through Number, so whole
        // seconds print without a decimal point.
        list.push_back({{"title", n.title},
                        {"message", n.message},
                        {"ticker", n.ticker},
                        {"delaySeconds", Number(n.delaySeconds)}});
    }
    return list.dump();
}

// Unknown values are printed as null and not left out, so the set of fields is the same before and
// after the login.
std::optional<std::string> Driver::PrintBackend(Words, std::string&) {
    const game::BackendManager* backend = game::BackendManager::GetInstance();
    const game::ArchiveData& store = game::ArchiveData::GetInstance();
    auto textOrNull = [](const std::string& text) {
        return text.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(text);
    };
    auto rankOf = [](const game::BackendPlayerInfo* row) {
        return row ? nlohmann::ordered_json(row->_rank) : nlohmann::ordered_json();
    };
    // True only with a back-end present, so the player id below can be read through the pointer
    // without another test.
    const bool logged = backend && backend->IsLoginedPlayFab;
    // Zero or less is shown as null below, as an index that is not known.
    const int head = store.GetSelfHeadSpriteIndex();
    const nlohmann::ordered_json out = {
        {"logged", logged},
        {"playerId", logged ? nlohmann::ordered_json(backend->GetSelfPlayFabId()) : nlohmann::ordered_json()},
        {"displayName", textOrNull(backend ? backend->selfDisPlayName : "")},
        {"country", textOrNull(store.GetSelfCountryCode())},
        {"headIndex", head > 0 ? nlohmann::ordered_json(head) : nlohmann::ordered_json()},
        {"savedVersion", store.GetLocalSavedVersion()},
        {"cloudVersion", backend && backend->isFirstDownDownData
                             ? nlohmann::ordered_json(backend->playfabDataSavedVersion)
                             : nlohmann::ordered_json()},
        {"headshotRank", rankOf(backend ? backend->GetSelfHeadShotRankInfo() : nullptr)},
        {"killRank", rankOf(backend ? backend->GetSelfKillRankInfo() : nullptr)},
    };
    // An indent of -1 keeps it on one line. The names are free text, and by default dump throws on
    // bytes that are not valid UTF-8; with `replace` they come out as a replacement character
    // instead.
    return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The simulated networks as the game has them: "banner" is the mediation banner, "rectangle" the
// second network's banner views.
std::optional<std::string> Driver::PrintAds(Words, std::string&) {
    const platform::LocalAdNetwork* network = host_.ads();
    // Stands in when the run has no ad network, so the line has the same fields with or without
    // one.
    const platform::LocalAdNetwork::Requests none;
    const auto& requests = network ? network->requests() : none;
    const nlohmann::ordered_json out = {
        {"rewardedLoaded", network && network->rewardedLoaded()},
        {"interstitialReady", network && network->interstitialLoaded()},
        {"bannerShown", network && network->mediationBannerShown()},
        {"rectangleShown", network && network->bannerViewShown()},
        {"videoShowing", network && network->videoShowing()},
        {"requests",
         {{"banner", requests.banner},
          {"rectangle", requests.bannerView},
          {"interstitial", requests.interstitial},
          {"rewarded", requests.rewarded}}},
    };
    return out.dump();
}

// --- what until waits for

std::optional<bool> Driver::UntilBackend(Words a, std::string&) {
    // Not having a back-end, or not being logged in yet, means "not yet" and not an error, so the
    // wait goes on. synced therefore includes logged, and also needs the cloud version to be known
    // and equal to the local one.
    const game::BackendManager* backend = game::BackendManager::GetInstance();
    if (!backend || !backend->IsLoginedPlayFab) return false;
    if (a[0].text == "logged") return true;
    // The same two numbers print backend shows as savedVersion and cloudVersion.
    return backend->isFirstDownDownData &&
           backend->playfabDataSavedVersion == game::ArchiveData::GetInstance().GetLocalSavedVersion();
}

// Looks only at the top of each of the three stacks, so a window covered by another in its own
// stack does not count. A controller that is not there is passed over.
std::optional<bool> Driver::UntilWindow(Words a, std::string&) {
    const std::string& name = a[0].text;
    auto top = [&](const std::vector<game::UIType>& s) { return !s.empty() && game::UITypeName(s.back()) == name; };
    if (auto* menu = game::UIMainController::GetInstance();
        menu && (top(menu->windowStack) || top(menu->httpWindowStack)))
        return true;
    if (auto* g = game::UIGameController::GetInstance(); g && top(g->windowStack)) return true;
    return false;
}

std::optional<bool> Driver::UntilVisible(Words a, std::string&) { return IsVisible(FindPath(a[0].text)); }

// An object that does not exist counts as hidden, so this also ends the wait when a window has
// been destroyed.
std::optional<bool> Driver::UntilHidden(Words a, std::string&) { return !IsVisible(FindPath(a[0].text)); }

std::optional<bool> Driver::UntilText(Words a, std::string&) {
    // FindPath and not FindActive: a widget that has yet to appear must keep the wait going, where
    // the exception would end the run.
    platform::GameObject* go = FindPath(a[0].text);
    return go && TextOf(*go) == a[1].text;
}

std::optional<bool> Driver::UntilState(Words a, std::string&) {
    // Without a manager the answer is false, so a script may start to wait before the mission has
    // loaded.
    const game::GameManager* gm = game::GameManager::Instance.get();
    return gm && game::GameStateName(gm->GetCurrentGameState()) == a[0].text;
}

std::optional<bool> Driver::UntilScene(Words a, std::string&) {
    return host_.engine().scenes().activeSceneName() == a[0].text;
}

} // namespace headless
