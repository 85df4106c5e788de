/*
 * Keeps an edited string and shows it through a text component and a placeholder. While focused,
 * Update reads the frame's touches and keys and passes them to the same editing methods that
 * outside callers use. Edits go through SetText, which redraws by Refresh and then tells the
 * listeners. Focus starts in ActivateInputField and ends in DeactivateInputField, which also
 * switch the platform's text input on and off.
 */
#include "engine/ui/InputField.h"

#include <SDL.h>

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

VT_REGISTER_COMPONENT(InputField, [](FieldReader& r, InputField& f) {
    bool on = f.interactable();
    if (r.Read("interactable", on)) f.SetInteractable(on);
    r.ReadRef("targetGraphic", f.targetGraphic);
    r.ReadRef("textComponent", f.textComponent);
    r.ReadRef("placeholder", f.placeholder);
    r.Read("characterLimit", f.characterLimit);
    r.ReadEnum("lineType", f.lineType, {"SingleLine", "MultiLineSubmit", "MultiLineNewline"});
    r.ReadEnum("contentType", f.contentType, {"Standard", "IntegerNumber", "DecimalNumber", "Alphanumeric"});
    std::string t;
    // Loading sets the text silently, so value listeners do not take it for an edit.
    if (r.Read("text", t)) f.SetTextWithoutNotify(t);
})

namespace {
// Packs a code point into one to four bytes, six bits in each byte after the first. U+00E9 becomes
// C3 A9.
std::string EncodeUtf8(uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

void PlatformTextInput(bool on) {
    // Without a ready, visible display, SDL's text input is left alone; focus and editing still
    // work.
    if (!Graphics::IsReady() || Graphics::IsHeadless()) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}
} // namespace

// Listeners and focus are not copied, so a copy starts unfocused and with no subscribers.
InputField::InputField(const InputField& o)
    : Selectable(o), textComponent(o.textComponent), placeholder(o.placeholder),
      characterLimit(o.characterLimit), lineType(o.lineType), contentType(o.contentType),
      caretBlinkRate(o.caretBlinkRate), _text(o._text) {}

void InputField::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    textComponent = map.Remap(textComponent);
    placeholder = map.Remap(placeholder);
}

void InputField::SetText(const std::string& t) {
    if (t == _text) return;
    _text = t;
    // The display is updated before listeners run, so they see the new text on screen components
    // too.
    Refresh();
    onValueChanged.Invoke(_text);
}

void InputField::SetTextWithoutNotify(const std::string& t) {
    _text = t;
    Refresh();
}

bool InputField::Accepts(uint32_t cp) const {
    // Must precede the control character test, which would reject a line break (0x0A).
    if (cp == '\n') return lineType == LineType::MultiLineNewline;
    if (cp < 0x20 || cp == 0x7F) return false;
    switch (contentType) {
    case ContentType::Standard:
        return true;
    case ContentType::IntegerNumber:
        return (cp >= '0' && cp <= '9') || cp == '-';
    case ContentType::DecimalNumber:
        return (cp >= '0' && cp <= '9') || cp == '-' || cp == '.';
    case ContentType::Alphanumeric:
        return (cp >= '0' && cp <= '9') || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
    }
    return true;
}

// The limit counts code points, and rejected characters use none of it. With limit 5, "abc" and
// alphanumeric content, typing "x-yz" gives "abcxy". All accepted characters go into one SetText,
// so listeners hear a single change.
void InputField::AppendText(const std::string& utf8) {
    if (!_focused || utf8.empty()) return;
    auto have = TextGenerator::DecodeUtf8(_text).size();
    std::string add;
    for (uint32_t cp : TextGenerator::DecodeUtf8(utf8)) {
        if (cp == '\r') cp = '\n';
        if (!Accepts(cp)) continue;
        if (characterLimit > 0 && static_cast<int>(have) >= characterLimit) break;
        add += EncodeUtf8(cp);
        ++have;
    }
    if (!add.empty()) SetText(_text + add);
}

void InputField::Backspace() {
    if (!_focused || _text.empty()) return;
    size_t i = _text.size() - 1;
    // Bytes of the form 10xxxxxx continue a character. For C3 A9 the loop steps from A9 back to
    // C3, so both bytes go and no broken sequence remains.
    while (i > 0 && (static_cast<unsigned char>(_text[i]) & 0xC0) == 0x80)
        --i; // back to the lead byte
    SetText(_text.substr(0, i));
}

void InputField::Submit() {
    if (!_focused) return;
    if (lineType == LineType::MultiLineNewline)
        AppendText("\n");
    else
        DeactivateInputField();
}

void InputField::ActivateInputField() {
    if (_focused || !isActiveAndEnabled() || !IsInteractable()) return;
    _focused = true;
    // Makes the next Update skip the outside-press test, so the press that led to this focus
    // cannot end it at once.
    _focusedThisFrame = true;
    _blinkStart = Time::unscaledTime;
    PlatformTextInput(true);
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared first, so Refresh draws no caret and a listener that calls this again returns early.
    _focused = false;
    PlatformTextInput(false);
    Refresh();
    onEndEdit.Invoke(_text);
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Refresh();
}

void InputField::OnDisable() {
    // Disabling mid-edit still closes the text input and reports the end of the edit.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update() {
    Selectable::Update();
    if (!_focused) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    bool justFocused = _focusedThisFrame;
    _focusedThisFrame = false;
    // A press anywhere else ends the edit.
    if (!justFocused) {
        if (EventSystem* es = EventSystem::current()) {
            for (const Touch& t : Input::touches()) {
                if (t.phase != TouchPhase::Began) continue;
                auto hits = EventSystem::RaycastAll(t.position);
                // Only the first hit counts, so a press on something covering the field is a press
                // elsewhere.
                GameObject* over = hits.empty() ? nullptr : hits.front().gameObject.Get();
                if (!over || !over->transform()->IsChildOf(transform())) {
                    DeactivateInputField();
                    return;
                }
            }
            (void)es;
        }
    }
    // Typed text goes in before the keys are handled, so characters arriving in the same frame as
    // Return are part of the finished text. Each call checks the focus itself, as an earlier one
    // may have ended it.
    AppendText(Input::inputString());
    if (Input::GetKeyDown(KeyCode::Backspace)) Backspace();
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) Submit();
    if (Input::GetKeyDown(KeyCode::Escape)) DeactivateInputField();
    if (_focused) Refresh();
}

void InputField::Refresh() {
    bool caret = false;
    if (_focused) {
        double t = Time::unscaledTime - _blinkStart;
        // The caret shows for the first half of each period: at rate 0.85 that is about 0.59 of
        // 1.18 seconds. A rate of 0 or less keeps it steady.
        caret = caretBlinkRate <= 0 || std::fmod(t * caretBlinkRate, 1.0) < 0.5;
    }
    // The caret exists only in the displayed string; _text stays free of it.
    if (Text* tc = textComponent.Get()) tc->SetText(caret ? _text + "|" : _text);
    if (Graphic* p = placeholder.Get()) p->SetEnabled(_text.empty());
}

} // namespace engine
