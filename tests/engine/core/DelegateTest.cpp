/*
 * Checks when two delegates count as the same callback and what a call does once its target has
 * gone. Equality lets a list drop a registration by building an equal delegate again, and liveness
 * lets a late call return a default value instead of reaching a dead object.
 */
#include <gtest/gtest.h>

#include "support/EngineTest.h"

#include <algorithm>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

struct Listener : Behaviour {
    int hits = 0;
    // Returns the running total, so the result shows both that the call ran and that it reached
    // this same object: 2 and then 3 give 2 and 5.
    int OnValue(int v) {
        hits += v;
        return hits;
    }
    // Has the signature of OnValue, so delegates to the two differ only in the method.
    int Other(int v) { return -v; }
};

// Has no engine base class, so the delegate must learn of its lifetime from a shared pointer or
// not at all.
struct Plain {
    int hits = 0;
    void OnPing() { ++hits; }
    int Peek() const { return hits; }
};

int FreeDouble(int v) {
    return v * 2;
}
int FreeTriple(int v) {
    return v * 3;
}

class DelegateTest : public vt_test::EngineTest {};

TEST_F(DelegateTest, EqualityFindsTheSameCallback) {
    auto* a = GameObject::Create("A")->AddComponent<Listener>();
    auto* b = GameObject::Create("B")->AddComponent<Listener>();
    using D = Delegate<int(int)>;
    D lambda = [](int v) { return v; };
    D lambdaCopy = lambda;
    // Does the same as lambda but is a separate callable, so it has to compare unequal.
    D sameBody = [](int v) { return v; };
    struct Case {
        D x, y;
        bool equal;
        const char* what;
    } cases[] = {
        {D(a, &Listener::OnValue), D(a, &Listener::OnValue), true, "same target and method"},
        {D(a, &Listener::OnValue), D(b, &Listener::OnValue), false, "other target"},
        {D(a, &Listener::OnValue), D(a, &Listener::Other), false, "other method"},
        {D(&FreeDouble), D(&FreeDouble), true, "same free function"},
        {D(&FreeDouble), D(&FreeTriple), false, "other free function"},
        {lambda, lambdaCopy, true, "a copy of a callable keeps its token"},
        {lambda, sameBody, false, "a second callable is a second registration"},
        {D(), D(nullptr), true, "empty"},
        {D(), D(&FreeDouble), false, "empty against bound"},
    };
    for (auto& c : cases)
        EXPECT_EQ(c.x == c.y, c.equal) << c.what;

    // "Remove the same callback" from a list.
    std::vector<D> list{D(a, &Listener::OnValue), D(b, &Listener::OnValue), lambda};
    // std::erase compares with ==, so a newly built delegate removes the stored one without
    // keeping a handle to it.
    std::erase(list, D(a, &Listener::OnValue));
    std::erase(list, lambdaCopy);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Target(), b);
    EXPECT_NE(lambda.Token(), 0u);
}

TEST_F(DelegateTest, InvokingADelegateWhoseTargetIsGoneDoesNothing) {
    GameObject* go = GameObject::Create("A");
    auto* l = go->AddComponent<Listener>();
    Delegate<int(int)> d(l, &Listener::OnValue);
    EXPECT_EQ(d(2), 2);
    EXPECT_EQ(d(3), 5);
    Object::DestroyImmediate(go);
    EXPECT_FALSE(d.IsAlive());
    EXPECT_EQ(d(4), 0) << "default result, no call";
    // A new object in the freed slot is not the old target.
    auto* fresh = GameObject::Create("B")->AddComponent<Listener>();
    EXPECT_EQ(d(4), 0);
    EXPECT_EQ(fresh->hits, 0);

    auto shared = std::make_shared<Plain>();
    Delegate<void()> ping(shared, &Plain::OnPing);
    ping();
    EXPECT_EQ(shared->hits, 1);
    // The delegate does not keep its target alive: dropping this last owner frees the object and
    // the delegate reports it.
    shared.reset();
    EXPECT_FALSE(ping.IsAlive());
    ping(); // no call on a freed object

    Plain local;
    // Bound through a raw pointer, which carries no lifetime, so local must outlive each call. The
    // 7 is set after binding, which shows that the call reads the object itself and not a copy.
    Delegate<int()> peek(&local, &Plain::Peek);
    local.hits = 7;
    EXPECT_EQ(peek(), 7);
    Delegate<int()> empty;
    EXPECT_FALSE(empty.IsAlive());
    EXPECT_EQ(empty(), 0);
}

} // namespace
