#include "core/ui/EventTriggerListener.h"

#include "core/audio/AudioManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace game {

void EventTriggerListener::OnClickAddListener(platform::Button* button, std::function<void()> listener,
                                              bool isNeedClickAudio) {
    if (!button) return;
    button->onClick.AddListener([listener = std::move(listener), isNeedClickAudio] {
        if (isNeedClickAudio && AudioManager::instance) AudioManager::instance->PlayEffect(SoundType::Sound_Button);
        if (listener) listener();
    });
}

void EventTriggerListener::OnToggleValueChangedListener(platform::Toggle* toggle, std::function<void(bool)> listener,
                                                        bool /*isNeedClickAudio*/) {
    if (!toggle) return;
    toggle->onValueChanged.AddListener([listener = std::move(listener)](bool value) {
        if (listener) listener(value);
    });
}

} // namespace game
