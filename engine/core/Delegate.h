// A callback that can be compared, so "remove the same callback" works where std::function cannot:
// a target plus a member function (equal when both match), a free function (equal by address), or
// any callable, which gets a registration token at construction (copies share it, so a copy removes
// the original; a second lambda with the same body is a different registration).
// Liveness: an engine Object target is held by Ref and a shared target by weak_ptr, so invoking a
// delegate whose target is gone does nothing and returns a default value. A plain raw target is not
// tracked; its owner removes the delegate before it dies.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

template <class Sig> class Delegate;

template <class R, class... A> class Delegate<R(A...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    template <class T, class C>
    requires std::is_base_of_v<C, T> Delegate(T* target, R (C::*method)(A...)) {
        BindMember<C>(static_cast<C*>(target), method);
    }
    template <class T, class C>
    requires std::is_base_of_v<C, T> Delegate(const T* target, R (C::*method)(A...) const) {
        BindMember<const C>(static_cast<const C*>(target), method);
    }
    template <class T, class C>
    requires std::is_base_of_v<C, T> Delegate(const std::shared_ptr<T>& target, R (C::*method)(A...)) {
        BindMember<C>(static_cast<C*>(target.get()), method);
        if (target) {
            _weak = target;
            _liveness = Liveness::Weak;
        }
    }

    Delegate(R (*fn)(A...)) {
        if (!fn) return;
        _kind = Kind::Function;
        _fn = fn;
    }

    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Delegate> && !std::is_pointer_v<std::decay_t<F>> &&
             std::is_invocable_r_v<R, F&, A...>) Delegate(F&& f) {
        _kind = Kind::Callable;
        _callable = std::make_shared<std::function<R(A...)>>(std::forward<F>(f));
        _token = NextToken();
    }

    // False once empty or once the target is gone.
    bool IsAlive() const {
        switch (_kind) {
        case Kind::Empty:
            return false;
        case Kind::Function:
        case Kind::Callable:
            return true;
        case Kind::Member:
            if (_liveness == Liveness::Ref) return static_cast<bool>(_ref);
            if (_liveness == Liveness::Weak) return !_weak.expired();
            return _target != nullptr;
        }
        return false;
    }
    explicit operator bool() const { return _kind != Kind::Empty; }

    R Invoke(A... args) const {
        switch (_kind) {
        case Kind::Empty:
            break;
        case Kind::Function:
            return _fn(std::forward<A>(args)...);
        case Kind::Callable:
            return (*_callable)(std::forward<A>(args)...);
        case Kind::Member:
            if (_liveness == Liveness::Weak) {
                auto keep = _weak.lock(); // keeps the target alive through the call
                if (!keep) break;
                return _thunk(*this, std::forward<A>(args)...);
            }
            if (!IsAlive()) break;
            return _thunk(*this, std::forward<A>(args)...);
        }
        if constexpr (!std::is_void_v<R>) return R{};
    }
    R operator()(A... args) const { return Invoke(std::forward<A>(args)...); }

    bool operator==(const Delegate& o) const {
        if (_kind != o._kind) return false;
        switch (_kind) {
        case Kind::Empty:
            return true;
        case Kind::Function:
            return _fn == o._fn;
        case Kind::Callable:
            return _token == o._token;
        case Kind::Member:
            return _target == o._target && _thunk == o._thunk &&
                   std::memcmp(_method, o._method, sizeof(_method)) == 0;
        }
        return false;
    }
    bool operator==(std::nullptr_t) const { return _kind == Kind::Empty; }

    // The bound object (member delegates), for removing every callback of one owner.
    const void* Target() const { return _kind == Kind::Member ? _target : nullptr; }
    // The registration token of a callable delegate; 0 for the other kinds.
    uint64_t Token() const { return _kind == Kind::Callable ? _token : 0; }

private:
    enum class Kind : uint8_t { Empty, Member, Function, Callable };
    enum class Liveness : uint8_t { None, Ref, Weak };

    template <class C, class M> void BindMember(C* target, M method) {
        static_assert(sizeof(M) <= sizeof(_method), "member function pointer larger than expected");
        if (!target || !method) return;
        _kind = Kind::Member;
        _target = const_cast<std::remove_const_t<C>*>(target);
        std::memcpy(_method, &method, sizeof(M));
        _thunk = &CallMember<C, M>;
        if constexpr (std::is_base_of_v<Object, std::remove_const_t<C>>) {
            _ref = Ref<Object>(const_cast<Object*>(static_cast<const Object*>(target)));
            _liveness = Liveness::Ref;
        }
    }

    template <class C, class M> static R CallMember(const Delegate& d, A... args) {
        M m;
        std::memcpy(&m, d._method, sizeof(M));
        return (static_cast<C*>(d._target)->*m)(std::forward<A>(args)...);
    }

    static uint64_t NextToken() {
        static std::atomic<uint64_t> next{1};
        return next++;
    }

    Kind _kind = Kind::Empty;
    Liveness _liveness = Liveness::None;
    void* _target = nullptr;
    alignas(void*) unsigned char _method[2 * sizeof(void*)] = {};
    R (*_thunk)(const Delegate&, A...) = nullptr;
    R (*_fn)(A...) = nullptr;
    Ref<Object> _ref;
    std::weak_ptr<void> _weak;
    std::shared_ptr<std::function<R(A...)>> _callable;
    uint64_t _token = 0;
};

} // namespace engine
