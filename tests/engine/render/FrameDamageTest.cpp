// Drawing only what changed: after every kind of change a frame drawn over the last one must hold
// exactly the pixels of a whole-screen redraw of the same scene, and a frame where nothing changed
// draws nothing again.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// A screen overlay filling a box given in screen pixels (y down).
class OverlayFill : public Renderer {
    VT_COMPONENT(OverlayFill)
public:
    Rect box;
    Color color = Color::White();
    bool IsScreenOverlay() const override { return true; }
    void Draw(const RenderContext&) override { Graphics::FillRect(box, color); }
};

// A screen overlay drawing its quads (screen pixels, y down) as one mesh of one picture, like a
// canvas batch or a particle system; a quad with an angle is two triangles rather than a copy.
class OverlayMesh : public Renderer {
    VT_COMPONENT(OverlayMesh)
public:
    struct Quad {
        Rect box;
        Color color = Color::White();
        float angle = 0; // radians about the centre
    };
    std::vector<Quad> quads;
    std::shared_ptr<Texture> picture;
    bool IsScreenOverlay() const override { return true; }
    void Draw(const RenderContext&) override {
        std::vector<Vertex> v;
        std::vector<int> idx;
        for (const Quad& q : quads) {
            const Vec2 c{q.box.x + q.box.width / 2, q.box.y + q.box.height / 2};
            const Vec2 half[4] = {{-q.box.width / 2, -q.box.height / 2},
                                  {q.box.width / 2, -q.box.height / 2},
                                  {q.box.width / 2, q.box.height / 2},
                                  {-q.box.width / 2, q.box.height / 2}};
            const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            const int base = static_cast<int>(v.size());
            for (int i = 0; i < 4; ++i) {
                float cs = std::cos(q.angle), sn = std::sin(q.angle);
                Vec2 p{c.x + half[i].x * cs - half[i].y * sn, c.y + half[i].x * sn + half[i].y * cs};
                v.push_back({p, q.color, uv[i]});
            }
            for (int i : {0, 1, 2, 0, 2, 3})
                idx.push_back(base + i);
        }
        Graphics::DrawGeometry(picture.get(), v.data(), static_cast<int>(v.size()), idx.data(),
                               static_cast<int>(idx.size()));
    }
};

// Expected redraw after a step.
enum class Redraw { Nothing, Part, Whole, Any };

class FrameDamageTest : public vt_test::RenderFixture {
protected:
    // 200x100 screen, 10 pixels per unit.
    Camera* MakeCamera(const char* name) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition({0, 0, -10});
        auto* c = go->AddComponent<Camera>();
        c->orthographicSize = 5;
        c->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
        return c;
    }
    // A 16x16 picture with see-through and opaque texels, so blending order shows in the pixels.
    static std::shared_ptr<Texture> Pattern(uint8_t seed) {
        std::vector<uint8_t> px(16 * 16 * 4);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                uint8_t* p = &px[static_cast<size_t>(y * 16 + x) * 4];
                p[0] = static_cast<uint8_t>(x * 16 + seed);
                p[1] = static_cast<uint8_t>(y * 16);
                p[2] = static_cast<uint8_t>(seed * 3);
                p[3] = static_cast<uint8_t>((x + y) % 3 == 0 ? 255 : 60 + x * 8);
            }
        return Texture::FromPixels(16, 16, px.data(), "pattern");
    }
    SpriteRenderer* MakeSprite(const char* name, Vec3 pos, std::shared_ptr<Texture> tex, float ppu = 8.f) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite =
            Sprite::Create(tex, {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())},
                           {0.5f, 0.5f}, ppu, {}, name);
        return sr;
    }

    static std::vector<uint8_t> Screen() {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(Graphics::ReadPixels(px, w, h));
        return px;
    }

    // Draws a frame over the last one, then the same scene again redrawn whole, every call whole, and
    // compares them.
    Graphics::FrameDamage Frame(const std::string& step) {
        RenderSystem::RenderFrame();
        Graphics::FrameDamage damage = Graphics::LastFrameDamage();
        std::vector<uint8_t> drawn = Screen();
        Graphics::SetFullRedraw(true);
        RenderSystem::RenderFrame();
        Graphics::SetFullRedraw(false);
        EXPECT_TRUE(Graphics::LastFrameDamage().full);
        std::vector<uint8_t> whole = Screen();
        EXPECT_EQ(drawn.size(), whole.size());
        size_t differ = 0, first = 0;
        for (size_t i = 0; i < std::min(drawn.size(), whole.size()); ++i)
            if (drawn[i] != whole[i] && differ++ == 0) first = i / 4;
        EXPECT_EQ(differ, 0u) << step << ": first differing pixel (" << first % 200 << ", " << first / 200
                              << ")";
        return damage;
    }
};

} // namespace

TEST_F(FrameDamageTest, EveryChangeRedrawsTheSamePictureAsAWholeFrame) {
    Camera* cam = MakeCamera("Cam");
    auto a = Pattern(10), b = Pattern(90);
    SpriteRenderer* back =
        MakeSprite("back", {0, 0, 0}, a, 0.6f); // a map wider than the view, under the rest
    back->sortingOrder = -1;
    SpriteRenderer* s1 = MakeSprite("s1", {-2, 1, 0}, a);
    SpriteRenderer* s2 = MakeSprite("s2", {-1.5f, 0.5f, 0}, b);
    SpriteRenderer* s3 = MakeSprite("s3", {5, -2, 0}, b);
    auto* overlay = GameObject::Create("overlay")->AddComponent<OverlayFill>();
    overlay->box = {150, 10, 30, 12};
    overlay->color = {1, 1, 1, 0.5f};

    SpriteRenderer* late = nullptr;
    struct Step {
        const char* name;
        std::function<void()> change;
        Redraw redraw;
    };
    const Step steps[] = {
        {"first frame", [] {}, Redraw::Whole},
        {"nothing changed", [] {}, Redraw::Nothing},
        {"move",
         [&] {
             s1->transform()->SetPosition({-2.3f, 1.2f, 0});
         },
         Redraw::Part},
        {"move by a fraction of a pixel",
         [&] {
             s1->transform()->SetPosition({-2.33f, 1.21f, 0});
         },
         Redraw::Part},
        {"tint",
         [&] {
             s2->color = {1, 0.5f, 0.5f, 1};
         },
         Redraw::Part},
        {"alpha", [&] { s2->color.a = 0.4f; }, Redraw::Part},
        {"sorting order puts the lower one on top", [&] { s1->sortingOrder = 5; }, Redraw::Part},
        {"other picture",
         [&] {
             s2->sprite = Sprite::Create(a, {0, 0, 16, 16}, {0.5f, 0.5f}, 8.f);
         },
         Redraw::Part},
        {"flip", [&] { s2->flipX = true; }, Redraw::Part},
        {"rotate", [&] { s1->transform()->SetRotationZ(30); }, Redraw::Part},
        {"scale",
         [&] {
             s3->transform()->SetLocalScale({1.5f, 0.7f, 1});
         },
         Redraw::Part},
        {"disable", [&] { s2->SetEnabled(false); }, Redraw::Part},
        {"enable", [&] { s2->SetEnabled(true); }, Redraw::Part},
        {"deactivate the object", [&] { s3->gameObject()->SetActive(false); }, Redraw::Part},
        {"new renderer",
         [&] {
             late = MakeSprite("late", {1, -1, 0}, b);
         },
         Redraw::Part},
        {"destroyed renderer", [&] { Object::DestroyImmediate(late->gameObject()); }, Redraw::Part},
        {"off screen",
         [&] {
             s3->gameObject()->SetActive(true), s3->transform()->SetPosition({9.6f, -4.8f, 0});
         },
         Redraw::Part},
        {"overlay moves", [&] { overlay->box.x = 120; }, Redraw::Part},
        {"overlay colour",
         [&] {
             overlay->color = {0, 1, 0, 0.7f};
         },
         Redraw::Part},
        {"background colour",
         [&] {
             cam->backgroundColor = {0.5f, 0, 0, 1};
         },
         Redraw::Whole},
        {"pan",
         [&] {
             cam->transform()->SetPosition({0.4f, 0.2f, -10});
         },
         Redraw::Whole},
        {"zoom", [&] { cam->orthographicSize = 4.f; }, Redraw::Whole},
        {"viewport",
         [&] {
             cam->rect = {0.1f, 0.1f, 0.8f, 0.8f};
         },
         Redraw::Whole},
        {"map moves under a still camera",
         [&] {
             back->transform()->SetPosition({0.05f, 0, 0});
         },
         Redraw::Whole},
        {"drawn on between frames",
         [] {
             Graphics::FillRect({0, 0, 50, 50}, Color{1, 0, 1, 1});
         },
         Redraw::Whole},
        {"nothing changed again", [] {}, Redraw::Nothing},
    };
    for (const Step& step : steps) {
        step.change();
        Graphics::FrameDamage d = Frame(step.name);
        EXPECT_TRUE(d.composed) << step.name;
        switch (step.redraw) {
        case Redraw::Nothing:
            EXPECT_EQ(d.pixels, 0) << step.name;
            break;
        case Redraw::Part:
            EXPECT_FALSE(d.full) << step.name;
            EXPECT_GT(d.pixels, 0) << step.name;
            EXPECT_LT(d.pixels, 200 * 100 / 2) << step.name;
            break;
        case Redraw::Whole:
            EXPECT_TRUE(d.full) << step.name;
            break;
        case Redraw::Any:
            break;
        }
    }
}

// Inside one mesh only the quads that changed are redrawn, also where a changed quad turns the copies
// after it into a different split of triangles.
TEST_F(FrameDamageTest, AMeshIsRedrawnOnlyWhereItsQuadsChanged) {
    MakeCamera("Cam");
    MakeSprite("back", {0, 0, 0}, Pattern(20), 0.6f);
    auto* mesh = GameObject::Create("mesh")->AddComponent<OverlayMesh>();
    mesh->picture = Pattern(60);
    for (int i = 0; i < 8; ++i)
        mesh->quads.push_back({{10.f + 22.f * i, 20.f + 3.f * i, 16, 16}, {1, 1, 1, 0.8f}});
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"first", [] {}},
        {"one quad moves", [&] { mesh->quads[2].box.y += 30; }},
        {"one quad turns", [&] { mesh->quads[1].angle = 0.4f; }},
        {"one quad's colour",
         [&] {
             mesh->quads[5].color = {1, 0, 0, 1};
         }},
        {"a quad inserted",
         [&] {
             mesh->quads.insert(mesh->quads.begin() + 3, {{60, 70, 20, 20}});
         }},
        {"a quad dropped", [&] { mesh->quads.erase(mesh->quads.begin() + 6); }},
        {"the turned quad straightens", [&] { mesh->quads[1].angle = 0; }},
    };
    for (const Step& step : steps) {
        step.change();
        Graphics::FrameDamage d = Frame(step.name);
        if (&step == &steps[0]) continue;
        EXPECT_FALSE(d.full) << step.name;
        EXPECT_GT(d.pixels, 0) << step.name;
        EXPECT_LE(d.pixels, 2 * 60 * 60) << step.name << ": more than the quads around the change";
    }
}

TEST_F(FrameDamageTest, APictureACameraDrawsIntoIsRedrawnWhereTheScreenShowsIt) {
    Camera* cam = MakeCamera("Cam");
    Camera* capture = MakeCamera("Capture");
    capture->cullingMask = 1 << 3;
    capture->targetTexture = Texture::CreateRenderTarget(40, 20, "capture");
    cam->cullingMask = ~(1 << 3);
    SpriteRenderer* subject = MakeSprite("subject", {0, 0, 0}, Pattern(3));
    subject->gameObject()->layer = 3;
    auto* shown = GameObject::Create("shown")->AddComponent<SpriteRenderer>();
    shown->transform()->SetPosition({6, 3, 0});
    shown->sprite = Sprite::Create(capture->targetTexture, {0, 0, 40, 20}, {0.5f, 0.5f}, 10.f);
    MakeSprite("still", {-5, -2, 0}, Pattern(5));
    Frame("first");
    subject->color = {0, 1, 1, 1};
    Graphics::FrameDamage d = Frame("the captured sprite's colour");
    // Drawn into again every frame, the picture is redrawn where it is shown, and only there.
    EXPECT_FALSE(d.full);
    EXPECT_GT(d.pixels, 0);
    EXPECT_LE(d.pixels, (40 + 4) * (20 + 4));
    subject->transform()->SetPosition({0.5f, 0, 0});
    Frame("the captured sprite moves");
}

TEST_F(FrameDamageTest, ReadingTheScreenMidFrameKeepsTheFrameAndTheNextOneRight) {
    MakeCamera("Cam");
    auto tex = Pattern(40);
    SpriteRenderer* s = MakeSprite("s", {0, 0, 0}, tex);
    Frame("first");
    // A reader in the middle of a frame sees what was drawn so far; what follows is drawn at once.
    Graphics::BeginFrame(Color::Black());
    Graphics::FillRect({10, 10, 20, 20}, Color{1, 0, 0, 1});
    EXPECT_EQ(Screen()[(15 * 200 + 15) * 4], 255);
    Graphics::FillRect({40, 10, 20, 20}, Color{0, 1, 0, 1});
    EXPECT_EQ(Screen()[(15 * 200 + 45) * 4 + 1], 255);
    Graphics::Present();
    s->transform()->SetPosition({1, 0, 0});
    EXPECT_TRUE(Frame("after the read").full);
    s->transform()->SetPosition({1.5f, 0, 0});
    EXPECT_FALSE(Frame("and then").full);
}

TEST_F(FrameDamageTest, TheSwitchRedrawsTheWholeScreenEveryFrame) {
    MakeCamera("Cam");
    MakeSprite("s", {0, 0, 0}, Pattern(7));
    RenderSystem::RenderFrame();
    RenderSystem::RenderFrame();
    EXPECT_EQ(Graphics::LastFrameDamage().pixels, 0);
    Graphics::SetFullRedraw(true);
    RenderSystem::RenderFrame();
    EXPECT_TRUE(Graphics::LastFrameDamage().full);
    EXPECT_EQ(Graphics::LastFrameDamage().pixels, 200 * 100);
    Graphics::SetFullRedraw(false);
    AppConfig::Set("render.fullRedraw", true);
    EXPECT_TRUE(Graphics::OptionsFromConfig(true).fullRedraw);
}

namespace {

// A picture whose every texel is opaque, each a different colour, so a wrong texel shows.
std::shared_ptr<Texture> OpaqueMap() {
    std::vector<uint8_t> px(32 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = &px[static_cast<size_t>(y * 32 + x) * 4];
            p[0] = static_cast<uint8_t>(x * 8);
            p[1] = static_cast<uint8_t>(y * 16);
            p[2] = static_cast<uint8_t>((x * 5 + y * 11) & 0xff);
            p[3] = 255;
        }
    return Texture::FromPixels(32, 16, px.data(), "opaque map");
}

void Quad(const Texture* picture, Rect box, Color tint = Color::White(), BlendMode blend = BlendMode::Alpha,
          float angle = 0) {
    const Vec2 c{box.x + box.width / 2, box.y + box.height / 2};
    const Vec2 half[4] = {{-box.width / 2, -box.height / 2},
                          {box.width / 2, -box.height / 2},
                          {box.width / 2, box.height / 2},
                          {-box.width / 2, box.height / 2}};
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = {c.x + half[i].x * std::cos(angle) - half[i].y * std::sin(angle),
                      c.y + half[i].x * std::sin(angle) + half[i].y * std::cos(angle)};
    Graphics::DrawQuad(picture, corners, {0, 0, 1, 1}, tint, blend);
}

} // namespace

// Within what is redrawn, a call under a later opaque one is drawn only where it shows: the picture is
// the one drawing every call makes, on a whole frame and on a frame redrawn in part, and what counts as
// opaque (and so hides what lies under it) is only what replaces every pixel it covers.
TEST_F(FrameDamageTest, ACallUnderALaterOpaqueOneIsDrawnOnlyWhereItShows) {
    const auto map = OpaqueMap();
    const auto see = Pattern(70); // see-through and opaque texels
    struct Case {
        const char* name;
        std::function<void()> draw; // after the frame's clear
        int64_t hidden;             // pixels left undrawn on the whole frame
    };
    const Case cases[] = {
        {"the clear under an opaque map",
         [&] {
             Quad(map.get(), {0, 0, 200, 100});
         },
         200 * 100},
        {"the map tinted in colour at full alpha",
         [&] {
             Quad(map.get(), {0, 0, 200, 100}, {1, 0.4f, 0.7f, 1});
         },
         200 * 100},
        {"the map drawn without blending",
         [&] {
             Quad(map.get(), {0, 0, 200, 100}, Color::White(), BlendMode::None);
         },
         200 * 100},
        {"a see-through picture hides nothing",
         [&] {
             Quad(see.get(), {0, 0, 200, 100});
         },
         0},
        {"the map tinted below full alpha hides nothing",
         [&] {
             Quad(map.get(), {0, 0, 200, 100}, {1, 1, 1, 0.6f});
         },
         0},
        {"the map added hides nothing",
         [&] {
             Quad(map.get(), {0, 0, 200, 100}, Color::White(), BlendMode::Additive);
         },
         0},
        {"the map turned hides nothing",
         [&] {
             Quad(map.get(), {-20, -20, 240, 140}, Color::White(), BlendMode::Alpha, 0.05f);
         },
         0},
        {"a translucent fill hides nothing",
         [&] {
             Graphics::FillRect({0, 0, 200, 100}, {1, 0, 0, 0.99f});
         },
         0},
        {"an opaque fill over part of the screen",
         [&] {
             Graphics::FillRect({0, 0, 200, 50}, {1, 0, 0, 1});
             Graphics::FillRect({0, 0, 200, 100}, {0, 1, 0, 0.5f});
         },
         200 * 50},
        // The fill under the map shows on its left and above it; the clear shows around the map.
        {"the map over part of the screen and of a fill",
         [&] {
             Graphics::FillRect({10, 10, 60, 40}, {1, 0, 0, 0.5f});
             Quad(map.get(), {30, 20, 100, 50});
         },
         100 * 50 + 40 * 30},
        {"the map in the middle of a call, cut into four",
         [&] {
             Graphics::FillRect({20, 10, 160, 80}, {0, 0, 1, 0.5f});
             Quad(map.get(), {60, 30, 40, 20});
         },
         2 * 40 * 20},
        // Turned, the picture is two triangles, cut like any other call.
        {"a turned picture under the map at its right",
         [&] {
             Quad(see.get(), {20, 5, 160, 90}, Color::White(), BlendMode::Alpha, 0.3f);
             Quad(map.get(), {120, 0, 80, 100});
         },
         80 * 100 + 71 * 100},
        {"a turned picture around the map in its middle",
         [&] {
             Quad(see.get(), {20, 5, 160, 90}, Color::White(), BlendMode::Alpha, 0.3f);
             Quad(map.get(), {70, 35, 40, 20});
         },
         2 * 40 * 20},
        {"the map clipped to its own clip",
         [&] {
             Graphics::PushClipRect({50, 0, 60, 100});
             Quad(map.get(), {0, 0, 200, 100});
             Graphics::PopClipRect();
         },
         60 * 100},
        {"a call partly under two opaque ones",
         [&] {
             Quad(see.get(), {0, 0, 200, 100});
             Graphics::FillRect({0, 0, 120, 100}, {0.2f, 0.9f, 0.4f, 1});
             Quad(map.get(), {100, 40, 100, 60});
         },
         2 * (120 * 100 + 80 * 60) + 20 * 60}, // the clear and the picture under both, the fill under the map
        // A mesh's quads hide what was drawn before the mesh, not one another.
        {"one mesh of two overlapping opaque quads",
         [&] {
             const Vertex v[8] = {
                 {{20, 20}, Color::White(), {0, 0}},    {{60, 20}, Color::White(), {1, 0}},
                 {{60, 60}, Color::White(), {1, 1}},    {{20, 60}, Color::White(), {0, 1}},
                 {{40, 40}, Color::White(), {0, 0}},    {{90, 40}, Color::White(), {0.5f, 0}},
                 {{90, 80}, Color::White(), {0.5f, 1}}, {{40, 80}, Color::White(), {0, 1}}};
             const int idx[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
             Graphics::DrawGeometry(map.get(), v, 8, idx, 12);
         },
         40 * 40 + 50 * 40 - 20 * 20},
    };
    const Color clear{0.1f, 0.2f, 0.3f, 1};
    // A translucent spot on top that moves from frame to frame, so the second frame is redrawn in part.
    auto spot = [](int frame) { Graphics::FillRect({5.f + 20.f * frame, 45, 50, 10}, {1, 1, 0, 0.5f}); };
    auto composed = [&](const Case& c, int frame) {
        Graphics::BeginFrame(clear);
        c.draw();
        spot(frame);
        Graphics::EndFrame();
        return Screen();
    };
    auto direct = [&](const Case& c, int frame) {
        Graphics::Clear(clear); // outside a frame: each call drawn at once, whole
        c.draw();
        spot(frame);
        return Screen();
    };
    for (const Case& c : cases) {
        Graphics::FillRect({0, 0, 1, 1}, Color::Black()); // the next frame cannot build on the last
        const std::vector<uint8_t> whole = composed(c, 0);
        const Graphics::FrameDamage first = Graphics::LastFrameDamage();
        const std::vector<uint8_t> part = composed(c, 1);
        const Graphics::FrameDamage second = Graphics::LastFrameDamage();
        EXPECT_TRUE(first.full) << c.name;
        EXPECT_EQ(first.hidden, c.hidden) << c.name;
        EXPECT_FALSE(second.full) << c.name;
        EXPECT_LE(second.hidden, c.hidden) << c.name;
        EXPECT_EQ(part, direct(c, 1)) << c.name << ": redrawn in part";
        EXPECT_EQ(whole, direct(c, 0)) << c.name << ": whole frame";
    }
}

// A call cut around an opaque one is drawn in pieces whose rows start at the cover's edges, so a turned
// picture's texels must not depend on where a row's drawing starts. A picture with a texel per pixel,
// turned and moved a little each time, shows a shifted texel at once.
TEST_F(FrameDamageTest, ATurnedPictureBesideAnOpaqueOneKeepsItsTexels) {
    std::vector<uint8_t> px(200 * 100 * 4);
    for (int i = 0; i < 200 * 100; ++i) {
        px[static_cast<size_t>(i) * 4] = static_cast<uint8_t>(i);
        px[static_cast<size_t>(i) * 4 + 1] = static_cast<uint8_t>(i >> 8);
        px[static_cast<size_t>(i) * 4 + 2] = static_cast<uint8_t>(i * 7);
        px[static_cast<size_t>(i) * 4 + 3] = 200;
    }
    const auto fine = Texture::FromPixels(200, 100, px.data(), "fine");
    const auto map = OpaqueMap();
    for (int k = 0; k < 100; ++k) {
        auto draw = [&] {
            Quad(fine.get(), {-10.3f + k * 0.01f, -20.7f, 221.1f, 140.2f}, Color::White(), BlendMode::Alpha,
                 0.01f + k * 0.0271f);
            Quad(map.get(), {20.f + (k * 13) % 140, 10.f + (k * 7) % 70, 17, 9});
        };
        Graphics::FillRect({0, 0, 1, 1}, Color::Black()); // the next frame is drawn whole
        Graphics::BeginFrame(Color::Black());
        draw();
        Graphics::EndFrame();
        const std::vector<uint8_t> composed = Screen();
        Graphics::Clear(Color::Black());
        draw();
        ASSERT_EQ(composed, Screen()) << "turned by " << 0.01f + k * 0.0271f;
    }
}
