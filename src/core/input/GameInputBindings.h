#pragma once

#include <string>
#include <string_view>

#include "core/boot/GameLanguage.h"
#include "platform/input/InputBindings.h"

namespace game {

// The game's actions for keys, mouse buttons and a gamepad, their default inputs, and where the
// player's own bindings are kept: the preference key "InputBindings", in the bindings' text form.
// The touch controls do not go through them.
struct GameInputBindings {
    static constexpr const char* StoreKey = "InputBindings";

    // --- the actions (the controls window lists them in this order)
    static constexpr const char* Fire = "Fire";
    static constexpr const char* Scope = "Scope";
    static constexpr const char* NextWeapon = "NextWeapon";
    static constexpr const char* PreviousWeapon = "PreviousWeapon";
    static constexpr const char* Reload = "Reload";
    static constexpr const char* Grenade = "Grenade";
    static constexpr const char* Pause = "Pause";
    static constexpr const char* Forward = "Forward";
    static constexpr const char* Back = "Back";
    static constexpr const char* Left = "Left";
    static constexpr const char* Right = "Right";
    static constexpr int kWeaponSlots = 9; // "Weapon1" .. "Weapon9"
    static std::string WeaponAction(int slot) { return "Weapon" + std::to_string(slot); }

    static platform::InputBindings::Table Defaults();
    // The stored bindings; the defaults when none are stored or the stored text is unreadable
    // (which is logged).
    static platform::InputBindings Load();
    // Stores the bindings and announces the change ("On_Input_Bindings_Changed").
    static void Save(const platform::InputBindings& bindings);

    // How an input reads on screen: "W", "Esc", "Left button", "Wheel up", "Pad RT".
    static std::string InputText(std::string_view input, GameLanguage language);
    // An action's inputs for a screen, ", " between them; "-" when it has none.
    static std::string InputsText(const platform::InputBindings& bindings, std::string_view action,
                                  GameLanguage language);
};

} // namespace game
