// The debug panel's drawing and input: taps press the item under the finger (found by "gui:" targets,
// scrolled into view when below the screen), a drag scrolls without pressing, the game sees none of
// it while the panel is shown, and the panel draws through the headless rasteriser.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/harness/ScriptTargets.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/DebugGui.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Fixture that runs the panel inside real engine frames on a 540 by 960 surface. Touches and keys
// come from a scripted source, the content callback records what the panel reports as pressed, and
// an Update system records what the game would have seen of the same input.
class DebugGuiTest : public vt_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Graphics::Options g;
        g.width = 540;
        g.height = 960;
        ASSERT_TRUE(Graphics::Init(g));
        RenderSystem::EnsureInstalled();
        Input::EnsureInstalled();
        input = std::make_shared<ScriptedInputSource>();
        Input::AddSource(input);
        // The game's view of the pointer, taken after the input phase of every frame.
        Engine::Instance().AddSystem(FramePhase::Update, [this] {
            // Added once a frame, so a touch held for three frames counts three; the tests
            // therefore compare these totals only with zero.
            gameTouches += Input::touchCount();
            gameMouse += Input::GetMouseButton(0) ? 1 : 0;
        });
    }
    void TearDown() override {
        Engine::Instance().Shutdown();
        EngineTest::TearDown();
        Graphics::Shutdown();
        Input::Reset();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Engine::Instance().RunFrame();
    }
    // Steps frames until the source has played its events. The limit of 60 keeps a script that
    // never drains from hanging the test, and the closing frame lets the last event take effect
    // before the caller checks.
    void RunQueued() {
        for (int i = 0; i < 60 && !input->Empty(); ++i)
            Frames(1);
        Frames(1);
    }
    bool Tap(const std::string& target) {
        Vec2 p;
        std::string error;
        if (!ScriptTargets::Resolve(target, p, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        // Scheduled for the coming frame, the first one RunQueued will run.
        input->Tap(Time::frameCount + 1, p);
        RunQueued();
        return true;
    }
    // A panel of `buttons` buttons and one number stepper; presses are counted by id.
    void ShowPanel(int buttons) {
        DebugGui::AddGlyphs("关闭数值");
        // Layout and input share this callback: each call names the rows again and gets back what
        // was done to them. The stepper's caption is built from number, so a change shows from the
        // next call on.
        DebugGui::SetContent([this, buttons] {
            if (DebugGui::Button("close", "关闭")) ++pressed["close"];
            if (int d = DebugGui::Stepper("n", "数值", std::to_string(number))) number += d;
            for (int i = 0; i < buttons; ++i)
                if (DebugGui::Button("b" + std::to_string(i), "button " + std::to_string(i)))
                    ++pressed["b" + std::to_string(i)];
        });
        DebugGui::Show(true);
        // Lets the panel lay itself out before a test asks for item rectangles or targets.
        Frames(2);
    }

    std::shared_ptr<ScriptedInputSource> input;
    std::map<std::string, int> pressed;
    int number = 0;
    int gameTouches = 0;
    int gameMouse = 0;
};

TEST_F(DebugGuiTest, TapsPressTheItemUnderTheFingerAndTheGameSeesNone) {
    ShowPanel(3);
    ASSERT_TRUE(Tap("gui:b1"));
    // The stepper's two ends are targets of their own under its id: two taps on plus and one on
    // minus give 0 + 1 + 1 - 1 = 1.
    ASSERT_TRUE(Tap("gui:n/+"));
    ASSERT_TRUE(Tap("gui:n/+"));
    ASSERT_TRUE(Tap("gui:n/-"));
    // Comparing the whole map also proves that no neighbouring row was pressed.
    EXPECT_EQ(pressed, (std::map<std::string, int>{{"b1", 1}}));
    EXPECT_EQ(number, 1);
    EXPECT_EQ(gameTouches, 0);
    EXPECT_EQ(gameMouse, 0);

    std::string why;
    Vec2 p;
    EXPECT_FALSE(ScriptTargets::Resolve("gui:nothing", p, why));
    EXPECT_NE(why.find("no item \"nothing\""), std::string::npos) << why;
}

TEST_F(DebugGuiTest, ItemsBelowTheScreenAreScrolledIntoViewForATap) {
    ShowPanel(60);
    ASSERT_EQ(DebugGui::ScrollY(), 0.f);
    auto last = DebugGui::ItemRect("b59");
    ASSERT_TRUE(last);
    EXPECT_GT(last->y, static_cast<float>(Graphics::ScreenHeight()))
        << "the last row starts below the screen";
    ASSERT_TRUE(Tap("gui:b59"));
    EXPECT_GT(DebugGui::ScrollY(), 0.f);
    EXPECT_EQ(pressed, (std::map<std::string, int>{{"b59", 1}}));
    // The close button is the first row, so reaching it from the bottom has to bring the offset
    // back to exactly 0.
    ASSERT_TRUE(Tap("gui:close")) << "and back up for the first";
    EXPECT_EQ(DebugGui::ScrollY(), 0.f);
    EXPECT_EQ(pressed["close"], 1);
}

TEST_F(DebugGuiTest, ADragScrollsThePanelAndPressesNothing) {
    ShowPanel(60);
    auto start = DebugGui::ItemRect("b5");
    ASSERT_TRUE(start);
    // Item rectangles measure y down from the top, so the row's centre is flipped: with h at 960,
    // a centre 200 below the top becomes 760.
    const float h = static_cast<float>(Screen::height());
    // Engine points run bottom-up: from the middle of b5 up the screen by 400 pixels.
    Vec2 from{start->x + start->width / 2, h - (start->y + start->height / 2)};
    input->Drag(Time::frameCount + 1, from, {from.x, from.y + 400}, 20);
    RunQueued();
    // Content follows the finger, so 400 pixels of travel should scroll by 360 to 440. The same
    // row stays under the finger, which is why movement, not the row, must rule out a press.
    EXPECT_NEAR(DebugGui::ScrollY(), 400.f, 40.f);
    EXPECT_TRUE(pressed.empty()) << "the finger came up on the row it went down on, but it dragged";
    EXPECT_EQ(gameTouches, 0);
}

TEST_F(DebugGuiTest, TheBackKeyClosesThePanelAndAHiddenPanelTakesNothing) {
    int backs = 0;
    DebugGui::SetOnBack([&backs] { ++backs; });
    ShowPanel(1);
    input->Key(Time::frameCount + 1, KeyCode::Escape);
    RunQueued();
    EXPECT_FALSE(DebugGui::IsShown());
    EXPECT_EQ(backs, 1);
    // The statistics describe the latest frame, so a hidden panel reports zero, not its last
    // visible drawing.
    EXPECT_EQ(DebugGui::LastDraw().commands, 0);

    input->Tap(Time::frameCount + 1, {100, 100});
    RunQueued();
    EXPECT_GT(gameTouches, 0) << "the game has its pointer back";
    EXPECT_TRUE(pressed.empty());
}

TEST_F(DebugGuiTest, ThePanelIsDrawnOverTheFrame) {
    ShowPanel(3);
    DebugGui::DrawStats stats = DebugGui::LastDraw();
    EXPECT_GT(stats.commands, 0);
    EXPECT_GT(stats.vertices, 0);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(Graphics::ReadPixels(px, w, h));
    auto close = DebugGui::ItemRect("close");
    ASSERT_TRUE(close);
    EXPECT_GE(close->height, DebugGui::FontPixels()) << "rows are at least a line of text high";
    // The button's fill is blue; its caption's glyphs are light pixels inside it.
    int blue = 0, light = 0;
    for (int y = static_cast<int>(close->y); y < static_cast<int>(close->yMax()); ++y)
        for (int x = static_cast<int>(close->x); x < static_cast<int>(close->xMax()); ++x) {
            // Four bytes a pixel, red first, with rows counted from the top like the item
            // rectangle.
            const uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
            // Each comparison adds 0 or 1. Blue needs red below 90 and light needs it above 200,
            // so no pixel counts as both.
            blue += p[2] > 100 && p[0] < 90;
            light += p[0] > 200 && p[1] > 200 && p[2] > 200;
        }
    // A third of the area leaves room for caption and edges: a 300 by 60 button needs more than
    // 6000 blue pixels.
    EXPECT_GT(blue, static_cast<int>(close->width * close->height / 3));
    EXPECT_GT(light, 20) << "the caption 关闭 is drawn";
}

} // namespace
