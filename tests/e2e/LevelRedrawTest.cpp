// Drawing only what changed, over a level played from the home screen: after every frame of it (finds
// with their collect flights, a hint, misses, a drag, a pinch, the pause popup opening and closing) the
// screen holds exactly what a whole redraw of the same frame draws, and frames where little moves are
// not redrawn whole.
#include <gtest/gtest.h>

#include "e2e/LevelPlayFixture.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "game/screens/popups/LevelPauseView.h"

namespace {

class LevelRedrawTest : public LevelPlayFixture {
protected:
    void SetUp() override {
        LevelPlayFixture::SetUp();
        // Between the frame's drawing and its presenting, like a screenshot.
        _check = engine::Engine::Instance().AddSystem(
            engine::FramePhase::Render, [this] { Check(); }, engine::RenderSystem::DrawOrder + 1);
    }
    void TearDown() override {
        engine::Engine::Instance().RemoveSystem(_check);
        LevelPlayFixture::TearDown();
    }

    static std::vector<uint8_t> Screen() {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(engine::Graphics::ReadPixels(px, w, h));
        return px;
    }
    // The frame as drawn over the last one against the same frame drawn again from nothing.
    void Check() {
        if (!engine::Graphics::IsReady()) return;
        engine::Graphics::FrameDamage damage = engine::Graphics::LastFrameDamage();
        std::vector<uint8_t> drawn = Screen();
        engine::Graphics::SetFullRedraw(true);
        engine::RenderSystem::RenderFrame();
        engine::Graphics::SetFullRedraw(false);
        std::vector<uint8_t> whole = Screen();
        ++frames;
        if (!damage.full) ++partial;
        if (damage.full) ++full;
        size_t differ = 0, first = 0;
        for (size_t i = 0; i < std::min(drawn.size(), whole.size()); ++i)
            if (drawn[i] != whole[i] && differ++ == 0) first = i / 4;
        if (differ == 0 && drawn.size() == whole.size()) return;
        if (mismatches++ == 0)
            ADD_FAILURE() << "frame " << engine::Time::frameCount << " (" << phase << "): " << differ / 4
                          << "+ channels differ, first at (" << first % screenWidth << ", "
                          << first / screenWidth << ")";
    }

    int _check = 0;
    int frames = 0, partial = 0, full = 0, mismatches = 0;
    const char* phase = "";
};

TEST_F(LevelRedrawTest, EveryFrameOfAPlayedLevelMatchesAWholeRedraw) {
    PlayFromHome(1);
    phase = "at rest";
    Seconds(1);
    const int restPartial = partial;
    EXPECT_GT(restPartial, 50) << "a level at rest is not redrawn whole";

    phase = "finds";
    for (int i = 0; i < 2 && !Remaining().empty(); ++i) {
        TapItem(Remaining().front());
        Seconds(0.8f);
    }
    phase = "misses";
    engine::Vec2 spot = EmptySpot();
    Tap(spot);
    Seconds(0.5f);
    Tap(spot);
    Seconds(1);

    phase = "hint";
    TapWidget(View()->HintPropWidget()->transform());
    Seconds(1.5f);

    phase = "drag";
    const int fullBefore = full;
    input->Drag(Now(), {screenWidth * 0.5f, screenHeight * 0.6f}, {screenWidth * 0.3f, screenHeight * 0.5f},
                12);
    Frames(14);
    EXPECT_GE(full - fullBefore, 6) << "a pan redraws the whole screen";
    Seconds(1);
    phase = "pinch";
    Pinch(1.4f);
    Seconds(1);

    phase = "pause popup";
    input->Key(Now(), engine::KeyCode::Escape);
    ASSERT_TRUE(StepUntil([] { return App::UI()->GetUI<LevelPauseView>() != nullptr; }, 30));
    Seconds(1);
    input->Key(Now(), engine::KeyCode::Escape);
    Seconds(1);

    EXPECT_EQ(mismatches, 0) << "of " << frames << " frames";
    EXPECT_GT(frames, 500);
}

} // namespace
