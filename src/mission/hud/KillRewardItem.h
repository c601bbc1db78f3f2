#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Text;
} // namespace platform

namespace game {

// The coins a kill earned, rising from where the HUD's "KillReward" template sits: each copy
// shows "+{0}Coins", moves up to half the screen height + 100 over doMoveTime seconds at an even
// pace, and destroys itself when it arrives.
//
// Data: "doMoveTime" (3).
class KillRewardItem : public platform::Component {
  public:
    platform::Ref<platform::Text> _killRewardTxt; // "Text_KillRewardNum"
    float doMoveTime = 3;                         // seconds

    void InitInfo(int coins);

    void Load(platform::Fields& fields) override;
    void Awake() override;
};

} // namespace game
