#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/host/GameHost.h"
#include "app/host/Bot.h"
#include "app/host/HelpEntry.h"
#include "app/headless/Script.h"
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
    struct Context {
        int line;
        const std::vector<Word>& words;
    };
    using Printer = std::function<std::optional<std::string>(const std::vector<Word>& args, std::string& error)>;
    using Condition = std::function<std::optional<bool>(const std::vector<Word>& args, std::string& error)>;
    // A script command: its help line and what runs it.
    struct Command {
        host::HelpEntry help;
        Outcome (Driver::*run)(const Context&);
    };
    // Thrown where a command needs an object the script names and none is active: the check
    // fails (status 1), whichever command it was.
    struct NoSuchObject {
        std::string path;
    };
    static std::span<const Command> Commands();

    Outcome Execute(const Context& ctx);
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
    Outcome CmdQuit(const Context& ctx);

    // The value `print` shows for the words after "print" (or "expect").
    std::optional<std::string> Evaluate(const std::vector<Word>& what, std::string& error);
    void StepFrame();

    void RegisterPrinters();
    void RegisterConditions();
    // Every printer and condition has its help line, and every help line its printer or condition.
    void CheckHelp() const;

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
    std::map<std::string, Printer> printers_;
    std::map<std::string, Condition> conditions_;
    host::Bot bot_; // the built-in player of `bot on`
};

} // namespace headless
