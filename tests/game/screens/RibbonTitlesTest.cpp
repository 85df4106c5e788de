// Every title on a ribbon reads on one line inside the ribbon's face in every language the game
// ships: it shrinks to fit rather than wrapping into the ribbon's highlight or over its ends, and no
// button is drawn over any part of the ribbon, folded ends included. Each view template is built
// dormant on a design-size canvas and its titles are laid out per language.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/TemplateLoader.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "game/data/ILUtil.h"
#include "game/screens/support/ScreensFixture.h"
#include "game/screens/support/TemplateWalk.h"
#include "game/screens/widgets/LocalizedText.h"

using namespace engine;
using templatewalk::WorldRect;

namespace {

// The ribbon picture's face, as drawn sliced: the flat band between its folded ends and below its
// top edge, in the ribbon's own units.
constexpr float FaceSide = 60, FaceTop = 14, FaceBottom = 30;

struct Title {
    std::string path;
    Text* text;
    RectTransform* ribbon;
};

bool IsRibbon(const GameObject* go) {
    const Image* image = go ? go->GetComponent<Image>() : nullptr;
    return image && image->sprite() && image->sprite()->name.find("title_ribbon") != std::string::npos;
}

class RibbonTitlesTest : public ScreensFixture {
protected:
    void TearDown() override {
        ILUtil::ChangeLanguage(ILLanguage::English);
        ScreensFixture::TearDown();
    }
    GameObject* Build(const std::string& address) {
        RectTransform* holder = MakeRect("holder", canvas, {1080, 1920});
        holder->gameObject()->SetActive(false);
        return TemplateLoader::Instantiate(address, holder);
    }
    // Built, then woken and laid out.
    GameObject* BuildAwake(const std::string& address) {
        GameObject* root = Build(address);
        if (!root) return nullptr;
        root->transform()->parent()->gameObject()->SetActive(true);
        Frames(2);
        return root;
    }
    // What a button draws: its own graphic and those of its children, less the transparent hit areas.
    static bool DrawnRect(Button* button, const GameObject* root, Rect* out) {
        bool any = false;
        for (Graphic* g : button->gameObject()->GetComponentsInChildren<Graphic>(true)) {
            if (!g->enabled() || g->color().a <= 0 || !templatewalk::Shown(g->gameObject(), root)) continue;
            const Rect r = WorldRect(g->rectTransform());
            *out = any ? templatewalk::Union(*out, r) : r;
            any = true;
        }
        return any;
    }
    // The localised labels next to a ribbon: on the ribbon itself, or beside it under one parent.
    static std::vector<Title> Titles(const GameObject* root) {
        std::vector<Title> out;
        for (LocalizedText* label : root->GetComponentsInChildren<LocalizedText>(true)) {
            GameObject* go = label->gameObject();
            Text* text = go->GetComponent<Text>();
            Transform* parent = go->transform()->parent();
            if (!text || !parent) continue;
            GameObject* ribbon = IsRibbon(parent->gameObject()) ? parent->gameObject() : nullptr;
            for (int i = 0; !ribbon && i < parent->childCount(); ++i) {
                GameObject* sibling = parent->GetChild(i)->gameObject();
                if (sibling != go && IsRibbon(sibling)) ribbon = sibling;
            }
            if (ribbon) out.push_back({go->Path(), text, dynamic_cast<RectTransform*>(ribbon->transform())});
        }
        return out;
    }
};

TEST_F(RibbonTitlesTest, EveryRibbonTitleFitsItsFaceOnOneLineInEveryLanguage) {
    const std::vector<std::string> addresses = templatewalk::TemplateAddresses({"Views", "Services"});
    int checked = 0;
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        GameObject* root = BuildAwake(address);
        ASSERT_NE(root, nullptr);
        for (const Title& t : Titles(root)) {
            ASSERT_NE(t.ribbon, nullptr);
            const Rect ribbon = WorldRect(t.ribbon);
            const Rect box = WorldRect(t.text->rectTransform());
            if (!ribbon.Contains(box.center())) continue; // a label beside the ribbon, not on it
            EXPECT_GE(box.xMin(), ribbon.xMin() + FaceSide - 0.5f) << t.path << " reaches the ribbon's end";
            EXPECT_LE(box.xMax(), ribbon.xMax() - FaceSide + 0.5f) << t.path << " reaches the ribbon's end";
            EXPECT_LE(box.yMax(), ribbon.yMax() - FaceTop + 0.5f) << t.path << " reaches the ribbon's top";
            EXPECT_GE(box.yMin(), ribbon.yMin() + FaceBottom - 0.5f) << t.path << " reaches below the face";
            for (ILLanguage language : {ILLanguage::English, ILLanguage::Spanish, ILLanguage::Arabic,
                                        ILLanguage::Hindi, ILLanguage::Chinese}) {
                ILUtil::ChangeLanguage(language);
                SCOPED_TRACE(t.text->text());
                ASSERT_FALSE(t.text->text().empty()) << t.path;
                const TextLayout& layout = t.text->layout();
                ++checked;
                EXPECT_EQ(layout.totalLineCount, 1) << t.path << " wraps";
                EXPECT_TRUE(layout.fits) << t.path << " runs out of its box";
            }
            ILUtil::ChangeLanguage(ILLanguage::English);
        }
    }
    EXPECT_GE(checked, 5 * 8) << "the walk found the ribbon titles";
}

// The Arabic rate title ends, on the left, with its question mark, after the game's name; the Hindi
// one is one line at a size that fits.
TEST_F(RibbonTitlesTest, TheRateTitleReadsRightInArabicAndFitsInHindi) {
    GameObject* root = BuildAwake("Assets/VantorelleGame/Bundles/Prefab/Views/RateView.prefab");
    ASSERT_NE(root, nullptr);
    Text* title =
        root->transform()->Find("root/cg_panel_rating/txt_title")->gameObject()->GetComponent<Text>();
    ASSERT_NE(title, nullptr);

    ILUtil::ChangeLanguage(ILLanguage::Arabic);
    ASSERT_EQ(title->text(), "\xd9\x87\xd9\x84 \xd8\xaa\xd8\xb3\xd8\xaa\xd9\x85\xd8\xaa\xd8\xb9 "
                             "\xd8\xa8\xd9\x80 Vantorelle\xd8\x9f");
    TextGenerationSettings alone = title->GenerationSettings({0, 0});
    alone.resizeTextForBestFit = false;
    alone.fontSize = title->layout().fontSizeUsed;
    const std::vector<uint32_t> mark = TextGenerator::Generate("\xd8\x9f", alone).glyphs;
    const std::vector<uint32_t> name = TextGenerator::Generate("Vantorelle", alone).glyphs;
    const std::vector<uint32_t>& line = title->layout().glyphs;
    ASSERT_EQ(mark.size(), 1u);
    ASSERT_GT(line.size(), 1 + name.size());
    EXPECT_EQ(line.front(), mark.front()) << "the question mark ends the sentence, at its left";
    EXPECT_TRUE(std::equal(name.begin(), name.end(), line.begin() + 1)) << "the name follows it";

    ILUtil::ChangeLanguage(ILLanguage::Hindi);
    EXPECT_EQ(title->layout().totalLineCount, 1);
    EXPECT_TRUE(title->layout().fits);
    EXPECT_LT(title->layout().fontSizeUsed, 64) << "the long title is shrunk, not wrapped";
}

// Each template in turn, so that a failure names the popup: no shown button of a ribbon's panel (a
// close button in the corner, a back button beside the title) draws over the ribbon's rectangle, its
// folded ends included, in any language.
class RibbonButtonsTest : public RibbonTitlesTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(RibbonButtonsTest, NoButtonIsDrawnOverAnyPartOfARibbon) {
    GameObject* root = BuildAwake(GetParam());
    ASSERT_NE(root, nullptr);
    for (ILLanguage language : {ILLanguage::English, ILLanguage::Spanish, ILLanguage::Arabic,
                                ILLanguage::Hindi, ILLanguage::Chinese}) {
        ILUtil::ChangeLanguage(language);
        Frames(1);
        SCOPED_TRACE(ILUtil::LanguageCode(language));
        for (Image* image : root->GetComponentsInChildren<Image>(true)) {
            if (!IsRibbon(image->gameObject()) || !templatewalk::Shown(image->gameObject(), root)) continue;
            const Rect ribbon = WorldRect(image->rectTransform());
            // The buttons of the ribbon's own panel (a view may hold several panels shown in turn).
            Transform* panel = image->transform()->parent();
            for (Button* button : panel->gameObject()->GetComponentsInChildren<Button>(true)) {
                Rect b;
                if (!templatewalk::Shown(button->gameObject(), root) || !DrawnRect(button, root, &b))
                    continue;
                const Rect inner{b.x + 0.5f, b.y + 0.5f, b.width - 1, b.height - 1};
                EXPECT_FALSE(inner.Overlaps(ribbon))
                    << button->gameObject()->Path() << " is drawn over the ribbon "
                    << image->gameObject()->Path() << ": x " << b.xMin() << ".." << b.xMax() << " against "
                    << ribbon.xMin() << ".." << ribbon.xMax();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTemplate, RibbonButtonsTest,
                         ::testing::ValuesIn(templatewalk::TemplateAddresses({"Views", "Services"})),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return std::filesystem::path(info.param).stem().string();
                         });

} // namespace
