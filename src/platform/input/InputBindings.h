#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Input;

// Named actions ("Fire", "Pause") and the inputs that trigger them, by the engine's input names
// (Input.h: "mouse 0", "r", "wheel up", "pad start"). Each action has an ordered list of inputs;
// an input belongs to one action at most. The game gives the actions and their defaults, in the
// order a controls screen lists them; the player may change the inputs, never the actions.
//
// Text form, for a preference store: one line per action, "Action=input,input" (an action with
// no input is "Action="). Input names hold no '=', ',' or line break.
class InputBindings {
public:
    struct Action {
        std::string name;
        std::vector<std::string> inputs; // in order: the first is the one a screen shows first
    };
    using Table = std::vector<Action>;

    // What Bind did.
    struct BindResult {
        enum class Outcome {
            Bound,         // the input now triggers the action
            AlreadyBound,  // it did already; nothing changed
            Clash,         // another action holds the input (holder names it); nothing changed
            UnknownAction, // no action of that name; nothing changed
            BadInput,      // an empty name or one the text form cannot hold; nothing changed
        };
        Outcome outcome = Outcome::Bound;
        std::string holder; // the action that holds the input, for Clash

        bool ok() const { return outcome == Outcome::Bound || outcome == Outcome::AlreadyBound; }
    };

    // The defaults; a clash or a bad name among them is the game's mistake and throws
    // std::invalid_argument naming it.
    explicit InputBindings(Table defaults);

    // --- reading
    const Table& actions() const { return table_; }
    const Table& defaults() const { return defaults_; }
    bool HasAction(std::string_view action) const { return Find(action) != nullptr; }
    // The inputs of an action, in order (empty for an unknown action).
    const std::vector<std::string>& InputsOf(std::string_view action) const;
    // The action an input triggers, or "".
    std::string ActionOf(std::string_view input) const;
    // Whether an input is a gamepad's ("pad a", "pad lefttrigger").
    static bool IsPadInput(std::string_view input);

    // --- changing
    // Adds the input at the end of the action's inputs, unless another action holds it.
    BindResult Bind(std::string_view action, std::string_view input);
    // The same, but the input takes the place of the action's inputs of its own kind (the
    // keyboard and mouse, or the gamepad): what a controls screen does when the player presses a
    // new key for an action. The other kind's inputs stay.
    BindResult Rebind(std::string_view action, std::string_view input);
    // Takes an input away from an action; false when it did not have it.
    bool Unbind(std::string_view action, std::string_view input);
    // Back to the defaults.
    void Reset() { table_ = defaults_; }

    // --- the text form
    std::string ToText() const;
    // Reads a text ToText wrote. Actions the text does not name keep their defaults, less any
    // input the text gives another action (a game that gained an action reads an old text).
    // Anything wrong (a line without '=', an unknown action, an action named twice, a bad input
    // name, an input on two actions) leaves every action at its default, logs an error naming
    // what was wrong and returns false.
    bool FromText(std::string_view text);

    // --- this frame
    // Whether any input of the action is held (or went down and up this frame).
    bool Held(const Input& input, std::string_view action) const;
    // Whether any input of the action went down this frame.
    bool Pressed(const Input& input, std::string_view action) const;

private:
    Action* Find(std::string_view action);
    const Action* Find(std::string_view action) const;
    static bool IsGoodInputName(std::string_view input);
    // An error message for the table, or "" when it is sound.
    static std::string Check(const Table& table);

    Table defaults_;
    Table table_;
};

} // namespace platform
