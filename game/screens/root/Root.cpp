/*
 * Splits start-up into a synchronous half and an asynchronous one. Start loads modules, player
 * records and the level catalogue through guarded steps; then a detached task runs EnterGameBody,
 * which reads those records to choose the first screen. The order matters: the choice rests on
 * PlayerData and the catalogue, so both are loaded before the task starts. EnterGameBody turns
 * failures into a text, and that text decides whether OpenHomeAfterFailure runs once the splash is
 * gone.
 */
#include "game/screens/root/Root.h"

#include <clocale>
#include <exception>
#include <locale>

#include "delivery/AssetBundleMgr.h"
#include "delivery/PathUtil.h"
#include "delivery/StreamingAssetsHelper.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "framework/audio/AudioKit.h"
#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/ui/UIKit.h"
#include "game/data/GameConst.h"
#include "game/data/ILUtil.h"
#include "game/data/LevelFile.h"
#include "game/data/LocalData.h"
#include "game/data/MainDailyChestData.h"
#include "game/data/MainLevelDBJsonConfig.h"
#include "game/data/PlayerData.h"
#include "game/data/RateData.h"
#include "game/data/SettingData.h"
#include "game/data/UIUtils.h"
#include "game/level/RadaVevLevelController.h"
#include "game/screens/ScreensLinks.h"
#include "game/screens/home/HomeView.h"
#include "game/screens/root/SplashView.h"
#include "game/services/FirebaseUtil.h"
#include "game/services/OlvoSDKService.h"
#include "sdk/DeviceUtil.h"

using namespace engine;

VT_REGISTER_COMPONENT(Root)

void Root::Awake() {
    GameObject::DontDestroyOnLoad(gameObject());
    ScreensLinks::Install();
}

void Root::Start() {
    LiftPathRoots();
    Initialize();
}

void Root::LiftPathRoots() {
    for (const char* name : {"UIRoot", "GameRoot"}) {
        if (Transform* child = transform()->Find(name)) child->SetParent(nullptr, true);
    }
}

// Guards only what the step throws before it returns; work that a step leaves running is outside
// these handlers.
void Root::Step(const char* name, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        LogKit::E(std::string(name) + ": " + e.what());
    } catch (...) {
        LogKit::E(std::string(name) + ": unknown failure");
    }
}

void Root::Initialize() {
    Screen::sleepTimeout = Screen::NeverSleep;
    // Numbers and dates are written and read the same way on every device from here on.
    std::setlocale(LC_ALL, "C");
    // The line above governs C functions such as printf, this one C++ streams created from now on.
    // A locale with a decimal comma could otherwise write 1.5 as "1,5".
    std::locale::global(std::locale::classic());
    UIUtils::CheckDeviceType();
    InitializeGameModule();
    // The coroutine takes the root as a parameter instead of a capture: parameters are kept in its
    // frame, while captures would go with the temporary lambda at the end of this statement. The
    // root is looked up again after the wait, as it may be gone by then.
    Ref<Root> self(this);
    [](Ref<Root> root) -> Task<void> {
        co_await EnterGameBody();
        if (Root* r = root.Get()) r->_entered = true;
    }(self)
                              .Forget();
}

void Root::InitializeGameModule() {
    Step("StreamingAssetsHelper", [] { StreamingAssetsHelper::Init(); });
    Step("DeviceUtil", [] { Olvo::DeviceUtil::GetDeviceInfo(); });
    Step("ILUtil", [] { ILUtil::InitGameLanguage(); });
    // Calling an empty std::function throws, so the test keeps this step quiet when no debug panel
    // has installed itself.
    Step("SROptions", [] {
        if (SROptionsCheatInit) SROptionsCheatInit();
    });
    Step("CrashReporting", [] {
        // Level bundles that cannot be loaded reach crash reporting (held until it is ready).
        AssetBundleMgr::ReportException = [](const std::string& error, const std::string& text) {
            FirebaseUtil::LogException(error, text);
        };
    });
    Step("OlvoSDKService", [] {
        OlvoSDKService::Instance().InitService(&FirebaseUtil::InitGameFirebaseSetting);
    });
    InitGameData();
    InitGameConfig();
}

void Root::InitGameData() {
    Step("AudioKit", [] {
        if (AudioKit* audio = App::Audio()) audio->SetBGMVolume(0.5f);
    });
    // Each record loads whatever happened to the one before, so a returning player is never taken
    // for a new one.
    Step("PlayerData", [] { PlayerData::Instance().InitData(); });
    Step("LocalData", [] { LocalData::Instance().InitData(); });
    Step("SettingData", [] { SettingData::Instance().InitData(); });
    Step("RateData", [] { RateData::Instance().InitData(); });
    Step("MainDailyChestData", [] { MainDailyChestData::Instance().InitData(); });
}

void Root::InitGameConfig() {
    Step("MainLevelDBJsonConfig", [] { MainLevelDBJsonConfig::Instance().Touch(); });
}

// Initialize runs the same body itself, so calling this as well would play the entry a second
// time. The object must live until the task ends, because the flag is written through it.
Task<void> Root::EnterGame() {
    co_await EnterGameBody();
    _entered = true;
}

Task<void> Root::EnterGameBody() {
    std::string failure;
    try {
        GameConst::PlayBgm();
        if (SplashView* splash = SplashView::Instance()) splash->FillFull(SplashSeconds);
        co_await Delay(SplashSeconds);
        PlayerData& player = PlayerData::Instance();
        auto& controller = RadaVevLevelController::Instance();
        // Either sign marks a returning player: level 0 with the tutorial done goes home, and so
        // does level 3 without it. Only level 0 with an unfinished tutorial goes straight into
        // play.
        if (player.b_level != 0 || player.is_complete_new_user_tutorial) {
            auto record = MainLevelDBJsonConfig::Instance().GetLevelData(player.b_level);
            // The preview is optional: with no record, or with its file not on the device, the
            // home screen opens without it.
            if (record && LevelFile::IsOnDevice(player.b_level, *record))
                co_await controller.PreviewLoadTinyLevel(record, LevelFile::PathOf(player.b_level, *record),
                                                         LevelFile::IsPackaged(player.b_level), nullptr);
            UIKit* kit = App::UI();
            if (!kit)
                failure = "no UI kit";
            else if (!co_await kit->OpenAsync<HomeView>())
                failure = "the home screen did not open";
        } else if (auto record = MainLevelDBJsonConfig::Instance().GetLevelData(0)) {
            co_await controller.LoadTinyLevel(record, LevelFile::PathOf(0, *record), LevelFile::IsPackaged(0),
                                              false, false);
        } else {
            failure = "the catalogue has no first level";
        }
    } catch (const std::exception& e) {
        failure = e.what();
    }
    const bool failed = !failure.empty();
    if (failed) {
        // Both kinds of failure meet here: the texts set by hand above and the messages of caught
        // exceptions.
        FirebaseUtil::LogException(failure);
        LogKit::E("EnterGame: " + failure);
    }
    // The splash goes whatever happened.
    if (SplashView* splash = SplashView::Instance()) Object::Destroy(splash->gameObject());
    // Waits here and not in the handler above, since C++ allows no co_await inside a catch block.
    if (failed) co_await OpenHomeAfterFailure();
}

Task<void> Root::OpenHomeAfterFailure() {
    // A start that went wrong still ends somewhere the player can act.
    try {
        UIKit* kit = App::UI();
        // A home screen that is already there is kept, so this never opens a second one.
        if (!kit || kit->GetUI<HomeView>()) co_return;
        co_await kit->OpenAsync<HomeView>();
    } catch (const std::exception& e) {
        FirebaseUtil::LogException(e);
        LogKit::E(std::string("EnterGame: the home screen could not open: ") + e.what());
    }
}
