#include "core/input/GameInputBindings.h"

#include <array>
#include <cctype>

#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "platform/store/PreferenceStore.h"

namespace game {
namespace {

// One text in the five languages: English, simplified and traditional Chinese, Japanese,
// Portuguese.
using Texts = std::array<const char*, 5>;

struct NamedInput {
    const char* input;
    Texts texts;
};

// The inputs whose names are words rather than what a key cap shows.
// clang-format off
const NamedInput kInputTexts[] = {
    {"mouse 0", {"Left button", "鼠标左键", "滑鼠左鍵", "左クリック", "Botão esquerdo"}},
    {"mouse 1", {"Right button", "鼠标右键", "滑鼠右鍵", "右クリック", "Botão direito"}},
    {"mouse 2", {"Middle button", "鼠标中键", "滑鼠中鍵", "中クリック", "Botão do meio"}},
    {"wheel up", {"Wheel up", "滚轮向上", "滾輪向上", "ホイール上", "Roda para cima"}},
    {"wheel down", {"Wheel down", "滚轮向下", "滾輪向下", "ホイール下", "Roda para baixo"}},
    {"escape", {"Esc", "Esc", "Esc", "Esc", "Esc"}},
    {"space", {"Space", "空格", "空白鍵", "スペース", "Espaço"}},
    {"return", {"Enter", "回车", "Enter", "Enter", "Enter"}},
    {"up", {"Up arrow", "上方向键", "上方向鍵", "↑キー", "Seta para cima"}},
    {"down", {"Down arrow", "下方向键", "下方向鍵", "↓キー", "Seta para baixo"}},
    {"left", {"Left arrow", "左方向键", "左方向鍵", "←キー", "Seta para a esquerda"}},
    {"right", {"Right arrow", "右方向键", "右方向鍵", "→キー", "Seta para a direita"}},
    {"pad lefttrigger", {"Pad LT", "手柄 LT", "手把 LT", "パッド LT", "Controle LT"}},
    {"pad righttrigger", {"Pad RT", "手柄 RT", "手把 RT", "パッド RT", "Controle RT"}},
    {"pad leftshoulder", {"Pad LB", "手柄 LB", "手把 LB", "パッド LB", "Controle LB"}},
    {"pad rightshoulder", {"Pad RB", "手柄 RB", "手把 RB", "パッド RB", "Controle RB"}},
    {"pad start", {"Pad Start", "手柄 Start", "手把 Start", "パッド Start", "Controle Start"}},
    {"pad back", {"Pad Back", "手柄 Back", "手把 Back", "パッド Back", "Controle Back"}},
};
// clang-format on

std::size_t Column(GameLanguage language) {
    switch (language) {
    case GameLanguage::ChineseSimplified:
        return 1;
    case GameLanguage::ChineseTraditional:
        return 2;
    case GameLanguage::Japanese:
        return 3;
    case GameLanguage::Portuguese:
        return 4;
    default:
        return 0;
    }
}

const char* PadWord(GameLanguage language) {
    static constexpr Texts pad{"Pad", "手柄", "手把", "パッド", "Controle"};
    return pad[Column(language)];
}

// Every word capitalised: "left shift" → "Left Shift", "f1" → "F1".
std::string KeyCap(std::string_view key) {
    std::string cap(key);
    bool start = true;
    for (char& c : cap) {
        if (start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        start = c == ' ';
    }
    return cap;
}

} // namespace

platform::InputBindings::Table GameInputBindings::Defaults() {
    platform::InputBindings::Table t = {
        {Fire, {"mouse 0", "pad righttrigger"}},
        {Scope, {"mouse 1", "pad lefttrigger"}},
        {NextWeapon, {"wheel up", "pad rightshoulder"}},
        {PreviousWeapon, {"wheel down", "pad leftshoulder"}},
    };
    for (int slot = 1; slot <= kWeaponSlots; ++slot) t.push_back({WeaponAction(slot), {std::to_string(slot)}});
    t.push_back({Reload, {"r", "pad x"}});
    t.push_back({Grenade, {"g", "pad y"}});
    t.push_back({Pause, {"escape", "pad start"}});
    t.push_back({Forward, {"w", "up"}});
    t.push_back({Back, {"s", "down"}});
    t.push_back({Left, {"a", "left"}});
    t.push_back({Right, {"d", "right"}});
    return t;
}

platform::InputBindings GameInputBindings::Load() {
    platform::InputBindings bindings(Defaults());
    if (platform::PlayerPrefs::HasKey(StoreKey)) bindings.FromText(platform::PlayerPrefs::GetString(StoreKey));
    return bindings;
}

void GameInputBindings::Save(const platform::InputBindings& bindings) {
    platform::PlayerPrefs::SetString(StoreKey, bindings.ToText());
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnInputBindingsChanged);
}

std::string GameInputBindings::InputText(std::string_view input, GameLanguage language) {
    for (const NamedInput& named : kInputTexts) {
        if (input == named.input) return named.texts[Column(language)];
    }
    if (platform::InputBindings::IsPadInput(input)) {
        // "pad a" → "Pad A", "pad dpup" → "Pad DPUP"
        std::string button(input.substr(4));
        for (char& c : button) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return std::string(PadWord(language)) + " " + button;
    }
    return KeyCap(input);
}

std::string GameInputBindings::InputsText(const platform::InputBindings& bindings, std::string_view action,
                                          GameLanguage language) {
    std::string text;
    for (const std::string& input : bindings.InputsOf(action)) {
        if (!text.empty()) text += ", ";
        text += InputText(input, language);
    }
    return text.empty() ? "-" : text;
}

} // namespace game
