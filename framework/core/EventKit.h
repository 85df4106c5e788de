// The process-wide event bus: string ids, typed callbacks of zero to four arguments, immediate or
// deferred dispatch (deferred calls run at the host's per-frame Update), and owner tags so one call
// drops every subscription of an owner. Any thread may dispatch deferred; everything else is main thread.
//
// Rules callers rely on:
// - An id carries one argument shape; subscribing or removing a callback of another shape logs
//   "参数类型或者数量错误！！！" and changes nothing. A dispatch of another shape logs an error, runs
//   nobody and returns false. Shapes compare the argument types without const or reference.
// - A synchronous dispatch calls the subscribers present when it began, in order, holding the bus's
//   re-entrant lock; subscribers may subscribe, remove and dispatch again. One removed meanwhile by an
//   earlier subscriber is still called, unless its target is gone: callbacks on engine objects and on
//   shared_ptr targets are skipped once the target is destroyed, and a plain object announces its end
//   with TargetDestroyed(this) from its destructor (UI logics do), after which it is never called.
// - The trailing bool of DispatchEvent is `async`. For an event whose arguments end in a bool, name the
//   argument types: DispatchEvent<bool>(id, true).
// - A subscriber that throws ends its dispatch; the exception reaches the dispatcher (for deferred
//   calls, the caller of Update; the rest of the queue runs in the next Update).
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/core/EventDelegate.h"

namespace eventkit_detail {

// A dispatched string literal travels as std::string, as the subscribers declare it.
template <class T> struct Arg { using type = std::decay_t<T>; };
template <> struct Arg<const char*> { using type = std::string; };
template <> struct Arg<char*> { using type = std::string; };
template <> struct Arg<std::string_view> { using type = std::string; };
template <class T> using ArgT = typename Arg<std::decay_t<T>>::type;

template <class... A> std::type_index Shape() {
    return std::type_index(typeid(void (*)(std::decay_t<A>...)));
}

struct EntryBase {
    virtual ~EntryBase() = default;
    virtual const void* Target() const = 0;
    // `args` points at a std::tuple of the shape's decayed types.
    virtual void Call(const void* args) const = 0;
    bool dead = false; // its target was destroyed: never call again, even from a dispatch in progress
};

template <class... A> struct Entry : EntryBase {
    explicit Entry(EventDelegate<A...> d) : cb(std::move(d)) {}
    const void* Target() const override { return cb.Target(); }
    void Call(const void* args) const override {
        const auto& t = *static_cast<const std::tuple<std::decay_t<A>...>*>(args);
        std::apply([this](const auto&... a) { cb.Invoke(a...); }, t);
    }
    EventDelegate<A...> cb;
};

} // namespace eventkit_detail

class EventKit {
public:
    EventKit() = default;
    EventKit(const EventKit&) = delete;
    EventKit& operator=(const EventKit&) = delete;

    template <class... A>
    void AddEvent(const std::string& id, const EventDelegate<A...>& callback, const void* target = nullptr) {
        static_assert(sizeof...(A) <= 4, "an event carries at most four arguments");
        if (!callback) return;
        auto entry = std::make_shared<eventkit_detail::Entry<A...>>(callback);
        AddEntry(id, eventkit_detail::Shape<A...>(), std::move(entry), target, [this, id, callback]() {
            return RemoveEntry(id, eventkit_detail::Shape<A...>(), Matcher(callback));
        });
    }

    template <class... A> void RemoveEvent(const std::string& id, const EventDelegate<A...>& callback) {
        RemoveEntry(id, eventkit_detail::Shape<A...>(), Matcher(callback));
    }

    // Zero to four arguments, then `async`. False when the arguments do not match the id's shape.
    bool DispatchEvent(const std::string& id, bool async = false) { return Dispatch<>(id, async); }
    template <class T> bool DispatchEvent(const std::string& id, T a, bool async = false) {
        return Dispatch<eventkit_detail::ArgT<T>>(id, async, std::move(a));
    }
    template <class T, class T2> bool DispatchEvent(const std::string& id, T a, T2 b, bool async = false) {
        return Dispatch<eventkit_detail::ArgT<T>, eventkit_detail::ArgT<T2>>(id, async, std::move(a),
                                                                             std::move(b));
    }
    template <class T, class T2, class T3>
    bool DispatchEvent(const std::string& id, T a, T2 b, T3 c, bool async = false) {
        return Dispatch<eventkit_detail::ArgT<T>, eventkit_detail::ArgT<T2>, eventkit_detail::ArgT<T3>>(
            id, async, std::move(a), std::move(b), std::move(c));
    }
    template <class T, class T2, class T3, class T4>
    bool DispatchEvent(const std::string& id, T a, T2 b, T3 c, T4 d, bool async = false) {
        return Dispatch<eventkit_detail::ArgT<T>, eventkit_detail::ArgT<T2>, eventkit_detail::ArgT<T3>,
                        eventkit_detail::ArgT<T4>>(id, async, std::move(a), std::move(b), std::move(c),
                                                   std::move(d));
    }

    void RemoveEventAll(const std::string& id);
    void RemoveEventTarget(const void* target);
    // `target` is being destroyed: its owner-tagged subscriptions and every callback bound to it go,
    // and a dispatch in progress skips them.
    void TargetDestroyed(const void* target);
    // Runs the deferred calls; the host calls it once per frame.
    void Update();

    bool HasEvent(const std::string& id) const;
    int SubscriberCount(const std::string& id) const;
    size_t PendingCount() const;

private:
    using EntryPtr = std::shared_ptr<eventkit_detail::EntryBase>;
    using Match = std::function<bool(const eventkit_detail::EntryBase&)>;
    struct Subscribers {
        std::type_index shape;
        std::vector<EntryPtr> list;
    };
    struct Deferred {
        std::string id;
        std::type_index shape;
        std::shared_ptr<const void> args;
    };

    template <class... A> static Match Matcher(const EventDelegate<A...>& callback) {
        return [callback](const eventkit_detail::EntryBase& e) {
            auto* typed = dynamic_cast<const eventkit_detail::Entry<A...>*>(&e);
            return typed && typed->cb == callback;
        };
    }

    template <class... A, class... V> bool Dispatch(const std::string& id, bool async, V&&... values) {
        // Bound now: later changes to the caller's variables do not reach a deferred call.
        std::shared_ptr<const void> args = std::make_shared<std::tuple<A...>>(std::forward<V>(values)...);
        std::type_index shape = eventkit_detail::Shape<A...>();
        if (async) return Enqueue(id, shape, std::move(args));
        return RunNow(id, shape, args.get());
    }

    void AddEntry(const std::string& id, std::type_index shape, EntryPtr entry, const void* target,
                  std::function<EntryPtr()> unsubscribe);
    EntryPtr RemoveEntry(const std::string& id, std::type_index shape, const Match& match);
    bool Enqueue(const std::string& id, std::type_index shape, std::shared_ptr<const void> args);
    bool RunNow(const std::string& id, std::type_index shape, const void* args);
    static void Call(const std::vector<EntryPtr>& snapshot, const void* args);
    static void LogShapeMismatch(const std::string& id);

    mutable std::recursive_mutex _lock;
    std::unordered_map<std::string, Subscribers> _events;
    std::deque<Deferred> _cache;
    std::unordered_map<const void*, std::vector<std::function<EntryPtr()>>> _taggedCallbacks;
};
