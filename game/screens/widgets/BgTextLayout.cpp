/*
 * Fits a background rectangle to its text along one axis. Refresh only starts a task; the task
 * waits one frame, checks that the component still exists and then calls RefreshRunTime, which
 * does the measuring and sizing. GetFloatValue works the other way and takes the margin from the
 * two rectangles as they stand.
 */
#include "game/screens/widgets/BgTextLayout.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"

using namespace engine;

VT_REGISTER_COMPONENT(BgTextLayout, [](FieldReader& r, BgTextLayout& c) {
    r.ReadEnum("layoutType", c.layoutType, {"Width", "Height"});
    r.ReadRef("bgRect", c.bgRect);
    r.ReadRef("textRect", c.textRect);
    r.Read("heightEdgeDistance", c.heightEdgeDistance);
    r.Read("widthEdgeDistance", c.widthEdgeDistance);
})

namespace {
// The text gets its new layout during this frame; the size is read once that has happened. The
// token ends the wait when the component goes first.
Task<void> RefreshNextFrame(Ref<BgTextLayout> self, CancellationToken token) {
    co_await NextFrame(token);
    if (BgTextLayout* c = self.Get()) c->RefreshRunTime();
}
} // namespace

void BgTextLayout::Refresh() {
    if (!gameObject()->activeInHierarchy()) return;
    // Calls are not merged: two in one frame start two tasks, and the sizing runs twice.
    RefreshNextFrame(Ref<BgTextLayout>(this), GetCancellationTokenOnDestroy(this)).Forget();
}

void BgTextLayout::RefreshRunTime() {
    RectTransform* text = textRect.Get();
    RectTransform* bg = bgRect.Get();
    if (!text || !bg) return;
    // The text is rebuilt before its rect is read, or the background could take an outdated size.
    // With Width, a margin of 40 and a text 200 wide, the background becomes 240 wide.
    LayoutRebuilder::ForceRebuildLayoutImmediate(text);
    if (layoutType == BgTextLayoutType::Width)
        bg->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                      widthEdgeDistance + text->rect().width);
    else
        bg->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                      heightEdgeDistance + text->rect().height);
    LayoutRebuilder::ForceRebuildLayoutImmediate(bg);
}

float BgTextLayout::GetFloatValue() const {
    RectTransform* text = textRect.Get();
    RectTransform* bg = bgRect.Get();
    // A missing rectangle gives 0, the same answer as a real margin of zero.
    if (!text || !bg) return 0;
    if (layoutType == BgTextLayoutType::Width) return bg->rect().width - text->rect().width;
    return bg->rect().height - text->rect().height;
}
