/*
 * Ties one slider to the stored look sensitivity: a change is sent out as an event, shown as a
 * whole number a hundred times the value, and stored.
 */
#include "menus/settings/SensivitySlider.h"

#include <algorithm>
#include <cmath>

#include "core/events/EventDispatcher.h"
#include "core/events/EventStringEnum.h"
#include "core/save/ArchiveData.h"
#include "core/util/GameUtility.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

void SensivitySlider::Awake() {
    _sliderSensivity = GetComponent<platform::Slider>();
    _textSensitivity = GameUtility::FindDeepChild<platform::Text>(transform(), "Text_SetValue");
    if (_sliderSensivity) _sliderSensivity->onValueChanged.AddListener([this](float v) { OnSliderValueChanged(v); });
}

void SensivitySlider::OnEnable() {
    // Unlike a silent set, this may run OnSliderValueChanged, which is what fills the label.
    if (_sliderSensivity) _sliderSensivity->SetValue(ArchiveData::GetInstance().GetSensivityValue());
}

void SensivitySlider::OnSliderValueChanged(float value) {
    // Listeners get at least 0.05, while the label and the archive get the slider's own value: at
    // 0 the event carries 0.05 and the label reads 0.
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent<float>(
        EventStringEnum::OnSensitivityValueChanged, std::max(value, 0.05f));
    // Truncated, after a nudge above the float's rounding error: 0.53 reads 52.99999 times 100.
    if (_textSensitivity) _textSensitivity->text = std::to_string(static_cast<int>(std::trunc(value * 100 + 1e-4f)));
    ArchiveData::GetInstance().SetSensivityValue(value);
}

} // namespace game
