#include "platform/localization/LocalizedText.h"

#include "platform/engine/Engine.h"
#include "platform/localization/Localization.h"
#include "platform/object/Fields.h"
#include "platform/ui/Text.h"

namespace platform {

void LocalizedText::Load(Fields& f) {
    const nlohmann::json* v = f.Raw("texts");
    if (!v) return;
    if (!v->is_object()) f.Fail("texts", "expected an object of language names and texts");
    texts.clear();
    for (const auto& [language, text] : v->items()) {
        if (!text.is_string()) f.Fail("texts", "the text for \"" + language + "\" is not a string");
        texts.emplace(language, text.get<std::string>());
    }
    if (!texts.contains("English")) f.Fail("texts", "needs an \"English\" text");
}

const std::string& LocalizedText::TextFor(const std::string& language) const {
    static const std::string none;
    if (auto it = texts.find(language); it != texts.end()) return it->second;
    if (auto it = texts.find("English"); it != texts.end()) return it->second;
    return none;
}

void LocalizedText::Apply() {
    if (auto* text = GetComponent<Text>()) text->text = TextFor(engine().Get<Localization>().currentLanguage());
}

} // namespace platform
