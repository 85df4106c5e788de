#include "game/screens/widgets/CorrectionText.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/data/ILUtil.h"

using namespace engine;

VT_REGISTER_COMPONENT(CorrectionText, [](FieldReader& r, CorrectionText& c) { r.ReadRef("text", c._text); })

void CorrectionText::OnEnable() {
    if (!ILUtil::IsNeedCorrection()) return;
    if (!_text) _text = GetComponent<Text>();
    // Setting the same text again runs the shaping pass of the current script.
    if (Text* t = _text.Get()) t->SetText(std::string(t->text()));
}
