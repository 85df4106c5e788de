/*
 * Drives a state machine through changes, updates and destruction, and checks the order in which
 * its hooks run. The states hold no log themselves: each hook reaches the shared Owner through
 * CurrFsm and appends a line there. States are looked up by C++ type, so the State template turns
 * one body into three separate types, A, B and C.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/core/Fsm.h"

namespace {

struct Owner {
    std::vector<std::string> log;
};

template <char Name> class State : public FsmState<Owner> {
public:
    int visits = 0;
    void OnEnter(const FsmArgs& args) override {
        ++visits;
        std::string s = std::string("enter ") + Name;
        // The cast is exact: an argument must be held as std::string, and a bare literal would
        // make it throw std::bad_any_cast. That is why the tests wrap their text in std::string.
        for (const auto& a : args)
            s += " " + std::any_cast<std::string>(a);
        CurrFsm->Owner()->log.push_back(s);
    }
    void OnUpdate() override { CurrFsm->Owner()->log.push_back(std::string("update ") + Name); }
    void OnLeave() override { CurrFsm->Owner()->log.push_back(std::string("leave ") + Name); }
    void OnDestroy() override { CurrFsm->Owner()->log.push_back(std::string("destroy ") + Name); }
};
using A = State<'A'>;
using B = State<'B'>;
using C = State<'C'>;

class FsmTest : public ::testing::Test {
protected:
    Owner owner;
    Fsm<Owner> fsm{&owner};
};

TEST_F(FsmTest, FirstChangeEntersWithoutLeavingAndReEntryReusesTheState) {
    fsm.Update(); // no current state: nothing
    fsm.ChangeState<A>({std::string("x")});
    // Null, not the type of A, because the first change had no state to leave.
    EXPECT_EQ(fsm.GetPrevStateType(), nullptr);
    A* first = fsm.GetState<A>();
    fsm.Update();
    fsm.ChangeState<B>();
    fsm.ChangeState<A>();
    EXPECT_EQ(fsm.GetState<A>(), first) << "the same object both times";
    EXPECT_EQ(first->visits, 2);
    EXPECT_EQ(*fsm.GetPrevStateType(), std::type_index(typeid(B)));
    EXPECT_EQ(owner.log, (std::vector<std::string>{"enter A x", "update A", "leave A", "enter B", "leave B",
                                                   "enter A"}));
}

TEST_F(FsmTest, ChangeToTheCurrentTypeDoesNothingButRecordThePreviousType) {
    fsm.ChangeState<A>();
    fsm.ChangeState<B>();
    owner.log.clear();
    // No hook runs, so the argument is never seen and `visits` stays at 1.
    fsm.ChangeState<B>({std::string("dropped")});
    EXPECT_TRUE(owner.log.empty());
    // The previous type becomes B, not A: it is recorded even when the machine then finds that it
    // is already in the requested state.
    EXPECT_EQ(*fsm.GetPrevStateType(), std::type_index(typeid(B)));
    EXPECT_EQ(fsm.GetState<B>()->visits, 1);
}

TEST_F(FsmTest, AddStateKeepsTheFirstObjectOfAType) {
    auto first = std::make_shared<A>();
    auto second = std::make_shared<A>();
    fsm.AddState(first);
    fsm.AddState(second);
    fsm.AddState(nullptr);
    EXPECT_EQ(fsm.GetState<A>(), first.get());
    // The rejected duplicate is linked to the machine all the same, although lookups keep
    // returning the first object.
    EXPECT_EQ(second->CurrFsm, &fsm);
    EXPECT_EQ(fsm.GetState<C>(), nullptr);
}

TEST_F(FsmTest, DestroyLeavesOnceAndDestroysEveryStateInRegistrationOrder) {
    fsm.ChangeState<B>();
    fsm.ChangeState<A>();
    fsm.ChangeState<C>();
    fsm.ChangeState<A>();
    fsm.SetData("k", 5);
    owner.log.clear();
    fsm.Destroy();
    // Only the current state is left, and that comes first. Destruction then follows first
    // registration, B, A, C; going back to A did not move or repeat it.
    EXPECT_EQ(owner.log, (std::vector<std::string>{"leave A", "destroy B", "destroy A", "destroy C"}));
    EXPECT_EQ(fsm.GetState<A>(), nullptr);
    EXPECT_EQ(fsm.GetData<int>("k"), 0);
}

TEST_F(FsmTest, ParameterTable) {
    fsm.SetData("n", 3);
    fsm.SetData<std::string>("s", "text");
    fsm.SetData("n", 4);
    EXPECT_EQ(fsm.GetData<int>("n"), 4);
    EXPECT_EQ(fsm.GetData<std::string>("s"), "text");
    EXPECT_EQ(fsm.GetData<std::string>("absent"), "");
    // A value set as int is not converted to float; reading it as another type throws. A missing
    // key, by contrast, gives the type's default value.
    EXPECT_THROW(fsm.GetData<float>("n"), std::bad_any_cast);
}

TEST_F(FsmTest, ChangeByTypeIdentifierNeedsAKnownType) {
    struct Late : FsmState<Owner> {
        void OnEnter(const FsmArgs&) override { CurrFsm->Owner()->log.push_back("enter Late"); }
    };
    struct NeverKnown : FsmState<Owner> {};
    // A bare type_index cannot build an object, so a type the machine has not been told about is
    // ignored, without an exception.
    fsm.ChangeState(std::type_index(typeid(NeverKnown)));
    EXPECT_EQ(fsm.GetCurrentState(), nullptr);
    EXPECT_TRUE(owner.log.empty());
    // Called on the class, not on `fsm`: it supplies what ChangeState needs to create a Late from
    // its type_index.
    Fsm<Owner>::RegisterType<Late>();
    fsm.ChangeState(std::type_index(typeid(Late)));
    EXPECT_EQ(owner.log, (std::vector<std::string>{"enter Late"}));
}

TEST_F(FsmTest, AFailingEnterPropagatesWithTheNewStateCurrent) {
    struct Failing : FsmState<Owner> {
        void OnEnter(const FsmArgs&) override { throw std::runtime_error("enter failed"); }
    };
    fsm.ChangeState<A>();
    EXPECT_THROW(fsm.ChangeState<Failing>(), std::runtime_error);
    // The new state becomes current before its OnEnter runs, and a throw does not bring A back.
    EXPECT_EQ(fsm.GetCurrentState(), fsm.GetState<Failing>());
}

} // namespace
