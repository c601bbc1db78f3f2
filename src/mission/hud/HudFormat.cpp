#include "mission/hud/HudFormat.h"

#include "platform/engine/Engine.h"
#include "platform/localization/Localization.h"
#include "platform/localization/LocalizedText.h"
#include "platform/object/Component.h"

namespace game {

std::string LocalizedFormat(const platform::Component& label, std::string_view fallback) {
    const auto* formats = label.GetComponent<platform::LocalizedText>();
    if (!formats) return std::string(fallback);
    return formats->TextFor(label.engine().Get<platform::Localization>().currentLanguage());
}

std::string FillFormat(std::string_view format, std::string_view value) {
    std::string out(format);
    if (const auto at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, value);
    return out;
}

} // namespace game
