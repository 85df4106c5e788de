/*
 * Mirrors the label onto its copies on enable, on disable and in every LateUpdate, so changes to
 * the label need no call from outside to reach the outline.
 */
#include "game/level/widgets/TextOutline.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

VT_REGISTER_COMPONENT(TextOutline, [](engine::FieldReader& r, TextOutline& c) {
    r.ReadRef("source", c.source);
    r.ReadRefList("copies", c.copies);
    r.Read("effectColor", c.effectColor);
})

void TextOutline::Refresh() {
    engine::Text* label = source.Get();
    bool show = label && isActiveAndEnabled() && label->isActiveAndEnabled();
    _shown = show;
    for (auto& ref : copies) {
        engine::Text* copy = ref.Get();
        if (!copy) continue;
        // Values are compared before they are set because this runs each frame, and an unchanged
        // label should cost no setter calls.
        if (copy->enabled() != show) copy->SetEnabled(show);
        if (!show) continue;
        if (copy->text() != label->text()) copy->SetText(label->text());
        if (copy->fontSize() != label->fontSize()) copy->SetFontSize(label->fontSize());
        if (copy->fontStyle() != label->fontStyle()) copy->SetFontStyle(label->fontStyle());
        engine::Color c = effectColor;
        // The outline fades with its label: an outline alpha of 0.8 on a label at 0.5 gives 0.4.
        c.a *= label->color().a;
        if (!(copy->color() == c)) copy->SetColor(c);
    }
}

void TextOutline::OnCloned(const engine::CloneMap& map) {
    source = map.Remap(source);
    for (auto& c : copies)
        c = map.Remap(c);
}
