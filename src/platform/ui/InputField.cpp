#include "platform/ui/InputField.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/object/Fields.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace platform {

std::string InputField::text() const { return utf8::Encode(text_); }

void InputField::Set(std::string_view value, bool notify) {
    std::u32string t = utf8::Decode(value);
    if (!Multiline()) std::erase_if(t, [](char32_t c) { return c == U'\n' || c == U'\r' || c == U'\t'; });
    if (characterLimit_ > 0 && t.size() > static_cast<size_t>(characterLimit_))
        t.resize(static_cast<size_t>(characterLimit_));
    if (t == text_) return;
    text_ = std::move(t);
    caret_ = std::min(caret_, static_cast<int>(text_.size()));
    anchor_ = std::min(anchor_, static_cast<int>(text_.size()));
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text());
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(limit, 0);
    Set(text(), true);
}

void InputField::SetCaretPosition(int position) {
    caret_ = std::clamp(position, 0, static_cast<int>(text_.size()));
    anchor_ = caret_;
}

void InputField::SelectAll() {
    anchor_ = 0;
    caret_ = static_cast<int>(text_.size());
}

void InputField::ActivateInputField() {
    if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    original_ = text_;
    if (onFocusSelectAll) {
        SelectAll();
    } else {
        SetCaretPosition(static_cast<int>(text_.size()));
    }
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    anchor_ = caret_;
    onEndEdit.Invoke(text());
}

bool InputField::Accepts(char32_t c, size_t at) const {
    if (c < 0x20 || c == 0x7F) return false;
    switch (contentType) {
    case ContentType::IntegerNumber:
        return (c >= U'0' && c <= U'9') || (c == U'-' && at == 0 && text_.find(U'-') == std::u32string::npos);
    case ContentType::DecimalNumber:
        return (c >= U'0' && c <= U'9') || (c == U'-' && at == 0 && text_.find(U'-') == std::u32string::npos) ||
               (c == U'.' && text_.find(U'.') == std::u32string::npos);
    case ContentType::Alphanumeric:
        return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    case ContentType::Standard:
    case ContentType::Password:
        return true;
    }
    return true;
}

void InputField::DeleteSelection() {
    const int lo = std::min(anchor_, caret_), hi = std::max(anchor_, caret_);
    text_.erase(static_cast<size_t>(lo), static_cast<size_t>(hi - lo));
    caret_ = anchor_ = lo;
}

void InputField::Insert(char32_t c) {
    const size_t selected = static_cast<size_t>(std::abs(caret_ - anchor_));
    const size_t at = static_cast<size_t>(std::min(caret_, anchor_));
    if (!Accepts(c, at)) return;
    if (characterLimit_ > 0 && text_.size() - selected + 1 > static_cast<size_t>(characterLimit_)) return;
    DeleteSelection();
    text_.insert(static_cast<size_t>(caret_), 1, c);
    caret_ = anchor_ = caret_ + 1;
}

void InputField::Changed() {
    UpdateLabel();
    onValueChanged.Invoke(text());
}

void InputField::ProcessTyped(std::string_view typed) {
    if (!focused_ || readOnly) return;
    const std::u32string before = text_;
    for (char32_t c : utf8::Decode(typed)) {
        if (c == U'\r' || c == U'\n') {
            if (lineType == LineType::MultiLineNewline) {
                if (characterLimit_ <= 0 || text_.size() < static_cast<size_t>(characterLimit_)) {
                    DeleteSelection();
                    text_.insert(static_cast<size_t>(caret_), 1, U'\n');
                    caret_ = anchor_ = caret_ + 1;
                }
                continue;
            }
            if (text_ != before) Changed();
            DeactivateInputField();
            return;
        }
        Insert(c);
    }
    if (text_ != before) Changed();
}

void InputField::ProcessKey(std::string_view keyName) {
    if (!focused_) return;
    const std::string key = Input::KeyName(keyName);
    const int size = static_cast<int>(text_.size());
    if (key == "return") {
        if (lineType != LineType::MultiLineNewline) DeactivateInputField();
        return;
    }
    if (key == "escape") {
        if (text_ != original_) {
            text_ = original_;
            caret_ = anchor_ = static_cast<int>(text_.size());
            Changed();
        }
        DeactivateInputField();
        return;
    }
    if (key == "left") {
        SetCaretPosition(HasSelection() ? std::min(caret_, anchor_) : caret_ - 1);
    } else if (key == "right") {
        SetCaretPosition(HasSelection() ? std::max(caret_, anchor_) : caret_ + 1);
    } else if (key == "home") {
        SetCaretPosition(0);
    } else if (key == "end") {
        SetCaretPosition(size);
    } else if (!readOnly && (key == "backspace" || key == "delete")) {
        if (!HasSelection()) {
            if (key == "backspace" && caret_ > 0) {
                anchor_ = caret_ - 1;
            } else if (key == "delete" && caret_ < size) {
                anchor_ = caret_ + 1;
            } else {
                return;
            }
        }
        DeleteSelection();
        Changed();
    }
}

void InputField::Update() {
    if (!focused_) return;
    const Input& input = engine().Get<Input>();
    static constexpr const char* kKeys[] = {"backspace", "delete", "left", "right", "home", "end"};
    for (const char* k : kKeys) {
        if (input.GetKeyDown(k)) ProcessKey(k);
    }
    if (!input.inputString().empty()) ProcessTyped(input.inputString());
    if (focused_ && input.GetKeyDown("return")) ProcessKey("return");
    if (focused_ && input.GetKeyDown("escape")) ProcessKey("escape");
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.get()) {
        label->text = contentType == ContentType::Password ? std::string(text_.size(), '*') : utf8::Encode(text_);
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Load(Fields& f) {
    Selectable::Load(f);
    f.GetAtLeast("characterLimit", characterLimit_, 0); // 0: no limit
    f.GetEnum("lineType", lineType,
              {{"SingleLine", LineType::SingleLine},
               {"MultiLineSubmit", LineType::MultiLineSubmit},
               {"MultiLineNewline", LineType::MultiLineNewline}});
    f.GetEnum("contentType", contentType,
              {{"Standard", ContentType::Standard},
               {"IntegerNumber", ContentType::IntegerNumber},
               {"DecimalNumber", ContentType::DecimalNumber},
               {"Alphanumeric", ContentType::Alphanumeric},
               {"Password", ContentType::Password}});
    f.Get("readOnly", readOnly);
    f.Get("onFocusSelectAll", onFocusSelectAll);
    f.Get("textComponent", textComponent);
    f.Get("placeholder", placeholder);
    std::string t;
    if (f.Get("text", t)) SetTextWithoutNotify(t);
}

} // namespace platform
