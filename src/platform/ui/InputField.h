#pragma once

#include <string>

#include "platform/object/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace platform {

class Graphic;
class Text;

// A one-line (or multi-line) text input. A press focuses it (it becomes the selected object)
// and, with onFocusSelectAll, selects all its text, so typing replaces it. While focused it
// takes the frame's typed text (Input::inputString) at the caret and the keys backspace,
// delete, left, right, home and end; return ends the edit of a one-line field (and of a
// multi-line one with MultiLineSubmit) and escape ends it going back to the text it had when
// focused. The edit also ends when the focus moves elsewhere (a press outside it) or the field
// is disabled. characterLimit (0: none) counts characters (code points), for typing and for
// text set in code alike.
//
// Its textComponent shows the text (as '*' for Password), its placeholder shows while it is
// empty. Listeners: onValueChanged(text) on every change, onEndEdit(text) when an edit ends.
//
// Data: Selectable's, "text", "characterLimit", "lineType" ("SingleLine" | "MultiLineSubmit" |
// "MultiLineNewline"), "contentType" ("Standard" | "IntegerNumber" | "DecimalNumber" |
// "Alphanumeric" | "Password"), "readOnly", "onFocusSelectAll", "textComponent" (path of a
// Text), "placeholder" (path of a graphic).
class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };

    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    LineType lineType = LineType::SingleLine;
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    bool onFocusSelectAll = true;

    // --- text
    std::string text() const;
    void SetText(std::string_view text) { Set(text, true); }
    void SetTextWithoutNotify(std::string_view text) { Set(text, false); }
    int characterLimit() const { return characterLimit_; }
    // Cuts the text to the new limit.
    void SetCharacterLimit(int limit);

    // --- focus and caret (positions count characters)
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    int caretPosition() const { return caret_; }
    void SetCaretPosition(int position);
    int selectionAnchorPosition() const { return anchor_; }
    void SelectAll();

    // --- typing (what the field does with the frame's input while focused)
    void ProcessTyped(std::string_view utf8);
    void ProcessKey(std::string_view key);

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Load(Fields& fields) override;

private:
    void Set(std::string_view text, bool notify);
    bool Accepts(char32_t c, size_t at) const;
    void Insert(char32_t c);
    void DeleteSelection();
    bool HasSelection() const { return anchor_ != caret_; }
    void Changed();
    void UpdateLabel();
    bool Multiline() const { return lineType != LineType::SingleLine; }

    std::u32string text_;
    int characterLimit_ = 0;
    bool focused_ = false;
    int caret_ = 0;
    int anchor_ = 0;
    std::u32string original_; // the text when the edit began
};

} // namespace platform
