#pragma once

#include <string>
#include <vector>

#include "core/ui/UIBaseWindow.h"
#include "platform/input/InputBindings.h"

namespace platform {
class Button;
class Text;
} // namespace platform

namespace game {

// The controls window, opened from the settings in the menus and in a mission: one row per
// action ("Row_<action>": its name "Text_Action" and the button "Button_Bind" whose "Text_Bind"
// shows the action's inputs). Clicking a row waits for the next key, mouse button, wheel notch
// or pad button and gives it to that action in place of its inputs of the same kind (keyboard
// and mouse, or pad); an input another action holds is refused and "Text_Message" names that
// action. A left-button press over another button of the window is that button's click and
// ends the wait. "Button_Reset" puts the defaults back. Every change is stored at once
// (GameInputBindings).
class ControlsPlane : public UIBaseWindow {
public:
    static inline platform::Ref<ControlsPlane> instance;

    struct Row {
        std::string action;
        platform::Ref<platform::Text> _actionTxt; // "Text_Action": the action's name in the language
        platform::Ref<platform::Button> _bindBtn; // "Button_Bind"
        platform::Ref<platform::Text> _bindTxt;   // "Text_Bind": the action's inputs
    };

    // --- widgets
    platform::Ref<platform::Button> _btnClose; // "Button_Close"
    platform::Ref<platform::Button> _btnReset; // "Button_Reset"
    platform::Ref<platform::Text> _messageTxt; // "Text_Message"
    std::vector<Row> rows;                     // in the order of the actions

    // --- state
    std::string _listeningAction; // the action waiting for an input, or ""

    void Awake() override;
    void OnDestroy() override;
    // Each time the window is put on a stack: the stored bindings, read afresh.
    void OnWindowEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnClickRow(const std::string& action);
    // Gives the input to the waiting action (nothing when none waits).
    void TakeInput(const std::string& input);
    void OnClickResetBtn();
    void OnClickCloseBtn();
    // Whether the window takes this frame's keys: it waits for one, or took one this frame.
    bool TakesKeys() const;
    const platform::InputBindings& bindings() const { return bindings_; }

    ControlsPlane();

private:
    void Refresh();
    void ShowMessage(const std::string& text);
    Row* RowOf(const std::string& action);
    std::string ActionName(const std::string& action);
    // A click that comes from the left button just taken as an input is not a click.
    bool SwallowClick();
    // Whether a left-button press at the pointer falls on a button of the window other than the
    // waiting row's.
    bool PressIsOnOtherButton() const;

    platform::InputBindings bindings_;
    int tookFrame_ = -1;
    bool swallowClick_ = false;
};

} // namespace game
