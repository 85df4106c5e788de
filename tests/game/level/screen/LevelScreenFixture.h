// The level screen on a generated fixture level: the level fixture's controller and game camera, a
// small headless drawing surface of the phone's shape, the real UI root with its camera and event
// system, and the real RadaVevLevelView opened by the controller. Popups of the layers above (pause,
// success, home) are recorded, not opened.
#pragma once
#include <memory>
#include <string>
#include <typeindex>

#include "engine/assets/TemplateLoader.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Graphics.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/EventKit.h"
#include "framework/ui/UIKit.h"
#include "game/data/CoroutineUtil.h"
#include "game/data/UIUtils.h"
#include "game/level/GamePlayBase.h"
#include "game/level/TreasureItem.h"
#include "game/level/screen/RadaVevLevelLogic.h"
#include "game/level/screen/RadaVevLevelView.h"
#include "game/level/LevelFixture.h"
#include "game/services/OlvoSDKService.h"

namespace vt_level {

class LevelScreenFixture : public LevelFixture {
public:
    void SetUp() override {
        LevelFixture::SetUp();
        engine::Graphics::Options g;
        g.width = 270;
        g.height = 480;
        ASSERT_TRUE(engine::Graphics::Init(g));
        UIUtils::ResetCache();
        input = std::make_shared<engine::ScriptedInputSource>();
        engine::Input::AddSource(input);
        CoroutineUtil::Instance();
        ASSERT_NE(engine::TemplateLoader::Instantiate("Assets/VantorelleGame/Bundles/Prefab/UIRoot.prefab"),
                  nullptr);
        // The real screen opens and closes through the UI kit; the rest is recorded.
        LevelLinks::Backend b;
        b.openSync = [this](const std::string& v, const UIArgs& a) { calls.push_back({"open", v, a}); };
        b.setPreviewCamera = [this](engine::Camera* c) { previewCamera = c; };
        b.tryShowInterAD = [this](const std::string& cat) { interstitials.push_back(cat); };
        LevelLinks::SetBackend(b);
        GamePlayBase::CellFactory = [](engine::Transform* parent) {
            auto* go = engine::GameObject::Create(
                "TreasureItem", parent, std::unique_ptr<engine::Transform>(new engine::RectTransform()));
            static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta({168, 200});
            return go->AddComponent<::TreasureItem>();
        };
        PlayerData::Instance().b_level = 3;
        PlayerData::Instance().is_complete_new_user_tutorial = true;
    }
    void TearDown() override {
        GamePlayBase::CellFactory = nullptr;
        RadaVevLevelLogic::IsHintAllTreasures = false;
        OlvoSDKService::DestroyInstance();
        if (App::UI()) App::UI()->CloseAll();
        LevelFixture::TearDown();
        engine::Input::Reset();
        engine::LayoutRebuilder::ClearPending();
        engine::Graphics::Shutdown();
        UIUtils::ResetCache();
    }

    // Loads the level as Play would and runs its entrance to the countdown's start.
    bool Play(const FixtureLevel& level, LevelPlayType type, const std::string& param, int time = 0,
              int life = 0) {
        return Load(level, type, param, time, life) && StepUntilEntered();
    }
    static bool StepUntilEntered() {
        for (int i = 0; i < 240 && !(Logic() && Logic()->IsEnterComplete()); ++i)
            Frames(1);
        return Logic() && Logic()->IsEnterComplete();
    }
    static RadaVevLevelView* View() { return App::UI() ? App::UI()->GetUI<RadaVevLevelView>() : nullptr; }
    // The info panel's "found/total".
    static std::string ProgressText() {
        LevelInfoWidget* info = View() ? View()->GetLevelInfoWidget() : nullptr;
        return info && info->_txtProgress ? info->_txtProgress->text() : "<none>";
    }
    static RadaVevLevelLogic* Logic() {
        RadaVevLevelView* v = View();
        return v ? v->LevelLogic() : nullptr;
    }
    // The instances of a type still shown on the map, in scene order.
    static std::vector<Map::InteractionItem*> Shown(const std::string& id) {
        std::vector<Map::InteractionItem*> out;
        if (auto list = Controller().AllTreasures().Find(id))
            for (auto& r : *list)
                if (r && r->gameObject()->activeSelf()) out.push_back(r.Get());
        return out;
    }
    // Taps the instance where the player sees it, through the level camera.
    void TapInstance(Map::InteractionItem* item) {
        engine::Vec3 s = camera->WorldToScreenPoint(item->transform()->position());
        TapScreen({s.x, s.y});
    }
    void TapScreen(engine::Vec2 p) {
        input->Tap(engine::Time::frameCount + 1, p);
        Frames(4);
    }
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
    int Opened(const std::string& view) const {
        int n = 0;
        for (auto& c : calls)
            if (c.what == "open" && c.view == view) ++n;
        return n;
    }

    std::shared_ptr<engine::ScriptedInputSource> input;
};

} // namespace vt_level
