/*
 * Lets the player give each action a new key or button. Awake builds one row per action, and each
 * opening loads the saved bindings. Clicking a row stores its action in _listeningAction, and
 * Update passes the next press to TakeInput, which rebinds, saves, reports and redraws. Because a
 * left mouse press can itself be the chosen input, swallowClick_ keeps the click that follows it
 * from also working a button.
 */
#include "menus/settings/ControlsPlane.h"

#include <array>

#include "core/boot/LoadingOnces.h"
#include "core/input/GameInputBindings.h"
#include "core/ui/EventTriggerListener.h"
#include "core/ui/UIGameController.h"
#include "core/ui/UIMainController.h"
#include "core/ui/Widgets.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace game {
namespace {
using Texts = std::array<const char*, 5>; // English, simplified and traditional Chinese, Japanese, Portuguese

// %A the action, %I the input, %H the action that holds the input.
constexpr Texts kWaiting{"Press a key or button for %A", "请为 %A 按下按键", "請為 %A 按下按鍵",
                         "%A に割り当てるキーかボタンを押してください", "Pressione uma tecla ou botão para %A"};
constexpr Texts kBound{"%A: %I", "%A：%I", "%A：%I", "%A：%I", "%A: %I"};
constexpr Texts kClash{"%I is already used by %H", "%I 已被 %H 使用", "%I 已被 %H 使用",
                       "%I はすでに %H に使われています", "%I já está em uso por %H"};
constexpr Texts kReset{"Controls reset to the defaults", "已恢复默认按键", "已恢復預設按鍵",
                       "操作を初期設定に戻しました", "Controles restaurados ao padrão"};

// The indexes follow the order of the languages in Texts, so every text array must keep that
// order. Other languages fall back to English at 0.
const char* InLanguage(const Texts& texts) {
    switch (LoadingOnces::DisplayLanguage()) {
    case GameLanguage::ChineseSimplified:
        return texts[1];
    case GameLanguage::ChineseTraditional:
        return texts[2];
    case GameLanguage::Japanese:
        return texts[3];
    case GameLanguage::Portuguese:
        return texts[4];
    default:
        return texts[0];
    }
}

// Replaces every occurrence of a mark, which must be two bytes long. The search goes on behind the
// inserted value, so a value that contains the mark itself cannot loop forever: "%A: %I" with
// "Jump" for %A becomes "Jump: %I" and the search continues at 4.
std::string Fill(std::string text, const char* mark, const std::string& value) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
        text.replace(at, 2, value);
    }
    return text;
}
} // namespace

// Awake builds its rows from bindings_ before OnWindowEnable loads the saved set, so the defaults
// have to supply the action list.
ControlsPlane::ControlsPlane() : bindings_(GameInputBindings::Defaults()) {}

void ControlsPlane::Awake() {
    instance = this;
    _btnClose = FindChild<platform::Button>(transform(), "Button_Close");
    _btnReset = FindChild<platform::Button>(transform(), "Button_Reset");
    _messageTxt = FindChild<platform::Text>(transform(), "Text_Message");
    EventTriggerListener::OnClickAddListener(_btnClose.get(), [this] { OnClickCloseBtn(); });
    EventTriggerListener::OnClickAddListener(_btnReset.get(), [this] { OnClickResetBtn(); });
    rows.clear();
    for (const auto& action : bindings_.actions()) {
        platform::GameObject* rowObject = FindChildObject(transform(), "Row_" + action.name);
        if (!rowObject) continue; // a template without the row: the action is not shown
        Row row{action.name, FindChild<platform::Text>(rowObject->transform(), "Text_Action"),
                FindChild<platform::Button>(rowObject->transform(), "Button_Bind"),
                FindChild<platform::Text>(rowObject->transform(), "Text_Bind")};
        // The handler keeps a copy of the name, not a pointer to the row, because rows may move
        // its elements as it grows.
        EventTriggerListener::OnClickAddListener(row._bindBtn.get(), [this, name = action.name] { OnClickRow(name); });
        rows.push_back(std::move(row));
    }
}

void ControlsPlane::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void ControlsPlane::OnWindowEnable() {
    bindings_ = GameInputBindings::Load();
    _listeningAction.clear();
    swallowClick_ = false;
    ShowMessage("");
    Refresh();
}

// A hidden panel must not go on waiting, or TakesKeys would keep claiming the input.
void ControlsPlane::OnDisable() { _listeningAction.clear(); }

ControlsPlane::Row* ControlsPlane::RowOf(const std::string& action) {
    for (Row& row : rows) {
        if (row.action == action) return &row;
    }
    return nullptr;
}

// Uses the label shown in the row, and the bare action name when there is no row or label.
std::string ControlsPlane::ActionName(const std::string& action) {
    const Row* row = RowOf(action);
    return row && row->_actionTxt ? row->_actionTxt->text : action;
}

void ControlsPlane::Refresh() {
    const GameLanguage language = LoadingOnces::DisplayLanguage();
    for (Row& row : rows) {
        if (!row._bindTxt) continue;
        row._bindTxt->text =
            row.action == _listeningAction ? "..." : GameInputBindings::InputsText(bindings_, row.action, language);
    }
}

void ControlsPlane::ShowMessage(const std::string& text) {
    if (_messageTxt) _messageTxt->text = text;
}

// Stays true for the rest of the frame in which an input was taken, although the wait is already
// over; otherwise other code asking in that frame could act on the same press.
bool ControlsPlane::TakesKeys() const { return !_listeningAction.empty() || tookFrame_ == engine().time().frameCount; }

// Reading the flag also clears it, so one captured press cancels at most one click.
bool ControlsPlane::SwallowClick() {
    const bool swallow = swallowClick_;
    swallowClick_ = false;
    return swallow;
}

void ControlsPlane::OnClickRow(const std::string& action) {
    // Binding the left button by pressing on the waiting row ends in a click on that row, which
    // would start the wait all over again.
    if (SwallowClick()) return;
    _listeningAction = action;
    ShowMessage(Fill(InLanguage(kWaiting), "%A", ActionName(action)));
    Refresh();
}

// Separates a left press meant as the new input from one meant for another button. Empty space and
// the waiting row's own button both count as input.
bool ControlsPlane::PressIsOnOtherButton() const {
    const auto* events = engine().Find<platform::EventSystem>();
    const platform::GameObject* over =
        events ? events->Raycast(engine().Get<platform::Input>().mousePosition()) : nullptr;
    const platform::Button* button = over ? over->GetComponentInParent<platform::Button>() : nullptr;
    if (!button) return false;
    for (const Row& row : rows) {
        if (row.action == _listeningAction) return button != row._bindBtn.get();
    }
    return true;
}

void ControlsPlane::Update() {
    const auto& input = engine().Get<platform::Input>();
    // The click arrives with the release, so the flag is kept through that frame. It is dropped
    // afterwards in case the release hit no button; otherwise it would eat a later, unrelated
    // click.
    if (swallowClick_ && !input.GetMouseButton(0) && !input.GetMouseButtonUp(0)) swallowClick_ = false;
    if (_listeningAction.empty()) return;
    for (const std::string& key : input.keysDown()) {
        if (key == "mouse 0" && PressIsOnOtherButton()) {
            // The press is that button's: the wait ends and its click does what it does.
            _listeningAction.clear();
            ShowMessage("");
            Refresh();
            return;
        }
        // Only the first key of the frame counts, since the wait ends with it.
        TakeInput(key);
        return;
    }
}

void ControlsPlane::TakeInput(const std::string& input) {
    if (_listeningAction.empty()) return;
    // Ends the wait before anything else, so that Refresh shows the row's binding again instead of
    // the dots; the copy is still needed for the rebind and the message.
    const std::string action = std::exchange(_listeningAction, "");
    tookFrame_ = engine().time().frameCount;
    if (input == "mouse 0") swallowClick_ = true;
    const auto result = bindings_.Rebind(action, input);
    const std::string inputText = GameInputBindings::InputText(input, LoadingOnces::DisplayLanguage());
    // The message names the action that holds the input, and nothing is saved.
    if (result.outcome == platform::InputBindings::BindResult::Outcome::Clash) {
        ShowMessage(Fill(Fill(InLanguage(kClash), "%I", inputText), "%H", ActionName(result.holder)));
    } else if (result.ok()) {
        // Only an outcome of Bound is written to storage; other successful outcomes show the same
        // message without saving.
        if (result.outcome == platform::InputBindings::BindResult::Outcome::Bound) GameInputBindings::Save(bindings_);
        ShowMessage(Fill(Fill(InLanguage(kBound), "%A", ActionName(action)), "%I", inputText));
    } else {
        // Any remaining outcome just removes the prompt, as the panel is no longer waiting.
        ShowMessage("");
    }
    Refresh();
}

void ControlsPlane::OnClickResetBtn() {
    if (SwallowClick()) return;
    _listeningAction.clear();
    bindings_.Reset();
    // The reset is stored at once, so closing the panel does not undo it.
    GameInputBindings::Save(bindings_);
    ShowMessage(InLanguage(kReset));
    Refresh();
}

void ControlsPlane::OnClickCloseBtn() {
    if (SwallowClick()) return;
    _listeningAction.clear();
    // The panel can be opened from the main menu or during a mission; the menu's controller is
    // asked first, and the game's only when there is none.
    if (UIMainController* menu = UIMainController::GetInstance()) {
        menu->Pop();
    } else if (UIGameController* g = UIGameController::GetInstance()) {
        g->Pop();
    }
}

} // namespace game
