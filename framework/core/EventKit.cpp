/*
 * Stores subscribers per id and runs them from copies of their list, so a subscriber may change
 * the bus while it is being called. RunNow serves immediate dispatches, while Enqueue fills a
 * queue that Update drains. One recursive lock guards the subscribers, the queue and the owner
 * tags. Removal drops an entry from the live list, and the dead flag also stops it in copies
 * already taken.
 */
#include "framework/core/EventKit.h"

#include "framework/core/LogKit.h"

namespace {
constexpr const char* kShapeError = "参数类型或者数量错误！！！";
}

void EventKit::LogShapeMismatch(const std::string& id) {
    LogKit::E("EventKit: the arguments of '" + id + "' do not match its subscribers' argument types");
}

// The first subscriber fixes the id's shape. Duplicates are not filtered: a callback added twice
// is called twice and needs two removals.
void EventKit::AddEntry(const std::string& id, std::type_index shape, EntryPtr entry, const void* target,
                        std::function<EntryPtr()> unsubscribe) {
    std::lock_guard lock(_lock);
    auto it = _events.find(id);
    if (it != _events.end() && it->second.shape != shape) {
        LogKit::E(kShapeError);
        return;
    }
    if (it == _events.end()) it = _events.emplace(id, Subscribers{shape, {}}).first;
    it->second.list.push_back(std::move(entry));
    if (target) _taggedCallbacks[target].push_back(std::move(unsubscribe));
}

// Searches from the back, so the newest of equal callbacks goes first: removing a from [a, b, a]
// leaves [a, b]. The entry is returned so that TargetDestroyed can mark it dead.
EventKit::EntryPtr EventKit::RemoveEntry(const std::string& id, std::type_index shape, const Match& match) {
    std::lock_guard lock(_lock);
    auto it = _events.find(id);
    if (it == _events.end()) return nullptr;
    if (it->second.shape != shape) {
        LogKit::E(kShapeError);
        return nullptr;
    }
    auto& list = it->second.list;
    for (size_t i = list.size(); i-- > 0;) {
        if (!match(*list[i])) continue;
        EntryPtr removed = list[i];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        // With its last subscriber the id goes too, so HasEvent turns false and the next
        // subscriber may choose another shape.
        if (list.empty()) _events.erase(it);
        return removed;
    }
    return nullptr;
}

void EventKit::RemoveEventAll(const std::string& id) {
    std::lock_guard lock(_lock);
    _events.erase(id);
}

void EventKit::RemoveEventTarget(const void* target) {
    std::lock_guard lock(_lock);
    auto it = _taggedCallbacks.find(target);
    if (it == _taggedCallbacks.end()) return;
    // Taken out first: an unsubscribe may not reach back into this owner's list.
    auto actions = std::move(it->second);
    _taggedCallbacks.erase(it);
    // Each action calls RemoveEntry, which takes the lock again; this needs the mutex to be
    // recursive.
    for (auto& unsubscribe : actions)
        unsubscribe();
}

void EventKit::TargetDestroyed(const void* target) {
    // A null target would otherwise match every entry whose Target() is null.
    if (!target) return;
    std::lock_guard lock(_lock);
    auto it = _taggedCallbacks.find(target);
    if (it != _taggedCallbacks.end()) {
        auto actions = std::move(it->second);
        _taggedCallbacks.erase(it);
        for (auto& unsubscribe : actions)
            if (EntryPtr removed = unsubscribe()) removed->dead = true;
    }
    // The second pass catches callbacks bound to the object but subscribed without an owner tag or
    // under another one.
    for (auto e = _events.begin(); e != _events.end();) {
        auto& list = e->second.list;
        std::erase_if(list, [target](const EntryPtr& p) {
            if (p->Target() != target) return false;
            p->dead = true;
            return true;
        });
        e = list.empty() ? _events.erase(e) : std::next(e);
    }
}

void EventKit::Call(const std::vector<EntryPtr>& snapshot, const void* args) {
    for (const auto& entry : snapshot) {
        // Tested just before each call, not when the copy was made, so an entry whose target an
        // earlier subscriber destroyed is skipped.
        if (entry->dead) continue;
        entry->Call(args);
    }
}

bool EventKit::RunNow(const std::string& id, std::type_index shape, const void* args) {
    std::lock_guard lock(_lock); // held while the subscribers run; re-entrant for them
    auto it = _events.find(id);
    if (it == _events.end()) return true;
    if (it->second.shape != shape) {
        LogShapeMismatch(id);
        return false;
    }
    // A copy, since a subscriber may grow the list or erase the id, which would invalidate an
    // iteration over the original.
    std::vector<EntryPtr> snapshot = it->second.list;
    Call(snapshot, args);
    return true;
}

// The shape is not compared here: a mismatched deferred call still returns true, and Update logs
// and drops it.
bool EventKit::Enqueue(const std::string& id, std::type_index shape, std::shared_ptr<const void> args) {
    std::lock_guard lock(_lock);
    // Without subscribers now, the call is not queued at all, even if one subscribes before the drain.
    if (_events.find(id) == _events.end()) return true;
    _cache.push_back(Deferred{id, shape, std::move(args)});
    return true;
}

// Takes one call at a time until the queue is empty, so calls queued by a subscriber run in the
// same Update. Each is removed before it runs, so one that throws is not repeated. Subscribers are
// looked up at this point, not when the call was queued.
void EventKit::Update() {
    while (true) {
        Deferred call{std::string(), std::type_index(typeid(void)), nullptr};
        std::vector<EntryPtr> snapshot;
        {
            std::lock_guard lock(_lock);
            if (_cache.empty()) return;
            call = std::move(_cache.front());
            _cache.pop_front();
            auto it = _events.find(call.id);
            if (it == _events.end()) continue; // nobody listens any more
            if (it->second.shape != call.shape) {
                LogShapeMismatch(call.id);
                continue;
            }
            snapshot = it->second.list;
        }
        // Outside the lock, so other threads can queue while the subscribers run.
        Call(snapshot, call.args.get());
    }
}

bool EventKit::HasEvent(const std::string& id) const {
    std::lock_guard lock(_lock);
    return _events.count(id) != 0;
}

int EventKit::SubscriberCount(const std::string& id) const {
    std::lock_guard lock(_lock);
    auto it = _events.find(id);
    return it == _events.end() ? 0 : static_cast<int>(it->second.list.size());
}

size_t EventKit::PendingCount() const {
    std::lock_guard lock(_lock);
    return _cache.size();
}
