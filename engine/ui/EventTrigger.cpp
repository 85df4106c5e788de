/*
 * Runs the entries registered for an event kind, and none while the component is inactive.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

VT_REGISTER_COMPONENT(EventTrigger, [](FieldReader&, EventTrigger&) {})

void EventTrigger::Run(EventTriggerType type, PointerEventData& e) {
    if (!isActiveAndEnabled()) return;
    // By index: a callback may add entries.
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == type) {
            // A copy, since adding entries may reallocate the vector under the running callback.
            auto callback = triggers[i].callback;
            callback.Invoke(e);
        }
}

} // namespace engine
