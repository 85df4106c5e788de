/*
 * Creates, updates and tears down the kits of the process, all held in one static Host that the
 * static accessors read. Kits the host does not build itself come in through slots: InstallKit
 * stores a factory, Awake runs its create step, and Update and OnDestroy run its other steps.
 * Factories should therefore be installed before the host wakes, and they stay registered after it
 * is destroyed. Accessors return null for a kit that has not been made or has been released.
 */
#include "framework/core/App.h"

#include <array>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Platform.h"
#include "framework/core/DefaultLogger.h"
#include "framework/core/LogKit.h"
#include "framework/core/PermisionKit.h"
#include "framework/core/PoolKit.h"

VT_REGISTER_COMPONENT(App, [](engine::FieldReader& r, App& a) { r.Read("startUpAppName", a.startUpAppName); })

namespace {

// The kit is held without its type, so one array can serve every slot; the shared pointer still
// remembers how to delete the object. The matching accessor casts it back.
struct Slot {
    AppKitFactory factory;
    std::shared_ptr<void> kit;
};

struct Host {
    engine::Ref<App> instance;
    std::unique_ptr<LocalStorageKit> localStorage;
    std::unique_ptr<Fsm<App>> procedure;
    std::unique_ptr<EventKit> event;
    std::shared_ptr<NetKit> net;
    std::shared_ptr<NetKit> subNet;
    std::array<Slot, static_cast<size_t>(AppKitSlot::Count)> slots;
};

Host& H() {
    // Built on first use, so a kit may be installed from a static initializer in another source
    // file.
    static Host h;
    return h;
}

Slot& SlotOf(AppKitSlot s) {
    // Count only sizes the array; used as an index it would read one past the end.
    VT_ASSERT(s != AppKitSlot::Count, "the slot count is not a slot");
    return H().slots[static_cast<size_t>(s)];
}

const char* SlotName(AppKitSlot s) {
    switch (s) {
    case AppKitSlot::Pool:
        return "Pool";
    case AppKitSlot::Res:
        return "Res";
    case AppKitSlot::Config:
        return "Config";
    case AppKitSlot::Audio:
        return "Audio";
    case AppKitSlot::UI:
        return "UI";
    case AppKitSlot::Http:
        return "Http";
    case AppKitSlot::Count:
        break;
    }
    return "?";
}

} // namespace

App::App() {
    SetExecutionOrder(engine::ExecutionOrders::App);
}

App* App::Instance() {
    return H().instance.Get();
}
Fsm<App>* App::Procedure() {
    return H().procedure.get();
}
EventKit* App::Event() {
    return H().event.get();
}
LocalStorageKit* App::LocalStorage() {
    return H().localStorage.get();
}
PoolKit* App::Pool() {
    return static_cast<PoolKit*>(SlotOf(AppKitSlot::Pool).kit.get());
}
ResKit* App::Res() {
    return static_cast<ResKit*>(SlotOf(AppKitSlot::Res).kit.get());
}
ConfigKit* App::Config() {
    return static_cast<ConfigKit*>(SlotOf(AppKitSlot::Config).kit.get());
}
AudioKit* App::Audio() {
    return static_cast<AudioKit*>(SlotOf(AppKitSlot::Audio).kit.get());
}
UIKit* App::UI() {
    return static_cast<UIKit*>(SlotOf(AppKitSlot::UI).kit.get());
}
HttpKit* App::Http() {
    return static_cast<HttpKit*>(SlotOf(AppKitSlot::Http).kit.get());
}
NetKit* App::Net() {
    return H().net.get();
}
NetKit* App::SubNet() {
    return H().subNet.get();
}
void App::SetNet(std::shared_ptr<NetKit> kit) {
    H().net = std::move(kit);
}
void App::SetSubNet(std::shared_ptr<NetKit> kit) {
    H().subNet = std::move(kit);
}

void App::InstallKit(AppKitSlot slot, AppKitFactory factory) {
    // Only the create step is required; TickSlot and DestroySlot skip an update or destroy step
    // that is empty.
    if (slot == AppKitSlot::Count || !factory.create) {
        LogKit::E("App: a kit factory needs a slot and a create step");
        return;
    }
    // The factory is still stored, but only Awake runs create steps, so a kit installed this late
    // is first made when another host wakes.
    if (H().instance)
        LogKit::W(std::string("App: the ") + SlotName(slot) + " kit was installed after the host woke");
    SlotOf(slot).factory = std::move(factory);
}

bool App::HasKitFactory(AppKitSlot slot) {
    return slot != AppKitSlot::Count && static_cast<bool>(SlotOf(slot).factory.create);
}

// Clears the factories but not the live kits. Those keep existing, yet get no further update or
// destroy step from a factory, because these steps are stored in it.
void App::ClearKitRegistry() {
    for (auto& s : H().slots)
        s.factory = {};
    StartUpProcedure() = nullptr;
}

App::SavedKitRegistry App::SaveKitRegistry() {
    SavedKitRegistry saved;
    for (auto& s : H().slots)
        saved.factories.push_back(s.factory);
    saved.startUp = StartUpProcedure();
    return saved;
}

void App::RestoreKitRegistry(SavedKitRegistry saved) {
    // Factories are matched by slot index, in the order SaveKitRegistry stored them. A shorter
    // list leaves the remaining slots as they are.
    for (size_t i = 0; i < H().slots.size() && i < saved.factories.size(); ++i)
        H().slots[i].factory = std::move(saved.factories[i]);
    StartUpProcedure() = std::move(saved.startUp);
}

// Handed out by reference, so the same call serves to read, install and clear the procedure.
std::function<void(Fsm<App>&)>& App::StartUpProcedure() {
    static std::function<void(Fsm<App>&)> f;
    return f;
}

void App::ChangeProcedure(std::type_index type, const FsmArgs& args) {
    // Does nothing while no host is awake, as the state machine exists only between Awake and
    // OnDestroy.
    if (Fsm<App>* p = Procedure()) p->ChangeState(type, args);
}

void App::MakeSlot(AppKitSlot slot) {
    Slot& s = SlotOf(slot);
    // Without a factory the kit stays null, and so does what its accessor returns.
    if (s.factory.create) s.kit = s.factory.create(*this);
}

void App::TickSlot(AppKitSlot slot) {
    Slot& s = SlotOf(slot);
    if (s.kit && s.factory.update) s.factory.update(s.kit.get());
}

void App::DestroySlot(AppKitSlot slot) {
    Slot& s = SlotOf(slot);
    if (s.kit && s.factory.destroy) s.factory.destroy(s.kit.get());
}

void App::Awake() {
    if (App* other = H().instance.Get(); other && other != this) {
        // One host per process; a second one (the start-up scene loaded again) stays inert.
        LogKit::W("App: a second host woke; the first one keeps the kits");
        return;
    }
    _isHost = true;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    engine::Application::targetFrameRate = 60;
    // Set before any kit is made, so a create step can already reach the host through Instance.
    H().instance = this;

    _logger = std::make_shared<DefaultLogger>();
    LogKit::SetLogger(_logger);

    // Saves and downloads of an earlier run that was killed midway leave their temporary files.
    const std::string dataFolder = engine::Platform::PersistentDataPath();
    // Runs before local storage and the kits below are made, so none of them can have a write
    // under way whose temporary file would be lost.
    if (int n = engine::AtomicFile::RemoveStaleTemporaries(dataFolder))
        LogKit::I("App: removed " + std::to_string(n) + " temporary files of interrupted writes in " +
                  dataFolder);

    Host& h = H();
    h.localStorage = std::make_unique<LocalStorageKit>();
    h.procedure = std::make_unique<Fsm<App>>(this);
    // The order matters to create steps: each finds the kits made before it and null for the later
    // ones. The UI factory can use Res, for example, but Http is still null at that point.
    MakeSlot(AppKitSlot::Pool);
    // The pools live in this layer: the host makes them unless a stand-in was installed.
    if (!SlotOf(AppKitSlot::Pool).kit) SlotOf(AppKitSlot::Pool).kit = std::make_shared<PoolKit>();
    h.event = std::make_unique<EventKit>();
    MakeSlot(AppKitSlot::Res);
    MakeSlot(AppKitSlot::Config);
    MakeSlot(AppKitSlot::Audio);
    MakeSlot(AppKitSlot::UI);
    MakeSlot(AppKitSlot::Http);

    PermisionKit::RequestPushNotifications();
    // Last, because the procedure it starts may use any of the kits made above.
    StartUp();
}

void App::StartUp() {
    auto& start = StartUpProcedure();
    if (!start) {
        LogKit::W("App: no start-up procedure is installed");
        return;
    }
    // The state machine is dereferenced unchecked, so this may run only after Awake has made it.
    start(*H().procedure);
}

void App::Update() {
    if (!_isHost) return;
    // Each step is guarded on its own, so one failing kit does not stop the others this frame.
    engine::Engine::Guard("App: audio kit", [this] { TickSlot(AppKitSlot::Audio); });
    // Runs before the deferred events, so events the procedure queues are there for the event step
    // of the same frame, and the UI kit updates after both.
    engine::Engine::Guard("App: procedure", [] {
        if (auto* p = Procedure()) p->Update();
    });
    engine::Engine::Guard("App: deferred events", [] {
        if (auto* e = Event()) e->Update();
    });
    engine::Engine::Guard("App: UI kit", [this] { TickSlot(AppKitSlot::UI); });
}

void App::OnApplicationPause(bool pause) {
    if (!_isHost) return;
    if (auto* ls = LocalStorage()) ls->OnApplicationPause(pause);
}

void App::OnDestroy() {
    // A second host never set this flag, so destroying it leaves the first one's kits alone.
    if (!_isHost) return;
    // Cleared first, so any later update or pause call on this object returns at once.
    _isHost = false;
    Host& h = H();
    engine::Engine::Guard("App: audio kit teardown", [this] { DestroySlot(AppKitSlot::Audio); });
    engine::Engine::Guard("App: pool kit teardown", [this] {
        // A pool the host made itself has no factory, so its own Destroy is called instead.
        if (SlotOf(AppKitSlot::Pool).factory.destroy)
            DestroySlot(AppKitSlot::Pool);
        else if (PoolKit* pool = Pool())
            pool->Destroy();
    });
    engine::Engine::Guard("App: local storage teardown", [&h] {
        if (h.localStorage) h.localStorage->Destroy();
    });
    engine::Engine::Guard("App: procedure teardown", [&h] {
        if (h.procedure) h.procedure->Destroy();
    });
    engine::Engine::Guard("App: config kit teardown", [this] { DestroySlot(AppKitSlot::Config); });
    engine::Engine::Guard("App: resource kit teardown", [this] { DestroySlot(AppKitSlot::Res); });
    // Released only now: a procedure that leaves may still dispatch events or store settings.
    for (AppKitSlot s :
         {AppKitSlot::Http, AppKitSlot::UI, AppKitSlot::Audio, AppKitSlot::Config, AppKitSlot::Res})
        SlotOf(s).kit.reset();
    // Together with the loop above, the releases run in the reverse order of Awake, so a kit's
    // destructor can still reach the kits made before it. Each reset drops only the host's share;
    // a net kit also held elsewhere lives on.
    h.net.reset();
    h.subNet.reset();
    h.event.reset();
    SlotOf(AppKitSlot::Pool).kit.reset();
    h.procedure.reset();
    h.localStorage.reset();
    // With the instance cleared, a host that wakes later finds no other and builds a fresh set of
    // kits from the factories still registered.
    h.instance = nullptr;
}
