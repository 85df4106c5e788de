// The framework host: the one component of the start-up scene that owns every framework kit for the
// life of the process. When it wakes it builds the kits in a fixed order and enters the start-up
// procedure; every frame it ticks audio, the procedure, the deferred events and the UI, in that order;
// it flushes local storage when the application pauses and tears the kits down when destroyed.
//
// Kit registry. The host itself makes the kits of this folder (local storage, the procedure machine,
// the event bus). The others (UI, audio, HTTP, and the higher layers' kits) are installed into their
// slot of the fixed order before the host wakes, by the folder that owns them (a static registration
// next to the kit) or by app/main.cpp:
//     App::InstallKit<UIKit>(AppKitSlot::UI,
//                            [](App&) { auto k = std::make_unique<UIKit>(); k->Initialize(); return k; },
//                            [](UIKit& k) { k.Update(); });          // per-frame tick, optional
// The factory also runs the kit's set-up step (ResKit::Init with host.Logger(), AudioKit::Init,
// UIKit::Initialize). Slots: Pool, Res, Config, Audio, UI, Http. Wake order: LocalStorage, Procedure,
// Pool, Event, Res, Config, Audio, UI, Http. Tick order: Audio, Procedure, Event, UI. Teardown order:
// Audio, Pool, LocalStorage, Procedure, Config, Res (Event, UI and Http have none).
// The start-up procedure (the launcher) is installed the same way: App::SetStartUpProcedure<T>().
// The host makes the pool kit itself. Net and SubNet stay empty: the host never builds the socket kit.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Behaviour.h"
#include "framework/core/EventKit.h"
#include "framework/core/Fsm.h"
#include "framework/core/ILogger.h"
#include "framework/core/LocalStorageKit.h"

class PoolKit;
class ResKit;
class ConfigKit;
class AudioKit;
class UIKit;
class HttpKit;
class NetKit;

enum class AppKitSlot { Pool, Res, Config, Audio, UI, Http, Count };

class App;

// How the host makes, ticks and tears down a kit of a higher layer. Only `create` is required.
struct AppKitFactory {
    std::function<std::shared_ptr<void>(App& host)> create;
    std::function<void(void* kit)> update;
    std::function<void(void* kit)> destroy;
};

class App : public engine::Behaviour {
    VT_COMPONENT(App)
public:
    App();

    // Set in the start-up scene: the application folder the game procedure builds its root address from.
    std::string startUpAppName;

    static App* Instance();

    static Fsm<App>* Procedure();
    static PoolKit* Pool();
    static EventKit* Event();
    static LocalStorageKit* LocalStorage();
    static ResKit* Res();
    static ConfigKit* Config();
    static AudioKit* Audio();
    static UIKit* UI();
    static NetKit* Net();
    static HttpKit* Http();
    static NetKit* SubNet();
    // The host never connects: whoever opens a socket connection puts its kit here (released when
    // the host is destroyed).
    static void SetNet(std::shared_ptr<NetKit> kit);
    static void SetSubNet(std::shared_ptr<NetKit> kit);

    static void InstallKit(AppKitSlot slot, AppKitFactory factory);
    template <class K>
    static void InstallKit(AppKitSlot slot, std::function<std::unique_ptr<K>(App&)> create,
                           std::function<void(K&)> update = nullptr,
                           std::function<void(K&)> destroy = nullptr) {
        AppKitFactory f;
        f.create = [create](App& host) -> std::shared_ptr<void> { return std::shared_ptr<K>(create(host)); };
        if (update) f.update = [update](void* k) { update(*static_cast<K*>(k)); };
        if (destroy) f.destroy = [destroy](void* k) { destroy(*static_cast<K*>(k)); };
        InstallKit(slot, std::move(f));
    }
    static bool HasKitFactory(AppKitSlot slot);
    // Forgets every installed factory and the start-up procedure (tests).
    static void ClearKitRegistry();
    // Tests that install stand-ins keep the real registrations aside and put them back afterwards.
    struct SavedKitRegistry {
        std::vector<AppKitFactory> factories;
        std::function<void(Fsm<App>&)> startUp;
    };
    static SavedKitRegistry SaveKitRegistry();
    static void RestoreKitRegistry(SavedKitRegistry saved);

    template <class TProcedure> static void SetStartUpProcedure() {
        Fsm<App>::RegisterType<TProcedure>();
        StartUpProcedure() = [](Fsm<App>& fsm) { fsm.ChangeState<TProcedure>({}); };
    }

    static void ChangeProcedure(std::type_index type, const FsmArgs& args = {});
    template <class T> static void ChangeProcedure(const FsmArgs& args = {}) {
        if (Fsm<App>* p = Procedure()) p->ChangeState<T>(args);
    }
    // The procedure of type T, or none when it was never entered.
    template <class T> static T* GetProcedure() {
        Fsm<App>* p = Procedure();
        return p ? p->GetState<T>() : nullptr;
    }
    template <class T> static void SetData(const std::string& key, T value) {
        if (Fsm<App>* p = Procedure()) p->SetData(key, std::move(value));
    }
    template <class T> static T GetData(const std::string& key) {
        Fsm<App>* p = Procedure();
        return p ? p->GetData<T>(key) : T{};
    }

    // The logger installed when the host woke (handed to the resource kit's package manager too).
    std::shared_ptr<ILogger> Logger() const { return _logger; }

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool pause) override;
    void OnDestroy() override;

private:
    static std::function<void(Fsm<App>&)>& StartUpProcedure();
    void MakeSlot(AppKitSlot slot);
    void TickSlot(AppKitSlot slot);
    void DestroySlot(AppKitSlot slot);
    void StartUp();

    std::shared_ptr<ILogger> _logger;
    bool _isHost = false;
};
