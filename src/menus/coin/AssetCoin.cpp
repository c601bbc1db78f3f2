#include "menus/coin/AssetCoin.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/save/ArchiveData.h"
#include "core/ui/EventTriggerListener.h"
#include "core/util/GameUtility.h"
#include "menus/mapchoose/MapChoosePlane.h"
#include "platform/object/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {
namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }
} // namespace

void AssetCoin::Load(platform::Fields& f) { f.GetAbove("addPerTime", addPerTime, 0); }

void AssetCoin::Awake() {
    _coinNumTxt = GameUtility::FindDeepChild<platform::Text>(transform(), "Text_Num");
    _addCoinBtn = GameUtility::FindDeepChild<platform::Button>(transform(), "Button_Add");
    EventTriggerListener::OnClickAddListener(_addCoinBtn.get(), [this] { OnClickAddCoinBtn(); });
}

void AssetCoin::Start() {
    currentDisplay = ArchiveData::GetInstance().GetPlayerMoney();
    if (_coinNumTxt) _coinNumTxt->text = std::to_string(currentDisplay);
}

void AssetCoin::RegisterEvent() {
    Bus().AddEventListener(EventStringEnum::OnMoneyNumChanged, this, &AssetCoin::OnMoneyChanged);
}

void AssetCoin::UnRegisterEvent() {
    Bus().RemoveEventListener(EventStringEnum::OnMoneyNumChanged, this, &AssetCoin::OnMoneyChanged);
}

void AssetCoin::OnMoneyChanged(int oldMoney) {
    addTo = ArchiveData::GetInstance().GetPlayerMoney();
    currentDisplay = oldMoney;
    // Two counts would both write the text each frame: the new one takes over from the old
    // balance its event carries.
    if (_count) StopCoroutine(_count);
    _count = StartCoroutine(DynamicDisplayMoeny(addTo, oldMoney, addPerTime));
}

int AssetCoin::CountStep(int to, int from, int time) {
    const int step = static_cast<int>(std::ceil((static_cast<double>(to) - from) / time));
    return step == 0 ? -1 : step;
}

platform::Routine AssetCoin::DynamicDisplayMoeny(int to, int from, int time) {
    if (!_coinNumTxt) {
        currentDisplay = to;
        co_return;
    }
    const int step = CountStep(to, from, time);
    while (from != to) {
        if (std::llabs(static_cast<long long>(to) - from) < std::abs(step)) {
            from = to;
        } else {
            from += step;
        }
        if (_coinNumTxt) _coinNumTxt->text = std::to_string(from);
        co_await platform::NextFrame();
    }
    currentDisplay = from;
    _count = 0;
}

void AssetCoin::OnClickAddCoinBtn() {
    if (MapChoosePlane* menu = MapChoosePlane::Instance.get()) menu->OnClickShopBtn();
}

} // namespace game
