#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Text;
} // namespace platform

namespace game {

// The coins a kill earned, rising from where the HUD's "KillReward" template sits: each copy
// shows "+{0} Coins" in the player's language (the format its text's LocalizedText holds), moves
// up to half the screen height + 100 over doMoveTime seconds at an even pace, and destroys itself
// when it arrives. On the way it fades out (through its CanvasGroup) between two local heights,
// so that it is gone before it reaches what sits above its way, whatever the screen's height.
//
// Data: "doMoveTime" (3), "fadeFromHeight" / "fadeToHeight" (no fade unless the second is above
// the first).
class KillRewardItem : public platform::Component {
public:
    static constexpr const char* kDefaultFormat = "+{0} Coins";

    platform::Ref<platform::Text> _killRewardTxt; // "Text_KillRewardNum"
    float doMoveTime = 3;                         // seconds
    float fadeFromHeight = 0;                     // local height where the fade starts
    float fadeToHeight = 0;                       // local height where it is gone

    void InitInfo(int coins);

    void Load(platform::Fields& fields) override;
    void Awake() override;
    void LateUpdate() override; // the fade for the height reached this frame

    // The pop-up's opacity at a local height.
    float AlphaAt(float height) const;
};

} // namespace game
