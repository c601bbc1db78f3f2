/*
 * Switches the current language and has the LocalizedText objects it finds apply themselves again;
 * setting the same language does nothing.
 */
#include "platform/localization/Localization.h"

#include "platform/engine/Engine.h"
#include "platform/localization/LocalizedText.h"

namespace platform {

void Localization::SetCurrentLanguage(std::string language) {
    if (language == language_) return;
    language_ = std::move(language);
    for (LocalizedText* text : engine().FindObjectsOfType<LocalizedText>(true)) text->Apply();
}

} // namespace platform
