// The game fixture with the UI kit and the real "UIRoot" template, so the tutorial opens from its
// shipped template over an empty level; a recording stand-in plays the level logic's side (the
// camera flight is answered at once or held back, as a test needs).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TemplateLoader.h"
#include "engine/core/Debug.h"
#include "framework/core/EventKit.h"
#include "framework/ui/UIKit.h"
#include "game/data/GameConst.h"
#include "game/level/LevelCameraViewHandler.h"
#include "game/level/tutorial/ITutorialLevelLogic.h"
#include "game/level/tutorial/TutorialView.h"
#include "game/data/support/GameFixture.h"

namespace vt_tutorial {

class RecordingLevelLogic : public ITutorialLevelLogic {
public:
    void TutorialTipFindTreasure(FindTreasureCallback callback) override {
        calls.push_back("TutorialTipFindTreasure");
        pending = std::move(callback);
    }
    void SetViewClickable(bool clickable) override {
        calls.push_back(clickable ? "SetViewClickable(true)" : "SetViewClickable(false)");
    }
    void FinishTutorial() override { calls.push_back("FinishTutorial"); }
    // The camera has arrived at the tutorial's treasure.
    void Arrive() {
        if (auto cb = std::move(pending)) cb();
    }

    std::vector<std::string> calls;
    FindTreasureCallback pending;
};

class TutorialFixture : public GameFixture {
protected:
    void SetUp() override {
        UIKit::Install();
        GameFixture::SetUp();
        LoadRecords();
        ASSERT_NE(engine::TemplateLoader::Instantiate("Assets/VantorelleGame/Bundles/Prefab/UIRoot.prefab"),
                  nullptr);
        logic = std::make_unique<RecordingLevelLogic>();
        // The level logic's own subscription, made when it opens the tutorial.
        App::Event()->AddEvent(GameConst::Event_TutorialView_FindTreasureTutorial,
                               EventDelegate<ITutorialLevelLogic::FindTreasureCallback>(
                                   [this](ITutorialLevelLogic::FindTreasureCallback cb) {
                                       if (logic) logic->TutorialTipFindTreasure(std::move(cb));
                                   }));
    }
    void TearDown() override {
        logic.reset();
        LevelCameraViewHandler::SetLevelCameraHandlerState(false, false, false);
        LevelCameraViewHandler::IsTutorialScale = false;
        GameFixture::TearDown();
    }

    TutorialView* OpenTutorial() {
        engine::LogCapture log;
        TutorialView* view = TutorialView::Open(logic.get());
        if (!view)
            for (auto& line : log.Lines())
                if (line.level != engine::LogLevel::Log) ADD_FAILURE() << line.text;
        EXPECT_NE(view, nullptr);
        Frames(1); // the view starts (and enters) before its first frame
        return view;
    }
    static TutorialView* Shown() { return App::UI()->GetUI<TutorialView>(); }
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
    static void Dispatch(const std::string& id) { App::Event()->DispatchEvent(id); }
    static std::vector<bool> CameraState() {
        return {LevelCameraViewHandler::_isDisableMove, LevelCameraViewHandler::_isDisableScale,
                LevelCameraViewHandler::_isDisableUIMask};
    }
    static bool Active(const UIBase* view, const std::string& path) {
        engine::Transform* t = view ? view->FindChild(path) : nullptr;
        return t && t->gameObject()->activeInHierarchy();
    }
    // The tutorial's analytics events, in the order they were sent.
    static std::vector<std::string> TutorialEvents(const engine::LogCapture& log) {
        std::vector<std::string> out;
        const std::string tag = "LogEvent: ";
        for (auto& line : log.Lines()) {
            auto at = line.text.find(tag + "tutorial_");
            if (at == std::string::npos) continue;
            std::string rest = line.text.substr(at + tag.size());
            out.push_back(rest.substr(0, rest.find(' ')));
        }
        return out;
    }

    std::unique_ptr<RecordingLevelLogic> logic;
};

} // namespace vt_tutorial
