// The map layers under the treasures merge into the background only where that changes no pixel of
// the frame: the frames before and after preparing are the same, through a pan and a zoom, whether the
// layers merged or were left alone because one was tinted, moved, of another size, or had a treasure
// between them.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/level/InteractionItem.h"
#include "game/level/LevelMapLayers.h"

namespace {

// The same seed gives the same pixels, so a picture can be built again without changing the frame.
// Red is noise, while green and blue rise with x and y, so a shift by a single pixel shows in the
// comparison.
std::shared_ptr<engine::Texture> Picture(int w, int h, unsigned seed, bool opaque) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = px.data() + (static_cast<size_t>(y) * w + x) * 4;
            p[0] = static_cast<uint8_t>(rng()), p[1] = static_cast<uint8_t>(x * 3), p[2] = static_cast<uint8_t>(y * 5);
            // Blocks of 7 by 5 pixels share a pattern: one in three gets random alpha and the
            // others are fully clear. At (0,0) the sum is 0 and alpha is random; at (7,0) it is 1
            // and alpha is 0. The mix covers clear, partial and nearly solid pixels when layers
            // are blended.
            p[3] = opaque ? 255 : ((x / 7 + y / 5) % 3 == 0 ? static_cast<uint8_t>(rng()) : 0);
        }
    return engine::Texture::FromPixels(w, h, px.data(), "layer" + std::to_string(seed));
}

// Renders a small headless frame of 160 by 120 pixels and reads it back. Open and Close are
// separate from SetUp and TearDown so that one test can start over with an empty engine for each
// of its cases.
class LevelMapLayersTest : public ::testing::Test {
public:
    static constexpr int kScreenLayer = 5; // drawn by a screen camera of its own, not the map's
    void SetUp() override { Open(); }
    void TearDown() override { Close(); }
    void Open() {
        engine::Engine::Instance().Reset();
        engine::EngineOptions o;
        o.headless = true;
        engine::Engine::Instance().Init(o);
        scene = engine::SceneManager::CreateScene("Level");
        // New objects go into the active scene, so this must come before the camera and the layers
        // are created.
        engine::SceneManager::SetActiveScene(scene);
        engine::Graphics::Options g;
        g.width = 160;
        g.height = 120;
        ASSERT_TRUE(engine::Graphics::Init(g));
        camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        camera->orthographicSize = 0.37f; // about 162 pixels a unit: the map is scaled by a fraction
        camera->transform()->SetPosition({0, 0, -10});
        camera->cullingMask = ~(1 << kScreenLayer);
    }
    // Takes things down in reverse: objects first, then the pooled render textures, and the
    // graphics last, while nothing needs them any more.
    void Close() {
        engine::Engine::Instance().Reset();
        engine::RenderTexture::ClearPool();
        engine::Graphics::Shutdown();
    }
    // A treasure is an ordinary sprite with an InteractionItem on it; that component is what sets
    // it apart from a map layer.
    engine::SpriteRenderer* Layer(const char* name, std::shared_ptr<engine::Texture> t, int order,
                                  bool treasure = false) {
        auto* go = engine::GameObject::Create(name);
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        r->sprite = engine::Sprite::Create(std::move(t), name);
        r->sortingOrder = order;
        if (treasure) go->AddComponent<Map::InteractionItem>();
        return r;
    }
    // Frames at rest, panned by a fraction of a pixel and more, and zoomed.
    std::vector<std::vector<uint8_t>> Frames() {
        std::vector<std::vector<uint8_t>> out;
        // At size 0.37 the second position moves the map by about half a pixel (0.003 x 162) and
        // the third by about eight. The second comes again at the end, so returning to an earlier
        // view is covered too.
        const engine::Vec3 at[] = {{0, 0, -10}, {0.003f, 0.002f, -10}, {0.05f, -0.04f, -10}, {0.003f, 0.002f, -10}};
        // Two sizes by four positions make eight frames. Size and position are set anew for every
        // frame, so a second call repeats the first exactly.
        for (float size : {0.37f, 0.29f})
            for (const engine::Vec3& p : at) {
                camera->orthographicSize = size;
                camera->transform()->SetPosition(p);
                engine::Engine::Instance().RunFrame();
                std::vector<uint8_t> px;
                int w = 0, h = 0;
                EXPECT_TRUE(engine::Graphics::ReadPixels(px, w, h));
                out.push_back(std::move(px));
            }
        return out;
    }
    // A sprite of another scene on the screen's object layer, ordered before everything, drawn over the
    // map by a camera of its own (as the game's interface canvases are).
    void ScreenSprite() {
        auto* ui = engine::GameObject::Create("ScreenCamera")->AddComponent<engine::Camera>();
        ui->cullingMask = 1 << kScreenLayer;
        // Clears nothing, so the map drawn before it stays in the frame beneath the badge.
        ui->clearFlags = engine::CameraClearFlags::Nothing;
        ui->depth = 1;
        ui->orthographicSize = 0.37f;
        ui->transform()->SetPosition({0, 0, -10});
        // The badge must belong to a scene other than the one given to Prepare. The level scene is
        // made active again afterwards, so that later objects land in it.
        engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("Interface"));
        Layer("badge", Picture(12, 10, 9, false), -5)->gameObject()->layer = kScreenLayer;
        engine::SceneManager::SetActiveScene(scene);
    }
    engine::Scene* scene = nullptr;
    engine::Camera* camera = nullptr;
};

// Compares all frames byte for byte before and after Prepare. The order numbers matter: background
// 0, midgrounds 10 and 12, treasure 20, foreground 30, with the disturbing sprites put at 5,
// between the background and the first midground.
TEST_F(LevelMapLayersTest, LayersUnderTheTreasuresMergeOnlyWhereNoPixelChanges) {
    struct Case {
        const char* name;
        // How many layers Prepare folds into the background. Spoiling the first midground gives 0
        // and not 1, because the second cannot go into the background past a layer that still has
        // to be drawn between them.
        int merged;
        std::function<void(LevelMapLayersTest&, engine::SpriteRenderer* mid)> change;
    } cases[] = {
        {"plain layers", 2, nullptr},
        {"a tinted layer", 0, [](LevelMapLayersTest&, engine::SpriteRenderer* mid) { mid->color = {1, 0.5f, 1, 1}; }},
        {"a moved layer", 0,
         [](LevelMapLayersTest&, engine::SpriteRenderer* mid) { mid->transform()->SetPosition({0.01f, 0, 0}); }},
        {"a treasure between", 0,
         [](LevelMapLayersTest& t, engine::SpriteRenderer*) { t.Layer("cup", Picture(9, 9, 8, false), 5, true); }},
        {"a layer of another size", 0,
         [](LevelMapLayersTest&, engine::SpriteRenderer* mid) { mid->sprite = engine::Sprite::Create(Picture(70, 50, 6, false)); }},
        {"a sprite another camera draws first", 2, [](LevelMapLayersTest& t, engine::SpriteRenderer*) { t.ScreenSprite(); }},
        {"a sprite the map camera draws between", 0,
         [](LevelMapLayersTest& t, engine::SpriteRenderer*) { t.Layer("shadow", Picture(30, 20, 7, false), 5); }},
    };
    for (const Case& c : cases) {
        // Every case starts from an empty engine, as merging changes the background and switches
        // renderers off.
        Close();
        Open();
        engine::SpriteRenderer* bg = Layer("background", Picture(72, 52, 1, true), 0);
        engine::SpriteRenderer* mid = Layer("midground", Picture(72, 52, 2, false), 10);
        engine::SpriteRenderer* mid2 = Layer("midground2", Picture(72, 52, 3, false), 12);
        Layer("key", Picture(11, 8, 4, false), 20, true);
        engine::SpriteRenderer* fg = Layer("foreground", Picture(72, 52, 5, false), 30);
        // Applied before the first frames are taken, so the comparison is between two renderings
        // of the same altered level.
        if (c.change) c.change(*this, mid);
        auto before = Frames();
        EXPECT_EQ(LevelMapLayers::Prepare(scene), c.merged) << c.name;
        EXPECT_EQ(before, Frames()) << c.name;
        // Holds for the cases without a merge too: an opaque background is marked to keep its
        // scaled form whether or not anything was folded into it.
        EXPECT_TRUE(bg->sprite->texture()->keepsScaled()) << c.name;
        // A merged layer lives on in the background's pixels, so its renderer must be off or it
        // would be blended a second time.
        EXPECT_EQ(mid->enabled(), c.merged == 0) << c.name;
        EXPECT_EQ(mid2->enabled(), c.merged == 0) << c.name;
        EXPECT_TRUE(fg->enabled()) << c.name << ": the foreground is above the treasures";
    }
}

// Without an opaque base nothing is merged and the texture is not marked. A null scene is accepted
// and gives 0.
TEST_F(LevelMapLayersTest, ABackgroundThatIsNotOpaqueIsLeftAlone) {
    engine::SpriteRenderer* bg = Layer("background", Picture(72, 52, 1, false), 0);
    engine::SpriteRenderer* mid = Layer("midground", Picture(72, 52, 2, false), 10);
    EXPECT_EQ(LevelMapLayers::Prepare(scene), 0);
    EXPECT_TRUE(mid->enabled());
    EXPECT_FALSE(bg->sprite->texture()->keepsScaled());
    EXPECT_EQ(LevelMapLayers::Prepare(nullptr), 0);
}

} // namespace
