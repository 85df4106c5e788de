// The game from its real root template with the level controller's success path driven directly: a
// returning player at home, a packaged level loaded for play and won, so the level-success screen
// opens over it from its shipped template. The level screen and the loading screen are stood in for
// (their opens are only recorded), and so is the rate prompt; every other view opens through the UI
// kit. Also shows the success screen and the chest popup with fixed data, for screenshots.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "framework/core/EventKit.h"
#include "framework/ui/UIKit.h"
#include "game/data/GameConst.h"
#include "game/data/MainDailyChestData.h"
#include "game/data/MainLevelDBJsonConfig.h"
#include "game/data/PlayerData.h"
#include "game/data/RateData.h"
#include "game/level/LevelLinks.h"
#include "game/level/RadaVevLevelController.h"
#include "game/screens/chest/ChestRewardLogic.h"
#include "game/screens/chest/ChestRewardView.h"
#include "game/screens/chest/MulSliderWidget.h"
#include "game/screens/home/HomeView.h"
#include "game/screens/home/MainLogicFragmentView.h"
#include "game/screens/popups/DownloadProgressTipView.h"
#include "game/screens/preview/GamePreviewCamera.h"
#include "game/screens/preview/ScenePreviewWidget.h"
#include "game/screens/success/LevelSuccessLogic.h"
#include "game/screens/success/LevelSuccessView.h"
#include "game/screens/support/GameRootFixture.h"
#include "game/services/OlvoSDKService.h"

class SuccessFixture : public GameRootFixture {
protected:
    struct ViewCall {
        std::string what; // "open", "openAsync", "close"
        std::string view;
        UIArgs args;
    };

    void SetUp() override {
        GameRootFixture::SetUp();
        input = std::make_shared<engine::ScriptedInputSource>();
        engine::Input::AddSource(input);
        _logSink = engine::Debug::AddSink(
            [this](engine::LogLevel, const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        engine::Debug::RemoveSink(_logSink);
        engine::Input::Reset();
        GameRootFixture::TearDown();
    }

    // A returning player at `level`, at home with its preview up, the views of the layers above routed
    // as described at the top.
    void StartAtHome(int level) {
        StoreProgress(level, true);
        StartRoot();
        InstallViews();
        // A level that is not on the device has no preview to wait for.
        const bool packaged = level < GameConst::Value_PackageLevelNum;
        ASSERT_TRUE(StepUntil(
            [packaged] {
                HomeView* home = App::UI()->GetUI<HomeView>();
                MainLogicFragmentView* page = home ? home->MainFragment() : nullptr;
                return page && page->ParentView() && SplashGone() &&
                       (!packaged || page->_scenePreviewWidget->IsPreviewSuccess());
            },
            300));
    }
    // The daily chest's step and the levels counted toward it before the next win.
    static void SetChest(int taskIndex, int passed) {
        MainDailyChestData::Instance().CheatSetDailyChestTaskIndex(taskIndex);
        MainDailyChestData::Instance().CheatSetPassLevel(passed);
    }
    // The rate prompt is not due whatever the level.
    static void RateDone() { RateData::Instance().is_finish_rate = true; }

    // Plays the player's current level (or the packaged `playLevel`, whatever the player's level) as
    // Play would (home closed, the level loaded for play), then wins it: the success screen opens.
    void PlayAndWin(int playLevel = -1) {
        auto& controller = RadaVevLevelController::Instance();
        const int level = playLevel >= 0 ? playLevel : PlayerData::Instance().b_level;
        auto record = MainLevelDBJsonConfig::Instance().GetLevelData(level);
        ASSERT_NE(record, nullptr);
        App::UI()->Close<HomeView>();
        const bool packaged = level < GameConst::Value_PackageLevelNum;
        auto load = controller.LoadTinyLevel(
            record, packaged ? record->GetPackageAssetPath() : record->GetDownloadAssetPath(), packaged,
            false, false);
        ASSERT_TRUE(Await(load)) << "level " << level << " loads";
        auto win = controller.LevelSuccess();
        Await(win);
        ASSERT_NE(Success(), nullptr);
        Frames(1); // the screen's start step
    }

    // Headless frames are 1/60 s.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

    static LevelSuccessView* Success() {
        LevelSuccessView* v = App::UI()->GetUI<LevelSuccessView>();
        return v && !v->IsDestroyPending() ? v : nullptr;
    }
    static LevelSuccessLogic* SuccessLogic() { return Success() ? Success()->Logic() : nullptr; }
    static ChestRewardView* Chest() {
        ChestRewardView* v = App::UI()->GetUI<ChestRewardView>();
        return v && !v->IsDestroyPending() ? v : nullptr;
    }
    static ChestRewardLogic* ChestLogic() { return Chest() ? Chest()->Logic() : nullptr; }
    static bool Shown(std::type_index type) {
        UIBase* v = App::UI()->GetUI(type);
        return v && !v->IsDestroyPending() && v->gameObject()->activeInHierarchy();
    }
    static float ScaleX(engine::Component* c) { return c ? c->transform()->localScale().x : -1.f; }
    // The success queue has shown its buttons (after the screen's start step scaled them to 0).
    static bool ButtonsShown() {
        LevelSuccessView* v = Success();
        return v && v->Logic() && v->Logic()->QueueCount() == 0 && ScaleX(v->btn_next.Get()) == 1.f &&
               ScaleX(v->btn_home.Get()) == 1.f;
    }
    // The chest popup is waiting for a choice: opened (its chest plays) with bar and buttons fully in.
    static bool ChestReady() {
        ChestRewardView* v = Chest();
        return v && v->animChest && v->animChest->enabled() && ScaleX(v->trans_btns_parent.Get()) == 1.f &&
               ScaleX(v->mulSliderWidget.Get()) == 1.f;
    }

    // The chest popup opened straight from the UI kit with fixed data, its pointer parked at `pointerX`
    // (from the bar's centre) once it is ready: for screenshots and the popup's own cases.
    ChestRewardView* ShowChest(std::vector<int> muls, int coins, float pointerX) {
        UIArgs args;
        args.emplace_back(std::move(muls));
        args.emplace_back(coins);
        args.emplace_back(engine::Vec3{0, 0, 0});
        args.emplace_back(engine::Vec2{150, 150});
        App::UI()->OpenSync<ChestRewardView>(args);
        if (!StepUntil([] { return ChestReady(); }, 240)) return nullptr;
        ParkPointer(pointerX);
        return Chest();
    }
    static void ParkPointer(float x) {
        MulSliderWidget* bar = Chest() ? Chest()->mulSliderWidget.Get() : nullptr;
        if (!bar) return;
        bar->StopPoint();
        bar->rectPoint->SetAnchoredPosition({x, bar->rectPoint->anchoredPosition().y});
        bar->UpdateSliderMul();
    }

    std::vector<std::string> Calls(const std::string& what) const {
        std::vector<std::string> out;
        for (auto& c : viewCalls)
            if (c.what == what) out.push_back(c.view);
        return out;
    }
    int Count(const std::string& what, const std::string& view) const {
        int n = 0;
        for (auto& c : viewCalls)
            n += c.what == what && c.view == view;
        return n;
    }
    bool LoggedLine(const std::string& part) const {
        for (auto& l : logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    template <class T> static T Await(engine::Task<T>& task, int limit = 400) {
        for (int i = 0; i < limit && !task.IsCompleted(); ++i)
            Frames(1);
        EXPECT_TRUE(task.IsCompleted());
        return task.GetResult();
    }
    static void Await(engine::Task<void>& task, int limit = 400) {
        for (int i = 0; i < limit && !task.IsCompleted(); ++i)
            Frames(1);
        EXPECT_TRUE(task.IsCompleted());
        task.GetResult();
    }

    std::shared_ptr<engine::ScriptedInputSource> input;
    std::vector<ViewCall> viewCalls;
    std::vector<std::string> logLines;
    // Views that are only recorded; an open of `failingView` fails.
    std::set<std::string> fakeViews = {"RadaVevLevelView", "LoadingView", "RateView"};
    std::string failingView;

private:
    void InstallViews() {
        static const std::map<std::string, std::type_index> real = {
            {"HomeView", typeid(HomeView)},
            {"LevelSuccessView", typeid(LevelSuccessView)},
            {"ChestRewardView", typeid(ChestRewardView)},
            {"DownloadProgressTipView", typeid(DownloadProgressTipView)},
        };
        LevelLinks::Backend b;
        b.openSync = [this](const std::string& v, const UIArgs& a) {
            viewCalls.push_back({"open", v, a});
            if (auto it = real.find(v); it != real.end()) App::UI()->OpenSync(it->second, a);
        };
        b.openAsync = [this](std::string v, UIArgs a) -> engine::Task<void> {
            viewCalls.push_back({"openAsync", v, a});
            if (v == failingView) return Fail(v);
            if (auto it = real.find(v); it != real.end()) return OpenReal(it->second, std::move(a));
            return engine::CompletedTask();
        };
        b.close = [this](const std::string& v) {
            viewCalls.push_back({"close", v, {}});
            if (auto it = real.find(v); it != real.end()) App::UI()->Close(it->second);
        };
        b.setPreviewCamera = [](engine::Camera* c) { GamePreviewCamera::Instance()->SetCamera(c); };
        b.tryShowInterAD = [](const std::string& category) { OlvoSDKService::TryShowInterAD(category); };
        LevelLinks::SetBackend(std::move(b));
    }
    static engine::Task<void> OpenReal(std::type_index type, UIArgs args) {
        UIBase* view = co_await App::UI()->OpenAsync(type, std::move(args));
        if (!view) throw std::runtime_error("the view did not open");
    }
    static engine::Task<void> Fail(std::string view) {
        co_await engine::NextFrame();
        throw std::runtime_error(view + " template is broken");
    }

    int _logSink = 0;
};
