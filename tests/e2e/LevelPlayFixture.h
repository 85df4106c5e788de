// The whole game from its root template, played as a player would: scripted touches on a small
// headless surface of the phone's shape, with a fixed seed and clock. Helpers find the level screen,
// bring a treasure into view the way the game's own camera flight does, and tap it where it is drawn.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/PrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/data/MainDailyChestData.h"
#include "game/data/MainLevelDBJsonConfig.h"
#include "game/data/RandomUtil.h"
#include "game/level/LevelCameraViewHandler.h"
#include "game/level/screen/RadaVevLevelLogic.h"
#include "game/level/screen/RadaVevLevelView.h"
#include "game/level/tutorial/TutorialView.h"
#include "game/screens/home/HomeView.h"
#include "game/screens/home/MainLogicFragmentView.h"
#include "game/screens/preview/ScenePreviewWidget.h"
#include "game/screens/success/LevelSuccessView.h"
#include "game/screens/support/GameRootFixture.h"

class LevelPlayFixture : public GameRootFixture {
protected:
    LevelPlayFixture() {
        screenWidth = 270;
        screenHeight = 480;
    }
    void SetUp() override {
        GameRootFixture::SetUp();
        RandomUtil::SetSeed(20250309);
        input = std::make_shared<engine::ScriptedInputSource>();
        engine::Input::AddSource(input);
    }
    void TearDown() override {
        engine::Input::Reset();
        GameRootFixture::TearDown();
    }

    static RadaVevLevelView* View() {
        auto* v = App::UI() ? App::UI()->GetUI<RadaVevLevelView>() : nullptr;
        return v && !v->IsDestroyPending() ? v : nullptr;
    }
    static RadaVevLevelLogic* Logic() { return View() ? View()->LevelLogic() : nullptr; }
    static RadaVevLevelController& Controller() { return RadaVevLevelController::Instance(); }
    static engine::Camera* LevelCamera() { return Controller().MainCamera(); }
    static bool LevelEntered() { return Logic() && Logic()->IsEnterComplete(); }
    static LevelSuccessView* Success() {
        auto* v = App::UI()->GetUI<LevelSuccessView>();
        return v && !v->IsDestroyPending() ? v : nullptr;
    }
    static HomeView* ShownHome() {
        HomeView* home = App::UI()->GetUI<HomeView>();
        if (!home || home->IsDestroyPending() || !home->gameObject()->activeInHierarchy()) return nullptr;
        return home->MainFragment() && home->MainFragment()->ParentView() ? home : nullptr;
    }

    // A new install: the root goes straight into the first level.
    void StartNewPlayer() {
        StoreProgress(0, false);
        StartRoot();
        ASSERT_TRUE(StepUntil([] { return LevelEntered() && SplashGone(); }, 900)) << "level 0 opens";
    }
    // A returning player at `level` on the home screen, its preview up; then Play. `record` may change
    // the level's catalogue record first (a time limit, a miss allowance).
    void PlayFromHome(int level, const std::function<void(MainDBItemConfig&)>& record = nullptr) {
        StoreProgress(level, true);
        StartRoot();
        ASSERT_TRUE(StepUntil(
            [] {
                HomeView* home = ShownHome();
                return home && SplashGone() && home->MainFragment()->_scenePreviewWidget->IsPreviewSuccess();
            },
            600))
            << "home with the level's preview";
        if (record) record(*MainLevelDBJsonConfig::Instance().GetLevelData(level));
        ShownHome()->MainFragment()->_btnPlay->onClick.Invoke();
        ASSERT_TRUE(StepUntil([] { return LevelEntered(); }, 900)) << "level " << level << " opens";
    }

    // The info panel's "found/total".
    static std::string Progress() {
        LevelInfoWidget* info = View() ? View()->GetLevelInfoWidget() : nullptr;
        return info && info->_txtProgress ? info->_txtProgress->text() : "<none>";
    }
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
    static int64_t Now() { return engine::Time::frameCount + 1; }

    static engine::Vec2 ScreenOf(engine::Vec3 world) {
        engine::Vec3 s = LevelCamera()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    static float ScreenYOf(engine::RectTransform* r, bool top) {
        engine::Vec3 c[4];
        r->GetWorldCorners(c);
        engine::Camera* ui = App::UI()->GetUICamera();
        return engine::RectTransformUtility::WorldToScreenPoint(ui, top ? c[1] : c[0]).y;
    }
    // Whether the player can tap the point: on the map between the top bar and the bottom panel.
    static bool Tappable(engine::Vec2 p) {
        RadaVevLevelView* v = View();
        float bottom = ScreenYOf(v->rect_bom.Get(), true);
        float top = ScreenYOf(v->rect_top.Get(), false);
        const float w = static_cast<float>(engine::Screen::width());
        return p.x > w * 0.08f && p.x < w * 0.92f && p.y > bottom + 10 && p.y < top - 10;
    }
    // Brings an instance into the tappable part of the screen with the game's own camera flight.
    static void Focus(Map::InteractionItem* item) {
        if (Tappable(ScreenOf(item->transform()->position()))) return;
        LevelCameraViewHandler* handler = Controller().GetLevelCameraViewHandler();
        engine::Vec3 p = item->transform()->position();
        // Aim a little above the instance so the bottom panel leaves it clear.
        handler->MoveCameraToTreasure({p.x, p.y - LevelCamera()->orthographicSize * 0.25f, 0},
                                      LevelCamera()->orthographicSize, nullptr);
        Seconds(1.2f);
    }
    void Tap(engine::Vec2 screen) {
        input->Tap(Now(), screen);
        Frames(4);
    }
    void TapItem(Map::InteractionItem* item) {
        Focus(item);
        Tap(ScreenOf(item->transform()->position()));
    }
    void Pinch(float scale) {
        input->Pinch(Now(), {screenWidth * 0.5f, screenHeight * 0.55f}, scale, 6);
        Frames(10);
    }
    void TapWidget(engine::Transform* t) {
        input->Tap(Now(),
                   engine::RectTransformUtility::ScreenCenterOf(static_cast<engine::RectTransform*>(t)));
        Frames(4);
    }

    // A point of the map with no treasure near it, in the tappable part of the screen.
    engine::Vec2 EmptySpot() const {
        for (float fy = 0.45f; fy < 0.8f; fy += 0.05f)
            for (float fx = 0.15f; fx < 0.9f; fx += 0.05f) {
                engine::Vec2 p{screenWidth * fx, screenHeight * fy};
                if (!Tappable(p)) continue;
                engine::Vec3 w = LevelCamera()->ScreenToWorldPoint({p.x, p.y, 10});
                bool clear = true;
                for (auto& [id, list] : Controller().AllTreasures())
                    for (auto& r : *list) {
                        engine::Vec3 d = r->transform()->position() - engine::Vec3{w.x, w.y, 0};
                        if (d.x * d.x + d.y * d.y < 4.f) clear = false;
                    }
                if (clear) return p;
            }
        ADD_FAILURE() << "no empty spot on the screen";
        return {};
    }
    // Every instance still to find, types in list order.
    static std::vector<Map::InteractionItem*> Remaining() {
        std::vector<Map::InteractionItem*> out;
        auto model = Controller().Model();
        if (!model) return out;
        for (const auto& id : model->currentCanFindTreasures.Keys())
            for (auto& r : *model->currentCanFindTreasures.Find(id))
                if (r && r->gameObject()->activeSelf()) out.push_back(r.Get());
        return out;
    }
    // Finds every instance left with the daily chest not due, so the success screen shows its buttons.
    void WinWithoutChest() {
        MainDailyChestData::Instance().CheatSetDailyChestTaskIndex(2);
        MainDailyChestData::Instance().CheatSetPassLevel(0);
        for (auto left = Remaining(); !left.empty(); left = Remaining()) {
            TapItem(left.front());
            Seconds(0.4f);
        }
        ASSERT_TRUE(StepUntil([] { return Success() != nullptr; }, 400));
    }
    static int StoredLevel() {
        return engine::PrefsStore::GetInt(ScopedKey(GameConst::StorageKey_Player_BLevel), -1);
    }

    std::shared_ptr<engine::ScriptedInputSource> input;
};
