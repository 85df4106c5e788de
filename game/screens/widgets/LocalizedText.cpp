/*
 * Translates a stored term into the text component beside it. Enabling, a changed term and the
 * language event all end in Refresh, which translates the term afresh.
 */
#include "game/screens/widgets/LocalizedText.h"

#include "engine/assets/ComponentRegistry.h"
#include "framework/core/App.h"
#include "framework/core/EventKit.h"
#include "game/data/GameConst.h"
#include "game/data/ILUtil.h"

using namespace engine;

VT_REGISTER_COMPONENT(LocalizedText, [](FieldReader& r, LocalizedText& c) { r.Read("term", c.term); })

void LocalizedText::SetTerm(const std::string& value) {
    term = value;
    Refresh();
}

void LocalizedText::Refresh() {
    if (term.empty()) return;
    if (auto* text = GetComponent<Text>()) text->SetText(ILUtil::Translate(term));
}

void LocalizedText::OnEnable() {
    // Subscribed once for the object's life: a hidden label is still right when it shows again.
    if (!_subscribed) {
        if (EventKit* events = App::Event()) {
            events->AddEvent(GameConst::Event_LanguageChange,
                             EventDelegate<>(this, &LocalizedText::OnLanguageChange), this);
            // Set only after subscribing, so an enable that found no event kit is followed by
            // another try on the next one.
            _subscribed = true;
        }
    }
    Refresh();
}

void LocalizedText::OnDestroy() {
    // Removes by the target passed to AddEvent; a subscription left behind would call into a
    // destroyed object.
    if (EventKit* events = App::Event()) events->RemoveEventTarget(this);
}

void LocalizedText::OnLanguageChange() {
    Refresh();
}
