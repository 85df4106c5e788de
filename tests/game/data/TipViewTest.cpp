/*
 * Runs the toast view in a stepped engine and checks how long it stays, how it is reused and how
 * it draws shaped scripts. TipUtil::ShowTip puts up the text, Frames moves time on by a tenth of a
 * second per frame, and TipUtil::View gives the view for inspection. The last test also renders on
 * a headless screen and reads layout and pixels back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/TemplateLoader.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/UISystem.h"
#include "framework/ui/UIKit.h"
#include "game/data/CoroutineUtil.h"
#include "game/data/ILUtil.h"
#include "game/data/LocalizationManager.h"
#include "game/data/TipUtil.h"
#include "game/data/TipView.h"
#include "support/GameFixture.h"

namespace {
class TipTest : public GameFixture {
protected:
    // App must exist before the UIRoot prefab is instantiated, and both come after the restart
    // that sets the frame step.
    void SetUp() override {
        UIKit::Install();
        GameFixture::SetUp();
        // 1/10 s frames: 15 frames make the toast's 1.5 s.
        RestartEngineWithStep(0.1);
        engine::GameObject::Create("App")->AddComponent<App>();
        ASSERT_NE(App::UI(), nullptr);
        ASSERT_NE(engine::TemplateLoader::Instantiate("Assets/VantorelleGame/Bundles/Prefab/UIRoot.prefab"),
                  nullptr);
    }
    void TearDown() override {
        // The language is shared state and the shaping test leaves it on Hindi.
        ILUtil::ChangeLanguage(ILLanguage::English);
        GameFixture::TearDown();
    }
};
} // namespace

TEST_F(TipTest, ToastShowsForOnePointFiveSeconds) {
    TipUtil::ShowTip("first");
    TipView* view = TipUtil::View();
    ASSERT_NE(view, nullptr);
    Frames(1); // the view's start step shows the text
    EXPECT_TRUE(view->IsActive());
    EXPECT_EQ(view->CurrentText(), "first");
    EXPECT_TRUE(view->gameObject()->activeInHierarchy());
    // With the frame before, 14 frames or 1.4 s have passed, just under the limit. The next three
    // reach 1.7 s, which leaves a margin for rounding of the step.
    Frames(13);
    EXPECT_TRUE(view->IsActive());
    Frames(3);
    EXPECT_FALSE(view->IsActive());
    EXPECT_FALSE(view->gameObject()->activeSelf()) << "kept hidden";
    // A view that has already started shows its text at once, so no frame is needed here, unlike
    // for the first toast.
    TipUtil::ShowTip("again");
    EXPECT_EQ(TipUtil::View(), view) << "the hidden view is reused";
    EXPECT_TRUE(view->IsActive());
    EXPECT_EQ(view->CurrentText(), "again");
}

// The second toast comes 1.1 s in and must restart the time: 2.1 s after the start it is still up,
// and it closes only once its own 1.5 s are over.
TEST_F(TipTest, SecondToastWithinTheWindowKeepsItsFullTime) {
    TipUtil::ShowTip("first");
    Frames(1);
    Frames(10); // 1 s later
    TipUtil::ShowTip("second");
    TipView* view = TipUtil::View();
    EXPECT_EQ(view->CurrentText(), "second");
    Frames(10); // 2 s after the first: its close would have hidden the second text already
    EXPECT_TRUE(view->IsActive());
    Frames(6); // 1.6 s after the second
    EXPECT_FALSE(view->IsActive());
}

// Renders the toast in Arabic and in Hindi on a headless screen and saves the pictures in the test's
// temporary folder.
TEST_F(TipTest, ArabicAndHindiToastsAreShaped) {
    // The window size is set to the same 540 by 960 as the headless screen below.
    engine::AppConfig::Set("window.width", 540);
    engine::AppConfig::Set("window.height", 960);
    engine::Graphics::Options o;
    o.headless = true;
    o.width = 540;
    o.height = 960;
    ASSERT_TRUE(engine::Graphics::Init(o));
    struct Case {
        ILLanguage language;
        const char* file;
    } cases[] = {{ILLanguage::Arabic, "toast_ar.png"}, {ILLanguage::Hindi, "toast_hi.png"}};
    for (auto& c : cases) {
        ILUtil::ChangeLanguage(c.language);
        const std::string text = ILUtil::Translate("tip/download_fail");
        TipUtil::ShowTip(text);
        // The text is laid out and drawn during a frame, so layout and pixels can be read only
        // after it.
        Frames(1);
        engine::Text* label = TipUtil::View()->txt_tip.Get();
        ASSERT_NE(label, nullptr);
        const auto& layout = label->layout();
        // Shaped: Arabic letters take their joining forms and Devanagari forms conjuncts and reorders
        // vowel signs, so the glyphs differ from the letters set apart, in either order.
        std::vector<uint32_t> apart;
        for (uint32_t cp : engine::TextGenerator::DecodeUtf8(text)) {
            if (cp == ' ') continue;
            std::string one;
            // Encodes one code point as UTF-8 by hand, up to 0xFFFF: Arabic U+0628 gives the two
            // bytes D8 A8, Devanagari U+0915 the three bytes E0 A4 95. ASCII first takes the
            // two-byte branch and is then overwritten with its single byte.
            if (cp < 0x800) {
                one = {char(0xC0 | (cp >> 6)), char(0x80 | (cp & 0x3F))};
            } else {
                one = {char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)), char(0x80 | (cp & 0x3F))};
            }
            if (cp < 0x80) one = std::string(1, char(cp));
            engine::TextGenerationSettings alone;
            alone.fontSize = 40;
            auto g = engine::TextGenerator::Generate(one, alone).glyphs;
            apart.insert(apart.end(), g.begin(), g.end());
        }
        // Right-to-left text may be stored in visual order, so a plain reversal must not pass for
        // shaping either.
        std::vector<uint32_t> reversed(apart.rbegin(), apart.rend());
        EXPECT_FALSE(layout.glyphs.empty());
        EXPECT_NE(layout.glyphs, apart) << c.file;
        EXPECT_NE(layout.glyphs, reversed) << c.file;
        EXPECT_TRUE(layout.fits) << c.file;
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(engine::Graphics::ReadPixels(px, w, h));
        int cream = 0;
        // Each pixel takes four bytes; only the first three are tested, against a light, slightly
        // warm colour.
        for (size_t i = 0; i + 3 < px.size(); i += 4)
            if (px[i] > 230 && px[i + 1] > 220 && px[i + 2] > 200) ++cream;
        EXPECT_GT(cream, 200) << "the text is drawn: " << c.file;
        EXPECT_TRUE(engine::Graphics::SaveScreenshot(dataDir + "/" + c.file));
    }
    // Pooled textures are released while Graphics is still running.
    engine::RenderTexture::ClearPool();
    engine::Graphics::Shutdown();
}
