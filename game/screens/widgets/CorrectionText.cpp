/*
 * When the language needs it, hands the text to the correction on each enable, using the one on
 * its own object if none was assigned.
 */
#include "game/screens/widgets/CorrectionText.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/data/ExtensionUtil.h"
#include "game/data/ILUtil.h"

using namespace engine;

VT_REGISTER_COMPONENT(CorrectionText, [](FieldReader& r, CorrectionText& c) { r.ReadRef("text", c._text); })

void CorrectionText::OnEnable() {
    if (!ILUtil::IsNeedCorrection()) return;
    if (!_text) _text = GetComponent<Text>();
    ExtensionUtil::CorrectionText(_text.Get());
}
