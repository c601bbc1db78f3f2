#pragma once

#include "core/events/EventListener.h"
#include "platform/object/Component.h"
#include "platform/time/Routine.h"

namespace platform {
class Button;
class Text;
} // namespace platform

namespace game {

// The coin counter of the menus: the balance, counted one step a frame from the old balance to
// the new one on every change, and a plus button that opens the shop through the main menu.
//
// Data: "addPerTime" (the divisor of a count's step, above 0).
class AssetCoin : public platform::Component, public EventListener {
public:
    platform::Ref<platform::Text> _coinNumTxt;   // child "Text_Num"
    platform::Ref<platform::Button> _addCoinBtn; // child "Button_Add"
    int addTo = 0;                               // the balance the last change leads to
    int currentDisplay = 0;                      // the balance shown while no count runs
    int addPerTime = 50;

    void Load(platform::Fields& fields) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override { RegisterEvent(); }
    void OnDisable() override { UnRegisterEvent(); }

    void RegisterEvent() override;
    void UnRegisterEvent() override;

    // "ON_MONEYNUM_CHANGED": counts from `oldMoney` to the balance now stored.
    void OnMoneyChanged(int oldMoney);
    // The count: one step a frame from `from` to `to`, the step being (to - from) / time rounded
    // up (-1 for a decrease too small to give one), starting in the frame it is started.
    platform::Routine DynamicDisplayMoeny(int to, int from, int time);
    void OnClickAddCoinBtn();

    // The per-frame step of a count.
    static int CountStep(int to, int from, int time);

private:
    platform::RoutineId _count = 0; // the count running, replaced by the next change's
};

} // namespace game
