/*
 * Gives an ad unit its id and at most one delayed re-request at a time. The routine waits out the
 * interval and then calls the subclass's Request; its id, non-zero while it waits, marks it as
 * pending.
 */
#include "ads/units/AdUnit.h"

#include "ads/AdSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Services.h"
#include "platform/log/Log.h"
#include "platform/object/Fields.h"

namespace game {

void AdUnit::Load(platform::Fields& f) {
    f.Get("adUnitId", adUnitId);
    f.GetAbove("_requestTimeInterval", _requestTimeInterval, 0);
}

void AdUnit::Awake() {
    if (!adUnitId.empty()) return;
    const AdSettings settings = AdSettings::Read(engine().resources());
    if (auto it = settings.adUnitIds.find(typeName()); it != settings.adUnitIds.end()) adUnitId = it->second;
    if (adUnitId.empty()) platform::Log::Warning("Config/Ads: no ad unit id for " + typeName());
}

void AdUnit::StartDelayTime() {
    if (isDelayPending()) return;
    _delayTimeCoroutine = StartCoroutine(DelayTime());
}

void AdUnit::StopDelayTime() {
    if (!isDelayPending()) return;
    StopCoroutine(_delayTimeCoroutine);
    _delayTimeCoroutine = 0;
}

platform::Routine AdUnit::DelayTime() {
    co_await platform::WaitForSeconds(_requestTimeInterval);
    // Cleared before Request, because an interstitial's request returns at once while a re-request
    // is pending.
    _delayTimeCoroutine = 0;
    Request();
}

platform::AdNetwork* AdUnit::Network() const { return engine().Get<platform::Services>().adNetwork; }

} // namespace game
