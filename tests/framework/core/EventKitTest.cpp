/*
 * Checks how an event bus delivers calls: at once, deferred to Update, after removals, and while
 * subscribers throw, die or change the list. Each test starts with an empty EventKit and three
 * Listeners that append to one shared `calls` vector, so comparing that vector shows who ran, with
 * which arguments and in what order. An immediate dispatch runs inside DispatchEvent. A deferred
 * one, asked for with a trailing `true`, is counted by PendingCount and runs when Update drains
 * the queue. Tests that change the bus from inside a callback use local structs holding a pointer
 * to it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/core/EventKit.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Compared with the logged text, so it must stay identical to what the bus writes when it refuses
// an AddEvent or RemoveEvent. A mismatched dispatch is reported with a different line, the one
// containing "do not match".
constexpr const char* kShapeError = "参数类型或者数量错误！！！";

// A subscriber that records what reached it, in the shape the game's logics have.
struct Listener {
    // Borrowed, not owned: the vector has to outlive every call made through this listener.
    std::vector<std::string>* log;
    std::string name;
    void OnNone() { log->push_back(name); }
    void OnInt(int v) { log->push_back(name + ":" + std::to_string(v)); }
    void OnText(std::string s) { log->push_back(name + ":" + s); }
    // Writes "&" where OnText writes ":", so the log tells a string taken by reference from one
    // taken by value.
    void OnTextRef(const std::string& s) { log->push_back(name + "&" + s); }
    void OnTwo(int a, float b) {
        // The float is scaled and cut to an int to keep the log text short and exact: OnTwo(1,
        // 0.5f) on listener "a" gives "a:1,5".
        log->push_back(name + ":" + std::to_string(a) + "," + std::to_string(int(b * 10)));
    }
    void OnThree(std::string a, int b, bool c) {
        log->push_back(name + ":" + a + std::to_string(b) + (c ? "T" : "F"));
    }
    // Logs only the sum, so 1, 2, 3, 4 appears as "a:10".
    void OnFour(int a, int b, int c, int d) { log->push_back(name + ":" + std::to_string(a + b + c + d)); }
    void OnBool(bool b) { log->push_back(name + (b ? ":T" : ":F")); }
};

// GoogleTest builds a new fixture object for each test, so no subscription, queued call or log
// entry carries over from one test to the next.
class EventKitTest : public ::testing::Test {
protected:
    EventKit bus;
    std::vector<std::string> calls;
    // Three names make the call order readable in `calls`. All three write to the same vector, so
    // entries from different listeners stay in the order they happened.
    Listener a{&calls, "a"}, b{&calls, "b"}, c{&calls, "c"};
};

TEST_F(EventKitTest, ZeroToFourArgumentsReachSubscribersInOrder) {
    bus.AddEvent("none", EventDelegate<>(&a, &Listener::OnNone));
    bus.AddEvent("none", EventDelegate<>(&b, &Listener::OnNone));
    bus.AddEvent("one", EventDelegate<int>(&a, &Listener::OnInt));
    bus.AddEvent("two", EventDelegate<int, float>(&a, &Listener::OnTwo));
    bus.AddEvent("three", EventDelegate<std::string, int, bool>(&a, &Listener::OnThree));
    bus.AddEvent("four", EventDelegate<int, int, int, int>(&a, &Listener::OnFour));
    bus.AddEvent("text", EventDelegate<std::string>(&a, &Listener::OnText));
    // Subscribes a const reference beside the by-value string above, under one id. Both must be
    // accepted, so const and reference do not count as a difference in argument types.
    bus.AddEvent("text", EventDelegate<const std::string&>(&b, &Listener::OnTextRef));
    bus.AddEvent("flag", EventDelegate<bool>(&a, &Listener::OnBool));

    EXPECT_TRUE(bus.DispatchEvent("none"));
    EXPECT_TRUE(bus.DispatchEvent("one", 7));
    EXPECT_TRUE(bus.DispatchEvent("two", 1, 0.5f));
    // A trailing bool argument must be named, or it is read as `async`.
    EXPECT_TRUE((bus.DispatchEvent<std::string, int, bool>("three", "x", 2, true)));
    // Returns true although this call will never reach OnThree: the last `true` selects deferral,
    // and queueing does not compare argument types. What gets queued is the pair ("y", 3).
    EXPECT_TRUE(bus.DispatchEvent("three", std::string("y"), 3, true));
    {
        LogCapture log; // read as a two-argument deferred call, which the drain refuses
        bus.Update();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "do not match"));
    }
    EXPECT_TRUE(bus.DispatchEvent("four", 1, 2, 3, 4));
    EXPECT_TRUE(bus.DispatchEvent("text", "literal")); // a literal travels as std::string
    // Naming the type makes `false` an argument of the event. OnBool then logs "a:F" at once
    // instead of the value being taken as the deferral switch.
    EXPECT_TRUE(bus.DispatchEvent<bool>("flag", false));
    // The absence of any "y" entry shows that the refused deferred call ran nobody. The two "none"
    // entries come first, in subscription order.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a:7", "a:1,5", "a:x2T", "a:10", "a:literal",
                                               "b&literal", "a:F"}));
}

TEST_F(EventKitTest, NoSubscribersMeansNothingRunsAndNothingIsQueued) {
    // An id without subscribers is not a failure: true is returned for both the immediate and the
    // deferred form. False is kept for mismatched arguments.
    EXPECT_TRUE(bus.DispatchEvent("nobody", 1));
    EXPECT_TRUE(bus.DispatchEvent("nobody", 1, true));
    EXPECT_EQ(bus.PendingCount(), 0u);
    // A deferred dispatch made while the id had no subscribers is lost, even if one subscribes before the
    // drain.
    bus.AddEvent("nobody", EventDelegate<int>(&a, &Listener::OnInt));
    bus.Update();
    EXPECT_TRUE(calls.empty());
}

// Callbacks are compared by target and method, so a delegate built on the spot can remove one that
// was added earlier. Duplicates are kept as separate entries, and one removal takes one of them.
TEST_F(EventKitTest, SameCallbackTwiceRunsTwiceAndRemovalUsesAFreshlyMadeCallback) {
    bus.AddEvent("e", EventDelegate<int>(&a, &Listener::OnInt));
    bus.AddEvent("e", EventDelegate<int>(&b, &Listener::OnInt));
    bus.AddEvent("e", EventDelegate<int>(&a, &Listener::OnInt));
    bus.DispatchEvent("e", 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1", "a:1"}));
    calls.clear();
    // The list is a, b, a. Taking the last match leaves a, b, which the next dispatch shows as
    // "a:2", "b:2"; taking the first would have given "b:2", "a:2".
    bus.RemoveEvent("e", EventDelegate<int>(&a, &Listener::OnInt)); // the last occurrence goes
    bus.DispatchEvent("e", 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:2", "b:2"}));
    bus.RemoveEvent("e", EventDelegate<int>(&a, &Listener::OnInt));
    bus.RemoveEvent("e", EventDelegate<int>(&b, &Listener::OnInt));
    EXPECT_FALSE(bus.HasEvent("e")) << "an id is present only while it has subscribers";
}

// The first subscriber of an id fixes its argument types. Later additions, removals and dispatches
// must match them exactly until the id is empty again.
TEST_F(EventKitTest, ShapeMismatchIsRefusedWithTheErrorLine) {
    bus.AddEvent("e", EventDelegate<int>(&a, &Listener::OnInt));
    {
        LogCapture log;
        bus.AddEvent("e", EventDelegate<std::string>(&b, &Listener::OnText));
        // Refused like the line above, but with an owner tag, so that the RemoveEventTarget call
        // below can check that the tag was not kept either.
        bus.AddEvent("e", EventDelegate<>(&b, &Listener::OnNone), &b);
        bus.RemoveEvent("e", EventDelegate<int, float>(&a, &Listener::OnTwo));
        // Two refused additions and one refused removal, each logging the line once.
        EXPECT_EQ(log.Count(kShapeError), 3);
        EXPECT_TRUE(log.Contains(LogLevel::Error, kShapeError));
    }
    EXPECT_EQ(bus.SubscriberCount("e"), 1);
    bus.RemoveEventTarget(&b); // no unsubscribe action was recorded for the refused subscription
    EXPECT_EQ(bus.SubscriberCount("e"), 1);

    // A dispatch of another shape runs nobody and reports the mismatch.
    LogCapture log;
    // False reports the mismatch to the caller of an immediate dispatch. A deferred dispatch
    // cannot do this, since its types are compared only during Update.
    EXPECT_FALSE(bus.DispatchEvent("e", std::string("x")));
    EXPECT_FALSE(bus.DispatchEvent("e"));
    EXPECT_FALSE(bus.DispatchEvent("e", 1.5)); // double is not int: the match is exact
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "EventKit: the arguments of 'e' do not match its subscribers' argument types"));
    // The same holds for a deferred call, checked when it is drained.
    log.Clear();
    // Queued ahead of the valid call on purpose: the drain must report this one and still go on to
    // deliver 5.
    bus.DispatchEvent("e", std::string("x"), true);
    bus.DispatchEvent("e", 5, true);
    bus.Update();
    // One report, for the string call alone. The log was cleared above, so the three immediate
    // mismatches are not counted.
    EXPECT_EQ(log.Count("do not match"), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:5"}));

    // Once the id has no subscribers left, any shape may subscribe.
    bus.RemoveEvent("e", EventDelegate<int>(&a, &Listener::OnInt));
    bus.AddEvent("e", EventDelegate<std::string>(&b, &Listener::OnText));
    bus.DispatchEvent("e", "ok");
    EXPECT_EQ(calls.back(), "b:ok");
}

// A deferred call fixes its arguments when dispatched but looks up its subscribers when drained.
// The two halves of this test change each of these between dispatch and Update.
TEST_F(EventKitTest, DeferredCallsRunAtUpdateWithTheArgumentsOfDispatchTime) {
    bus.AddEvent("e", EventDelegate<std::string>(&a, &Listener::OnText));
    std::string value = "before";
    // The bus must store a copy of `value`. Holding a reference would deliver "after", because the
    // variable is changed before the drain.
    bus.DispatchEvent("e", value, true);
    value = "after";
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(bus.PendingCount(), 1u);
    // A subscriber added between the dispatch and the drain is called by the drain.
    bus.AddEvent("e", EventDelegate<std::string>(&b, &Listener::OnText));
    bus.Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:before", "b:before"}));

    // The only subscriber leaves before the next frame: nothing runs.
    calls.clear();
    bus.AddEvent("solo", EventDelegate<>(&c, &Listener::OnNone));
    // With no other argument, the lone `true` still means deferral, so this queues a call of
    // "solo" with an empty argument list.
    bus.DispatchEvent("solo", true);
    bus.RemoveEvent("solo", EventDelegate<>(&c, &Listener::OnNone));
    bus.Update();
    EXPECT_TRUE(calls.empty());
    // The entry leaves the queue even though it found nobody to call; it is not kept for a later
    // subscriber.
    EXPECT_EQ(bus.PendingCount(), 0u);
}

// The queue is first in, first out, and the drain also takes entries added while it runs. "first"
// queues "second" behind the waiting "third", which gives first, a, second within one Update.
TEST_F(EventKitTest, DeferredDispatchFromADeferredSubscriberRunsInTheSameDrain) {
    struct Chain {
        EventKit* bus;
        std::vector<std::string>* log;
        void First() {
            log->push_back("first");
            // Queues from inside a running drain, so the bus must accept a dispatch while Update
            // is still working through the queue.
            bus->DispatchEvent("second", true);
        }
        void Second() { log->push_back("second"); }
    } chain{&bus, &calls};
    bus.AddEvent("first", EventDelegate<>(&chain, &Chain::First));
    bus.AddEvent("second", EventDelegate<>(&chain, &Chain::Second));
    bus.AddEvent("third", EventDelegate<>(&a, &Listener::OnNone));
    bus.DispatchEvent("first", true);
    bus.DispatchEvent("third", true);
    bus.Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "a", "second"}));
    EXPECT_EQ(bus.PendingCount(), 0u);
}

TEST_F(EventKitTest, OwnerRemovalDropsSubscriptionsAcrossIds) {
    // Plain ints serve as owners because a tag is just an address; two variables give two distinct
    // tags.
    int owner = 0, other = 0;
    bus.AddEvent("x", EventDelegate<int>(&a, &Listener::OnInt), &owner);
    bus.AddEvent("y", EventDelegate<std::string>(&a, &Listener::OnText), &owner);
    bus.AddEvent("y", EventDelegate<std::string>(&b, &Listener::OnText), &other);
    bus.AddEvent("z", EventDelegate<>(&b, &Listener::OnNone), &owner);
    // Added without a tag, so no owner removal may touch it. It is what keeps "z" alive further
    // down.
    bus.AddEvent("z", EventDelegate<>(&c, &Listener::OnNone));
    // One of the owner's pairs is already gone; running its action later changes nothing.
    bus.RemoveEvent("z", EventDelegate<>(&b, &Listener::OnNone));

    // Takes a out of "x" and "y" in one call. What stays is b on "y", tagged with `other`, and the
    // untagged c on "z".
    bus.RemoveEventTarget(&owner);
    EXPECT_FALSE(bus.HasEvent("x"));
    EXPECT_EQ(bus.SubscriberCount("y"), 1);
    EXPECT_EQ(bus.SubscriberCount("z"), 1);
    bus.DispatchEvent("y", "v");
    bus.DispatchEvent("z");
    EXPECT_EQ(calls, (std::vector<std::string>{"b:v", "c"}));

    // The same callback the owner once had on "x", now subscribed again without a tag. If the bus
    // still held the owner's old record, the next call would wrongly remove it.
    bus.AddEvent("x", EventDelegate<int>(&a, &Listener::OnInt)); // not tagged
    bus.RemoveEventTarget(&owner);                               // forgotten owner: nothing happens
    EXPECT_EQ(bus.SubscriberCount("x"), 1);
    bus.RemoveEventTarget(&other);
    EXPECT_FALSE(bus.HasEvent("y"));
    // Needs only the id: no delegate, argument types or owner have to be given.
    bus.RemoveEventAll("x");
    EXPECT_FALSE(bus.HasEvent("x"));
}

// Subscribers changing the list while a dispatch runs: the dispatch calls the list it began with.
TEST_F(EventKitTest, ChangesDuringADispatchCountFromTheNextOne) {
    // Holds two callbacks on one target, so removal must compare the method as well as the object:
    // RemoveSelf may take out only its own entry.
    struct Mutator {
        EventKit* bus;
        std::vector<std::string>* log;
        Listener* victim;
        Listener* late;
        void RemoveSelf() {
            log->push_back("self");
            // Removes the entry whose call is still running. The running dispatch must not skip or
            // repeat its neighbours because of that.
            bus->RemoveEvent("e", EventDelegate<>(this, &Mutator::RemoveSelf));
        }
        void RemoveOther() {
            log->push_back("remover");
            bus->RemoveEvent("e", EventDelegate<>(victim, &Listener::OnNone));
            bus->AddEvent("e", EventDelegate<>(late, &Listener::OnNone));
        }
    } m{&bus, &calls, &b, &c};
    bus.AddEvent("e", EventDelegate<>(&m, &Mutator::RemoveSelf));
    bus.AddEvent("e", EventDelegate<>(&m, &Mutator::RemoveOther));
    bus.AddEvent("e", EventDelegate<>(&b, &Listener::OnNone));
    bus.DispatchEvent("e");
    // The removed-but-alive subscriber b is still called; the new one waits for the next dispatch.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "remover", "b"}));
    calls.clear();
    // Begins with the list remover, c. The remover adds c once more during this run, but that
    // second entry has to wait too, so "c" appears once.
    bus.DispatchEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "c"}));
}

TEST_F(EventKitTest, AThrowingSubscriberEndsItsDispatchAndReleasesTheLock) {
    struct Thrower {
        // While true, Go throws. Clearing it lets the same subscription succeed, so later
        // dispatches can reach b. Go itself logs nothing.
        bool armed = true;
        void Go() {
            if (armed) throw std::runtime_error("boom");
        }
    } t;
    bus.AddEvent("e", EventDelegate<>(&a, &Listener::OnNone));
    bus.AddEvent("e", EventDelegate<>(&t, &Thrower::Go));
    bus.AddEvent("e", EventDelegate<>(&b, &Listener::OnNone));
    // The exception passes through DispatchEvent to the caller, and b, which comes after the
    // thrower, is not called.
    EXPECT_THROW(bus.DispatchEvent("e"), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));

    // Another thread can still take the lock.
    std::thread([this] { bus.DispatchEvent("e", true); }).join();
    // If the failed dispatch had kept the lock, the join above would hang instead of reaching this
    // line. The call queued by that thread is the first of the two that Update meets below.
    EXPECT_EQ(bus.PendingCount(), 1u);

    // A failing deferred call leaves Update; what is still queued runs at the next Update.
    bus.DispatchEvent("e", true);
    calls.clear();
    // Two calls are waiting. The first is taken off the queue before it runs, so its failure
    // leaves one, and the failed call is not tried again.
    EXPECT_THROW(bus.Update(), std::runtime_error);
    EXPECT_EQ(bus.PendingCount(), 1u);
    t.armed = false;
    calls.clear();
    bus.Update();
    // A single a, b pair: only the remaining call ran. A retry of the failed one would have logged
    // the pair twice.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    calls.clear();
    bus.DispatchEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

// Worker threads only put calls in the queue; the subscriber runs on the thread that calls Update.
TEST_F(EventKitTest, OtherThreadsQueueDeferredCalls) {
    std::atomic<int> sum{0};
    struct Counter {
        std::atomic<int>* sum;
        void Add(int v) { *sum += v; }
    } counter{&sum};
    // Subscribed before any thread starts, because a deferred dispatch to an id without
    // subscribers is dropped and the counts below would fall short.
    bus.AddEvent("n", EventDelegate<int>(&counter, &Counter::Add));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this] {
            // Each thread queues 1 to 250, which adds up to 31375; four threads give 1000 calls
            // and a total of 125500.
            for (int i = 1; i <= 250; ++i)
                bus.DispatchEvent("n", i, true);
        });
    // All threads must finish before the queue is counted, otherwise PendingCount could be read
    // while calls are still being added.
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(bus.PendingCount(), 1000u);
    bus.Update();
    EXPECT_EQ(sum.load(), 4 * 250 * 251 / 2);
}

// A subscriber destroyed by an earlier subscriber of the same dispatch must not be called through a
// dangling pointer; removed subscribers that are still alive are called as before.
struct Doomed {
    EventKit* bus;
    std::vector<std::string>* log;
    explicit Doomed(EventKit* b, std::vector<std::string>* l) : bus(b), log(l) {}
    // Tells the bus that this address is about to become invalid. A running dispatch works from
    // the list it began with, so removing the subscription alone would not stop it from calling
    // the dead object. The bus must outlive every Doomed.
    ~Doomed() { bus->TargetDestroyed(this); }
    void On() { log->push_back("doomed"); }
};

// Unlike Doomed, this class makes no TargetDestroyed call of its own. The bus still has to skip it
// once the engine has destroyed it, though its entry stays in the subscriber count.
class DoomedComponent : public engine::Behaviour {
    VT_COMPONENT(DoomedComponent)
public:
    std::vector<std::string>* log = nullptr;
    void On() { log->push_back("component"); }
};

TEST_F(EventKitTest, SubscribersDestroyedDuringADispatchAreNotCalled) {
    // This fixture does not start the engine, so the test does it by hand: the component below
    // needs a running engine and a scene to live in.
    engine::Engine::Instance().Reset();
    engine::Engine::Instance().Init({});
    engine::SceneManager::CreateScene("Test");

    auto plain = std::make_unique<Doomed>(&bus, &calls);
    auto shared = std::make_shared<Doomed>(&bus, &calls);
    auto* go = engine::GameObject::Create("holder");
    auto* comp = go->AddComponent<DoomedComponent>();
    comp->log = &calls;
    int owner = 0;
    // A Listener has no destructor that informs the bus. Its owner tag does that job: reporting
    // the owner as destroyed must also silence this listener.
    auto ownedByTag = std::make_unique<Listener>(Listener{&calls, "tagged"});

    // Holds pointers to the test's own smart pointers, so that Kill can destroy the objects in the
    // middle of a dispatch.
    struct Killer {
        std::unique_ptr<Doomed>* plain;
        std::shared_ptr<Doomed>* shared;
        engine::Ref<engine::GameObject> go;
        EventKit* bus;
        int* owner;
        std::unique_ptr<Listener>* tagged;
        void Kill() {
            plain->reset();
            shared->reset();
            // The Ref turns false once its object is destroyed. That makes a second Kill, in the
            // deferred half of the test, skip this step.
            if (go) engine::Object::DestroyImmediate(go.Get());
            bus->TargetDestroyed(owner); // the owner of `tagged` goes, and `tagged` with it
            tagged->reset();
        }
    } killer{&plain, &shared, engine::Ref<engine::GameObject>(go), &bus, &owner, &ownedByTag};

    // Subscribed first, so every target it destroys still has its turn ahead in the same dispatch.
    bus.AddEvent("e", EventDelegate<>(&killer, &Killer::Kill));
    bus.AddEvent("e", EventDelegate<>(plain.get(), &Doomed::On));
    // Built from the shared_ptr itself, yet the delegate must not cause a call once Kill has reset
    // `shared`.
    bus.AddEvent("e", EventDelegate<>(shared, &Doomed::On));
    bus.AddEvent("e", EventDelegate<>(comp, &DoomedComponent::On));
    bus.AddEvent("e", EventDelegate<>(ownedByTag.get(), &Listener::OnNone), &owner);
    bus.AddEvent("e", EventDelegate<>(&a, &Listener::OnNone));
    bus.DispatchEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    // Six were subscribed. The entries of the plain, shared and tagged targets were removed
    // through TargetDestroyed, which leaves three.
    EXPECT_EQ(bus.SubscriberCount("e"), 3) << "killer, the component's dead callback and a remain";

    // The same holds for a deferred drain.
    calls.clear();
    // The first Doomed is gone, so a new one is needed for the killer to destroy, this time from
    // inside Update.
    plain = std::make_unique<Doomed>(&bus, &calls);
    bus.AddEvent("d", EventDelegate<>(&killer, &Killer::Kill));
    bus.AddEvent("d", EventDelegate<>(plain.get(), &Doomed::On));
    bus.DispatchEvent("d", true);
    bus.Update();
    EXPECT_TRUE(calls.empty());
    // Clears the engine state, which is global to the process, before another test uses it.
    engine::Engine::Instance().Reset();
}

} // namespace
