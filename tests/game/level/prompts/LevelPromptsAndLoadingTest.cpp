/*
 * Drives the loading screen and the prompts popup through LevelLinks, simulated time, events and
 * taps, then reads their widgets. Progress reaches the loading view as an event, so a check sends
 * a value, lets frames pass and reads the label or slider. The prompts popup gets its level type
 * and scene data as open arguments, and its close event is counted in a fixture field. Slides and
 * closing take time, so reading too early sees a value in between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "framework/core/EventKit.h"
#include "game/data/EPropId.h"
#include "game/data/GameConst.h"
#include "game/level/LevelLinks.h"
#include "game/level/RadaVevSceneData.h"
#include "game/level/prompts/LevelPromptsView.h"
#include "game/level/prompts/LoadingLogic.h"
#include "game/level/prompts/LoadingView.h"
#include "game/screens/popups/PopupsFixture.h"

namespace {

class LoadingViewTest : public PopupsFixture {
protected:
    static void Progress(float value) {
        App::Event()->DispatchEvent(GameConst::Event_LevelLoading_ProgressChange, value);
    }
    static LoadingView* View() { return App::UI()->GetUI<LoadingView>(); }
    // Needs an open view: View() is dereferenced here without a null check.
    static std::string Shown() { return View()->txt_progress->text(); }
};

TEST_F(LoadingViewTest, TheLabelShowsWholePercentsTruncated) {
    struct Case {
        float fraction;
        const char* text;
    };
    // 0.999 tells truncation from rounding, which would give 100%. NaN has no defined conversion
    // to an integer, so it has to be caught before the cast.
    const std::vector<Case> cases = {
        {0.f, "0%"},   {0.4f, "40%"}, {0.999f, "99%"},
        {1.f, "100%"}, {-0.2f, "0%"}, {std::numeric_limits<float>::quiet_NaN(), "0%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadingView::ProgressText(c.fraction), c.text) << c.fraction;
}

TEST_F(LoadingViewTest, TheBarFollowsLoadingAndNeverMovesBack) {
    // Opened by name, as the level controller opens it.
    LevelLinks::OpenSync("LoadingView");
    ASSERT_NE(View(), nullptr);
    Frames(1);
    Progress(0.4f);
    Seconds(0.5f);
    const float halfway = View()->sld_progress->value();
    EXPECT_GT(halfway, 0.05f);
    EXPECT_LT(halfway, 0.4f) << "the bar slides over a second";
    // With the first half second this makes 1.1 s, just past the end of the one-second slide.
    Seconds(0.6f);
    EXPECT_EQ(Shown(), "40%");

    Progress(0.3f);
    Seconds(1.1f);
    EXPECT_EQ(Shown(), "40%") << "a smaller progress is ignored";
    EXPECT_FLOAT_EQ(View()->sld_progress->value(), 0.4f);

    // Two frames into the slide from 0.4 to 0.8 the bar has hardly moved. A restart from zero
    // would break the lower bound, a jump to the target the upper one.
    Progress(0.8f);
    Frames(2);
    const float started = View()->sld_progress->value();
    EXPECT_GE(started, 0.4f) << "the next slide starts where the bar stands";
    EXPECT_LT(started, 0.5f);
    Seconds(1.1f);
    EXPECT_EQ(Shown(), "80%");

    App::Event()->DispatchEvent(GameConst::Event_LevelLoading_Close);
    Frames(2);
    EXPECT_FALSE(IsOpen<LoadingView>()) << "it closes without an animation";
}

TEST_F(LoadingViewTest, TheLevelControllerCanOpenAndCloseIt) {
    // Opened and closed in the same frame, as a level whose load fails at once does.
    LevelLinks::OpenSync("LoadingView");
    // No frame runs between the two calls, so closing has to work on a view that has not been
    // through a frame yet.
    LevelLinks::Close("LoadingView");
    Frames(2);
    EXPECT_FALSE(IsOpen<LoadingView>());
    Progress(0.9f); // nobody listens any more
    Frames(2);
}

class LevelPromptsViewTest : public PopupsFixture {
protected:
    void SetUp() override {
        PopupsFixture::SetUp();
        App::Event()->AddEvent(GameConst::Event_LevelPromptsView_Close,
                               EventDelegate<>([this] { ++closes; }));
    }
    // Scene data of a level, with or without its own prompt picture.
    RadaVevSceneData* SceneData(bool withPrompt) {
        auto* data = engine::GameObject::Create("SceneData")->AddComponent<RadaVevSceneData>();
        if (withPrompt) {
            // Four bytes per pixel: 64 * 48 * 4 = 12288.
            std::vector<uint8_t> px(64 * 48 * 4, 90);
            data->promptTexture =
                engine::Sprite::Create(engine::Texture::FromPixels(64, 48, px.data(), "prompt"));
        }
        return data;
    }
    LevelPromptsView* Open(RadaVevSceneData* data) {
        LevelLinks::OpenSync("LevelPromptsView",
                             {UIArg(RadaVevLevelType::theme), UIArg(engine::Ref<RadaVevSceneData>(data))});
        Seconds(0.3f);
        return App::UI()->GetUI<LevelPromptsView>();
    }
    int closes = 0;
};

TEST_F(LevelPromptsViewTest, ThePromptPictureOfTheLevelReplacesTheTemplatesWhenThereIsOne) {
    RadaVevSceneData* with = SceneData(true);
    LevelPromptsView* view = Open(with);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->img_prompt->activeSprite(), with->promptTexture);
    // The first popup has to be gone before the second opens, since GetUI finds a view by its type
    // alone.
    view->OnCloseBtnClick();
    Seconds(0.3f);

    view = Open(SceneData(false));
    ASSERT_NE(view, nullptr);
    // Without this check two null sprites would compare equal below and the test would pass with
    // no picture at all.
    ASSERT_NE(view->img_prompt->sprite(), nullptr);
    EXPECT_EQ(view->img_prompt->activeSprite(), view->img_prompt->sprite()) << "the template's picture stays";
}

TEST_F(LevelPromptsViewTest, BothButtonsCloseThePopupTheSameWay) {
    for (const char* button : {"root/panel/btn_play", "root/panel/btn_close"}) {
        SCOPED_TRACE(button);
        closes = 0;
        LevelPromptsView* view = Open(SceneData(true));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(IsOpen<LevelPromptsView>());
        Tap(view, button);
        // Counted right after the tap and again once the popup is gone, so an event repeated at
        // the end of closing would show up as 2.
        EXPECT_EQ(closes, 1);
        Seconds(0.3f);
        EXPECT_FALSE(IsOpen<LevelPromptsView>());
        EXPECT_EQ(closes, 1);
    }
}

} // namespace
