#pragma once

#include <chrono>
#include <iosfwd>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/headless/Script.h"
#include "app/host/Bot.h"
#include "app/host/GameHost.h"
#include "app/host/HelpEntry.h"
#include "platform/math/Vector3.h"

namespace platform {
class GameObject;
}

namespace headless {

// Plays a script against a running game (the commands of the driver's contract) and reports
// the first failure with its line.
class Driver {
public:
    enum class Status { Ok = 0, Failed = 1, ScriptError = 2 };

    Driver(host::GameHost& host, std::ostream& out, std::ostream& err);

    // Runs the script to its end, to a failure or to the game quitting.
    Status Run(std::istream& script, const std::string& scriptName);

    // The script's commands, what `print` shows and what `until` waits for, as --help lists them.
    static std::string ScriptHelp();

private:
    enum class Outcome { Continue, Failed, Error, Quit };
    using Words = std::span<const Word>;
    // One word of the script's language, as --help lists it: its help line, how many words may
    // follow it, and what runs it. Its usage message is made from the help line, so a word
    // cannot be added without its usage and its help.
    template <class Run>
    struct Entry {
        host::HelpEntry help;
        size_t minArgs;
        size_t maxArgs;
        Run run;
        bool (*fits)(Words args) = nullptr; // what the help line fixes beyond the count; nullptr: any words
    };
    struct Context {
        int line;
        const std::vector<Word>& words; // the command and what follows it, already fitted to its entry
    };
    // A script command.
    using Command = Entry<Outcome (Driver::*)(const Context&)>;
    // A WHAT of print and expect: the line it prints, or nothing with the error set.
    using Printer = Entry<std::optional<std::string> (Driver::*)(Words args, std::string& error)>;
    // A COND of until: whether it holds now, or nothing with the error set.
    using Condition = Entry<std::optional<bool> (Driver::*)(Words args, std::string& error)>;
    // Thrown where a command needs an object the script names and none is active: the check
    // fails (status 1), whichever command it was.
    struct NoSuchObject {
        std::string path;
    };
    static std::span<const Command> Commands();
    static std::span<const Printer> Printers();
    static std::span<const Condition> Conditions();

    Outcome Execute(int line, const std::vector<Word>& words);
    Outcome Report(int line, const std::string& message, Outcome outcome);
    Outcome Error(const Context& ctx, const std::string& message);
    Outcome Fail(const Context& ctx, const std::string& message);

    Outcome CmdStep(const Context& ctx);
    Outcome CmdWait(const Context& ctx);
    Outcome CmdUntil(const Context& ctx);
    Outcome CmdPrint(const Context& ctx);
    Outcome CmdExpect(const Context& ctx);
    Outcome CmdSetPref(const Context& ctx);
    Outcome CmdClock(const Context& ctx);
    Outcome CmdLog(const Context& ctx);
    Outcome CmdTap(const Context& ctx);
    Outcome CmdDrag(const Context& ctx);
    Outcome CmdHold(const Context& ctx);
    Outcome CmdRelease(const Context& ctx);
    Outcome CmdSlide(const Context& ctx);
    Outcome CmdType(const Context& ctx);
    Outcome CmdKey(const Context& ctx);
    Outcome CmdBot(const Context& ctx);
    Outcome CmdPause(const Context& ctx);
    Outcome CmdAds(const Context& ctx);
    Outcome CmdQuit(const Context& ctx);

    std::optional<std::string> PrintScene(Words args, std::string& error);
    std::optional<std::string> PrintText(Words args, std::string& error);
    std::optional<std::string> PrintVisible(Words args, std::string& error);
    std::optional<std::string> PrintInteractable(Words args, std::string& error);
    std::optional<std::string> PrintPref(Words args, std::string& error);
    std::optional<std::string> PrintWindows(Words args, std::string& error);
    std::optional<std::string> PrintMission(Words args, std::string& error);
    std::optional<std::string> PrintAudio(Words args, std::string& error);
    std::optional<std::string> PrintNotifications(Words args, std::string& error);
    std::optional<std::string> PrintOpened(Words args, std::string& error);
    std::optional<std::string> PrintTime(Words args, std::string& error);
    std::optional<std::string> PrintBackend(Words args, std::string& error);
    std::optional<std::string> PrintAds(Words args, std::string& error);

    std::optional<bool> UntilScene(Words args, std::string& error);
    std::optional<bool> UntilWindow(Words args, std::string& error);
    std::optional<bool> UntilVisible(Words args, std::string& error);
    std::optional<bool> UntilHidden(Words args, std::string& error);
    std::optional<bool> UntilState(Words args, std::string& error);
    std::optional<bool> UntilText(Words args, std::string& error);
    std::optional<bool> UntilBackend(Words args, std::string& error);

    // The value `print` shows for the words after "print" (or "expect").
    std::optional<std::string> Evaluate(Words what, std::string& error);
    void StepFrame();
    // Steps frames until game time reaches `end`, `seconds` away, or the game quits.
    void StepUntil(double end, double seconds);

    // The active object a script path names ("A/B", a name found at any depth, or "@TEXT").
    platform::GameObject* FindPath(const std::string& path);
    // The same, throwing NoSuchObject when there is none.
    platform::GameObject& FindActive(const std::string& path);
    // The centre of an object in screen pixels, and screen pixels per reference unit there.
    static bool ScreenPoint(platform::GameObject& object, platform::Vector2& point, float& scale);

    host::GameHost& host_;
    std::map<std::string, int> heldPointers_; // path -> pointer id of a finger kept down
    int nextPointer_ = 1;
    std::ostream& out_;
    std::ostream& err_;
    std::string scriptName_;
    host::Bot bot_; // the built-in player of `bot on`
    // When the last frame began: while network requests are in flight, frames keep to real
    // time, so that game time and the requests' time-outs pass alike.
    std::chrono::steady_clock::time_point lastFrame_;
};

} // namespace headless
