// Every label a screen shows on a button, and the splash's percentage on its picture, reads at 4.5:1
// or better against what is drawn behind it. A label's face is the nearest picture at or above it (a
// sprite, or a plain colour that is not transparent; a transparent link shows the panel under it). The
// face's rasterised art is read back and every pixel under the middle of the label is measured against
// the label's colour; the worst pixel counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/support/ScreensFixture.h"
#include "game/screens/support/TemplateWalk.h"
#include "support/ScreenPictures.h"

using namespace engine;
using templatewalk::Shown;
using templatewalk::WorldRect;

namespace {

constexpr double MinContrast = 4.5;

double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(double r, double g, double b) {
    return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}
double Contrast(double la, double lb) {
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Face {
    const Image* image;
    Rect rect;
};

class LabelContrastTest : public ScreensFixture {
protected:
    static bool Draws(const Image* i) { return i->enabled() && (i->sprite() || i->color().a >= 0.5f); }
    // The nearest drawn picture at or above `go`.
    static const Image* FaceOf(const GameObject* go) {
        for (const Transform* t = go->transform(); t; t = t->parent())
            if (auto* i = t->gameObject()->GetComponent<Image>(); i && Draws(i)) return i;
        return nullptr;
    }
    GameObject* Build(const std::string& address) {
        RectTransform* holder = MakeRect("holder", canvas, {1080, 1920});
        holder->gameObject()->SetActive(false);
        return TemplateLoader::Instantiate(address, holder);
    }

    // The sprite's picture, decoded from its asset (rows from the top).
    static pictures::Picture ReadArt(const Sprite& sprite) {
        pictures::Picture p;
        std::vector<uint8_t> bytes;
        if (!AssetDatabase::LoadBytes(sprite.texture()->name(), bytes)) {
            ADD_FAILURE() << "cannot read " << sprite.texture()->name();
            return p;
        }
        SDL_Surface* raw = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        SDL_Surface* rgba = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (raw) SDL_FreeSurface(raw);
        if (!rgba) {
            ADD_FAILURE() << "cannot decode " << sprite.texture()->name();
            return p;
        }
        p.width = rgba->w;
        p.height = rgba->h;
        p.rgba.resize(static_cast<size_t>(p.width) * p.height * 4);
        for (int y = 0; y < p.height; ++y)
            std::memcpy(p.rgba.data() + static_cast<size_t>(y) * p.width * 4,
                        static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                        static_cast<size_t>(p.width) * 4);
        SDL_FreeSurface(rgba);
        return p;
    }
    // Where `d` along a face `size` long falls in art `pixels` long: the borders keep their size when
    // the art is sliced, the middle stretches.
    static float Slice(float d, float size, float lo, float hi, int pixels) {
        if (lo + hi <= 0) return d / size * static_cast<float>(pixels);
        if (d < lo) return d;
        if (d > size - hi) return static_cast<float>(pixels) - (size - d);
        return lo + (d - lo) / (size - lo - hi) * (static_cast<float>(pixels) - lo - hi);
    }
    // The worst ratio between `label` and the pixels of `face` under the middle of the label.
    static double WorstRatio(const Text* label, const Image* face) {
        const Color lc = label->color();
        const double ll = Luminance(lc.r, lc.g, lc.b);
        const Color tint = face->color();
        if (!face->sprite()) return Contrast(ll, Luminance(tint.r, tint.g, tint.b));
        const pictures::Picture art = ReadArt(*face->sprite());
        if (art.width == 0) return 0;
        const Rect fr = WorldRect(face->rectTransform());
        const Rect lr = WorldRect(label->rectTransform());
        // The middle 60% of the label, inside the face.
        const float x0 = std::max(fr.xMin(), lr.x + lr.width * 0.2f),
                    x1 = std::min(fr.xMax(), lr.xMax() - lr.width * 0.2f);
        const float y0 = std::max(fr.yMin(), lr.y + lr.height * 0.2f),
                    y1 = std::min(fr.yMax(), lr.yMax() - lr.height * 0.2f);
        const Vec4 border = face->type() == Image::Type::Sliced ? face->sprite()->border() : Vec4{};
        double worst = 1e9;
        for (int sy = 0; sy <= 8; ++sy)
            for (int sx = 0; sx <= 8; ++sx) {
                const float u =
                    Slice(x0 + (x1 - x0) * sx / 8.f - fr.x, fr.width, border.x, border.z, art.width);
                const float v =
                    Slice(y0 + (y1 - y0) * sy / 8.f - fr.y, fr.height, border.y, border.w, art.height);
                const int px = std::clamp(static_cast<int>(u), 0, art.width - 1);
                const int py = std::clamp(static_cast<int>(art.height - v), 0, art.height - 1);
                auto p = art.At(px, py);
                worst = std::min(worst, Contrast(ll, Luminance(p[0] / 255.0 * tint.r, p[1] / 255.0 * tint.g,
                                                               p[2] / 255.0 * tint.b)));
            }
        return worst;
    }
};

TEST_F(LabelContrastTest, EveryButtonLabelReadsAgainstItsFace) {
    const std::filesystem::path dirs[] = {
        std::filesystem::path(VT_SOURCE_DIR) / "content/VantorelleGame/Bundles/Prefab/Views",
        std::filesystem::path(VT_SOURCE_DIR) / "content/VantorelleGame/Bundles/Prefab/ViewWidgets"};
    std::vector<std::string> addresses;
    for (const auto& dir : dirs)
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
            if (e.path().extension() == ".prefab")
                addresses.push_back(
                    "Assets/" +
                    std::filesystem::relative(e.path(), std::filesystem::path(VT_SOURCE_DIR) / "content")
                        .string());
    std::sort(addresses.begin(), addresses.end());

    int measured = 0;
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        GameObject* root = Build(address);
        ASSERT_NE(root, nullptr);
        for (Button* b : root->GetComponentsInChildren<Button>(true)) {
            if (!Shown(b->gameObject(), root)) continue;
            for (Text* t : b->gameObject()->GetComponentsInChildren<Text>(true)) {
                if (!Shown(t->gameObject(), root) || !t->enabled()) continue;
                const Image* face = FaceOf(t->gameObject());
                ASSERT_NE(face, nullptr) << t->gameObject()->Path() << " has nothing behind it";
                const double ratio = WorstRatio(t, face);
                ++measured;
                EXPECT_GE(ratio, MinContrast) << t->gameObject()->Path() << " on " << face->gameObject()->name
                                              << " reads at " << ratio << ":1";
            }
        }
    }
    EXPECT_GT(measured, 20) << "the walk found the button labels";
}

// Labels drawn over a picture that is not their parent: the label, and the picture behind it.
TEST_F(LabelContrastTest, LabelsOverArtReadAgainstTheArt) {
    struct Case {
        const char* address;
        const char* label;
        const char* face;
    };
    const Case cases[] = {
        {"Assets/VantorelleGame/Bundles/Root/Root.prefab", "txt_progress", "img_bg"}, // the splash percentage
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameObject* root = Build(c.address);
        ASSERT_NE(root, nullptr);
        const Text* label = nullptr;
        const Image* face = nullptr;
        for (Text* t : root->GetComponentsInChildren<Text>(true))
            if (t->gameObject()->name == c.label) label = t;
        for (Image* i : root->GetComponentsInChildren<Image>(true))
            if (i->gameObject()->name == c.face) face = i;
        ASSERT_TRUE(label && face);
        EXPECT_GE(WorstRatio(label, face), MinContrast);
    }
}

// The measure itself, on plain colours: cream on deep teal reads, cream on leaf does not.
TEST_F(LabelContrastTest, TheRatioComparesRelativeLuminances) {
    struct Case {
        unsigned text, face;
        double ratio;
    };
    const Case cases[] = {{0xffffff, 0x000000, 21.0},
                          {0xfff4df, 0x1f5f63, 6.70},
                          {0xfff4df, 0x7bb661, 2.21},
                          {0x777777, 0xffffff, 4.48}};
    for (const Case& c : cases) {
        auto l = [](unsigned rgb) {
            return Luminance((rgb >> 16 & 0xff) / 255.0, (rgb >> 8 & 0xff) / 255.0, (rgb & 0xff) / 255.0);
        };
        EXPECT_NEAR(Contrast(l(c.text), l(c.face)), c.ratio, 0.02) << std::hex << c.text << " on " << c.face;
    }
}

} // namespace
