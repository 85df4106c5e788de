#include "framework/ui/BaseLogic.h"

#include "framework/core/App.h"

BaseLogic::~BaseLogic() {
    // Callbacks bound to this object (tagged or not) must never run once it is gone.
    if (EventKit* e = App::Event()) e->TargetDestroyed(this);
}

void BaseLogic::OnDestroy() {
    if (EventKit* e = App::Event()) e->RemoveEventTarget(this);
}
