#pragma once

#include <map>
#include <string>

#include "platform/object/Component.h"

namespace platform {

// A fixed label in every language: sets the Text on its object from the localization package's
// current language when enabled. Data: { "type": "LocalizedText", "texts": { "English": "Quit",
// "Chinese": "退出", ... } }; a language without a text reads the English one.
class LocalizedText : public Component {
public:
    std::map<std::string, std::string, std::less<>> texts;

    void Load(Fields& fields) override;
    void OnEnable() override { Apply(); }
    // Shows the text of the current language.
    void Apply();
    // The text for a language name.
    const std::string& TextFor(const std::string& language) const;
};

} // namespace platform
