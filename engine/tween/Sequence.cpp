/*
 * Passes each call on to the SequenceCore behind the handle and returns the same handle, so calls
 * chain. A handle without a sequence core ignores the call. When the core accepts a tween, the
 * manager is told through Adopted; a refused tween is not reported.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Debug.h"
#include "engine/tween/SequenceCore.h"

namespace engine {

namespace {
detail::SequenceCore* AsSequence(detail::TweenCore* c) {
    return c && c->IsSequence() ? static_cast<detail::SequenceCore*>(c) : nullptr;
}
} // namespace

// A core that is not a sequence becomes a null one, so the handle starts empty.
Sequence::Sequence(detail::TweenCore* core) : TweenHandle(AsSequence(core)) {}

Sequence Sequence::Append(const Tween& t) const {
    if (auto* s = AsSequence(Core())) {
        if (s->Append(t.CoreForSequence())) TweenManager::Instance().Adopted();
    }
    return *this;
}

Sequence Sequence::Join(const Tween& t) const {
    if (auto* s = AsSequence(Core())) {
        if (s->Join(t.CoreForSequence())) TweenManager::Instance().Adopted();
    }
    return *this;
}

Sequence Sequence::Insert(float atSeconds, const Tween& t) const {
    if (auto* s = AsSequence(Core())) {
        if (s->Insert(atSeconds, t.CoreForSequence())) TweenManager::Instance().Adopted();
    }
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (auto* s = AsSequence(Core())) s->AppendInterval(seconds);
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    if (auto* s = AsSequence(Core())) s->PrependInterval(seconds);
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    // The current duration is the end of everything added so far. A callback adds no length, so
    // two appended in a row share one time and run in the order added when playing forward.
    if (auto* s = AsSequence(Core())) s->InsertCallback(s->duration, std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> callback) const {
    if (auto* s = AsSequence(Core())) s->InsertCallback(atSeconds, std::move(callback));
    return *this;
}

} // namespace engine
