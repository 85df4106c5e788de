// A text entry field: a tap focuses it (and opens the platform's text input), typed text and
// backspace edit it up to a character limit, Return ends a single-line edit (or adds a line break in a
// multi-line field), and tapping elsewhere ends it. Its text component shows the text with a blinking
// caret while focused; its placeholder shows while the text is empty. Value listeners hear each edit,
// end-edit listeners the text when editing ends.
#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler {
    VT_COMPONENT(InputField)
public:
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

    InputField() = default;
    InputField(const InputField& o);

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0; // 0: none; counted in code points
    LineType lineType = LineType::SingleLine;
    ContentType contentType = ContentType::Standard;
    float caretBlinkRate = 0.85f;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return _text; }
    void SetText(const std::string& t);
    void SetTextWithoutNotify(const std::string& t);
    bool isFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();

    // Typed text and editing keys (the field reads the frame's input itself; tests may call these).
    void AppendText(const std::string& utf8);
    void Backspace();
    void Submit();

    void OnPointerClick(PointerEventData& e) override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    bool Accepts(uint32_t cp) const;
    void Refresh();
    std::string _text;
    bool _focused = false;
    bool _focusedThisFrame = false;
    double _blinkStart = 0;
};

} // namespace engine
