/*
 * Binds two sliders and a switch to values kept in ArchiveData. Awake finds the widgets by name
 * and hooks their callbacks, OnEnable copies the stored values into them, and after that a change
 * goes to the archive at once and its label or switch is repainted. Sliders, labels and the
 * switch's images are checked before use, so a layout may lack them. A new field of view also goes
 * to a live Zoom when the scene has one.
 */
#include "menus/settings/MouseSettings.h"

#include <cmath>
#include <cstdio>

#include "core/save/ArchiveData.h"
#include "core/ui/EventTriggerListener.h"
#include "core/util/GameUtility.h"
#include "platform/engine/Engine.h"
#include "platform/kits/fps/Zoom.h"
#include "platform/object/Fields.h"
#include "platform/resources/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {
namespace {
template <class T>
T* Find(platform::Transform& root, const char* name) {
    return GameUtility::FindDeepChild<T>(root, name);
}
} // namespace

void MouseSettings::Load(platform::Fields& f) {
    f.GetResource("_onBgSprite", _onBgSprite);
    f.GetResource("_offBgSprite", _offBgSprite);
}

void MouseSettings::Awake() {
    _sliderMouseSensitivity = Find<platform::Slider>(transform(), "Slider_MouseSensitivity");
    _textMouseSensitivity = Find<platform::Text>(transform(), "Text_MouseSensitivityValue");
    _invertYToggle = Find<platform::Button>(transform(), "Button_InvertY");
    // The search goes by component, so the mark is found through its RectTransform and only the
    // object that owns it is kept.
    if (platform::RectTransform* mark = Find<platform::RectTransform>(transform(), "Checkmark_InvertY")) {
        _isOnToggleMark_InvertY = &mark->gameObject();
    }
    _toggleBottom_InvertY = _invertYToggle ? _invertYToggle->GetComponent<platform::Image>() : nullptr;
    _sliderFieldOfView = Find<platform::Slider>(transform(), "Slider_FieldOfView");
    _textFieldOfView = Find<platform::Text>(transform(), "Text_FieldOfViewValue");

    if (platform::Slider* s = _sliderMouseSensitivity.get()) {
        s->onValueChanged.AddListener([this](float v) { OnMouseSensitivityChanged(v); });
    }
    if (platform::Slider* s = _sliderFieldOfView.get()) {
        s->onValueChanged.AddListener([this](float v) { OnFieldOfViewChanged(v); });
    }
    // The new state is worked out when the click comes, not here, so a click flips whatever
    // _isInvertY holds at that moment.
    EventTriggerListener::OnClickAddListener(_invertYToggle.get(), [this] { OnInvertYChanged(!_isInvertY); });
}

void MouseSettings::OnEnable() {
    const ArchiveData& archive = ArchiveData::GetInstance();
    // Set without a notification, then shown: opening the window changes nothing.
    const float mouse = archive.GetMouseSensitivity();
    if (platform::Slider* s = _sliderMouseSensitivity.get()) s->SetValueWithoutNotify(mouse);
    if (platform::Text* t = _textMouseSensitivity.get()) {
        char shown[16];
        // Two decimals, so 1.237 shows as 1.24. The buffer's size is passed along, so a longer
        // text would be cut at 15 characters instead of running past the end.
        std::snprintf(shown, sizeof shown, "%.2f", static_cast<double>(mouse));
        t->text = shown;
    }
    const float fov = archive.GetFieldOfView();
    if (platform::Slider* s = _sliderFieldOfView.get()) s->SetValueWithoutNotify(fov);
    // Rounded to the nearest whole number: 59.6 shows 60, where the cast alone would give 59.
    if (platform::Text* t = _textFieldOfView.get()) t->text = std::to_string(static_cast<int>(std::lround(fov)));
    _isInvertY = archive.GetInvertY();
    ShowInvertY();
}

void MouseSettings::OnMouseSensitivityChanged(float value) {
    ArchiveData& archive = ArchiveData::GetInstance();
    archive.SetMouseSensitivity(value);
    if (platform::Text* t = _textMouseSensitivity.get()) {
        char shown[16];
        // Read back from the archive instead of taken from the argument, so the label shows what
        // was kept even if the setter adjusts the value.
        std::snprintf(shown, sizeof shown, "%.2f", static_cast<double>(archive.GetMouseSensitivity()));
        t->text = shown;
    }
}

void MouseSettings::OnInvertYChanged(bool isOn) {
    _isInvertY = isOn;
    ArchiveData::GetInstance().SetInvertY(isOn);
    ShowInvertY();
}

void MouseSettings::OnFieldOfViewChanged(float degrees) {
    ArchiveData& archive = ArchiveData::GetInstance();
    archive.SetFieldOfView(degrees);
    // The value read back feeds both the label and the scope, so the two agree with the archive
    // and not merely with the slider.
    const float stored = archive.GetFieldOfView();
    if (platform::Text* t = _textFieldOfView.get()) t->text = std::to_string(static_cast<int>(std::lround(stored)));
    // Without a Zoom in the scene the change is only stored and shown.
    if (platform::Zoom* zoom = engine().FindObjectOfType<platform::Zoom>()) zoom->SetBaseFieldOfView(stored);
}

void MouseSettings::ShowInvertY() {
    // As the window's other switches: the mark sits left when on.
    if (platform::GameObject* mark = _isOnToggleMark_InvertY.get()) {
        if (auto* rect = mark->GetComponent<platform::RectTransform>())
            rect->SetAnchoredPosition({_isInvertY ? -26.0f : 26.0f, 0});
    }
    if (platform::Image* bottom = _toggleBottom_InvertY.get()) bottom->sprite = _isInvertY ? _onBgSprite : _offBgSprite;
}

} // namespace game
