// Base of every state of a Fsm<T>: enter with the change's arguments, update while current, leave,
// and destroy when the machine goes. The machine creates and owns its states; a state keeps its
// fields between visits.
#pragma once
#include <any>
#include <vector>

using FsmArgs = std::vector<std::any>;

template <class T> class Fsm;

template <class T> class FsmState {
public:
    virtual ~FsmState() = default;

    // The machine that registered the state.
    Fsm<T>* CurrFsm = nullptr;

    virtual void OnEnter(const FsmArgs& args) {}
    virtual void OnUpdate() {}
    virtual void OnLeave() {}
    virtual void OnDestroy() {}
};
