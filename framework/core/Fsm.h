// A small finite state machine owned by a T. States are keyed by their runtime type, created on the
// first change to that type and reused afterwards; the machine also carries a string-keyed parameter
// table its states share. Main thread only; it takes no lock.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/core/FsmState.h"
#include "framework/core/LogKit.h"

template <class T> class Fsm {
public:
    explicit Fsm(T* owner) : _owner(owner) {}
    Fsm(const Fsm&) = delete;
    Fsm& operator=(const Fsm&) = delete;

    T* Owner() const { return _owner; }
    void SetOwner(T* owner) { _owner = owner; }

    // Registers a state under its runtime type; a type already registered keeps its first object
    // (the new object's CurrFsm is set all the same).
    void AddState(std::shared_ptr<FsmState<T>> state) {
        if (!state) return;
        state->CurrFsm = this;
        std::type_index type(typeid(*state));
        if (_stateDic.count(type)) return;
        _stateDic.emplace(type, state);
        _order.push_back(type);
    }

    template <class TState> void ChangeState(const FsmArgs& args = {}) {
        static_assert(std::is_base_of_v<FsmState<T>, TState>,
                      "a state of this machine derives from FsmState<T>");
        std::type_index type(typeid(TState));
        if (!_stateDic.count(type)) AddState(std::make_shared<TState>());
        ChangeState(type, args);
    }

    // By type identifier: the type must have been entered before or made known with RegisterType.
    void ChangeState(std::type_index type, const FsmArgs& args = {}) {
        if (!_stateDic.count(type)) {
            auto f = Factories().find(type);
            if (f == Factories().end()) {
                LogKit::E(std::string("Fsm: no state of type ") + type.name() + " is known to this machine");
                return;
            }
            AddState(f->second());
        }
        if (_currState) {
            _prevState = std::type_index(typeid(*_currState));
            if (*_prevState == type) return; // not left, not entered again; args dropped
            _currState->OnLeave();
        }
        _currState = _stateDic.at(type);
        _currState->OnEnter(args);
    }

    // Lets ChangeState(type) create a state type never entered before.
    template <class TState> static void RegisterType() {
        Factories()[std::type_index(typeid(TState))] = [] { return std::make_shared<TState>(); };
    }

    void Update() {
        if (_currState) _currState->OnUpdate();
    }

    template <class TState> TState* GetState() const {
        auto it = _stateDic.find(std::type_index(typeid(TState)));
        return it == _stateDic.end() ? nullptr : static_cast<TState*>(it->second.get());
    }

    // The type current when a change was last requested; none before the first such request.
    const std::type_index* GetPrevStateType() const { return _prevState ? &*_prevState : nullptr; }
    FsmState<T>* GetCurrentState() const { return _currState.get(); }

    template <class V> void SetData(const std::string& key, V value) { _paramDic[key] = std::move(value); }
    // The value under key; an absent key gives V's default. A value stored as another type is an
    // invalid cast (std::bad_any_cast).
    template <class V> V GetData(const std::string& key) const {
        auto it = _paramDic.find(key);
        if (it == _paramDic.end()) return V{};
        return std::any_cast<V>(it->second);
    }

    // Leaves the current state, destroys every state in registration order and empties both tables.
    // The machine must not be changed again afterwards.
    void Destroy() {
        if (_currState) _currState->OnLeave();
        auto states = _stateDic;
        for (const auto& type : _order)
            states.at(type)->OnDestroy();
        _stateDic.clear();
        _order.clear();
        _paramDic.clear();
    }

private:
    using Factory = std::function<std::shared_ptr<FsmState<T>>()>;
    static std::unordered_map<std::type_index, Factory>& Factories() {
        static std::unordered_map<std::type_index, Factory> f;
        return f;
    }

    T* _owner = nullptr;
    std::shared_ptr<FsmState<T>> _currState;
    std::optional<std::type_index> _prevState;
    std::unordered_map<std::type_index, std::shared_ptr<FsmState<T>>> _stateDic;
    std::vector<std::type_index> _order;
    std::unordered_map<std::string, std::any> _paramDic;
};
