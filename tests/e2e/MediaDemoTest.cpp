// The executable shows the media demo template (setting "demo.template", content/VantorelleGame/Demo/)
// headless for ten frames and saves the last one; the picture is checked at points that say what it
// shows and, downscaled to a quarter, against the committed reference tests/data/engine/media_demo.png.
// After a deliberate change to the demo, the UI art or the renderer, look at the new picture and
// refresh the reference with: VT_UPDATE_REFERENCE=1 ./test_e2e --gtest_filter='MediaDemo*'
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "support/ScreenPictures.h"

namespace fs = std::filesystem;

namespace {

constexpr int ShotWidth = 1080;
constexpr int ShotHeight = 1920;
constexpr int Scale = 4; // the reference is a quarter of the screen on each side

using pictures::Distance;
using pictures::Hex;
using pictures::Picture;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A PNG as the drawing device reads it back: drawn unblended over a surface of its own size.
Picture Load(const std::string& path) {
    Picture p;
    auto tex = engine::Texture::LoadFromFile(path);
    if (!tex) {
        ADD_FAILURE() << "cannot load " << path;
        return p;
    }
    engine::Graphics::Options o;
    o.width = tex->width();
    o.height = tex->height();
    if (!engine::Graphics::Init(o)) {
        ADD_FAILURE() << "no headless drawing surface";
        return p;
    }
    engine::Graphics::BeginFrame(engine::Color::Black());
    const float w = static_cast<float>(o.width), h = static_cast<float>(o.height);
    engine::Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    engine::Graphics::DrawQuad(tex.get(), corners, {0, 0, 1, 1}, engine::Color::White(),
                               engine::BlendMode::None);
    EXPECT_TRUE(engine::Graphics::ReadPixels(p.rgba, p.width, p.height));
    tex.reset();
    engine::Graphics::Shutdown();
    return p;
}

// Box average of Scale x Scale blocks: steadier than single pixels where glyph edges round differently.
Picture Downscale(const Picture& full) {
    Picture small;
    small.width = full.width / Scale;
    small.height = full.height / Scale;
    small.rgba.assign(static_cast<size_t>(small.width) * small.height * 4, 255);
    for (int y = 0; y < small.height; ++y)
        for (int x = 0; x < small.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < Scale; ++dy)
                    for (int dx = 0; dx < Scale; ++dx)
                        sum += full.rgba[(static_cast<size_t>(y * Scale + dy) * full.width + x * Scale + dx) *
                                             4 +
                                         c];
                small.rgba[(static_cast<size_t>(y) * small.width + x) * 4 + c] =
                    static_cast<uint8_t>(sum / (Scale * Scale));
            }
    return small;
}

class MediaDemo : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vt_media_demo_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the executable with the demo's settings; returns its exit code.
    int Run(const std::string& shot) {
        std::string cmd = std::string(VT_BINARY_DIR) + "/vantorelle --headless --frames 10 --config " +
                          std::string(VT_SOURCE_DIR) + "/content/VantorelleGame/Demo/MediaDemo.config.json" +
                          " --data-dir " + dir + " --screenshot " + shot + " > " + dir + "/out.txt 2>&1";
        int rc = std::system(cmd.c_str());
        log = ReadFile(dir + "/out.txt");
        return rc;
    }

    std::string dir;
    std::string log;
};

TEST_F(MediaDemo, ScreenshotShowsTheDemoAndMatchesTheReference) {
    const std::string shot = dir + "/media_demo.png";
    ASSERT_EQ(Run(shot), 0) << log;
    EXPECT_EQ(log.find("[E]"), std::string::npos) << log;
    Picture full = Load(shot);
    ASSERT_EQ(full.width, ShotWidth);
    ASSERT_EQ(full.height, ShotHeight);

    // What the screen shows, at points away from edges: the kitchen map through its camera at the
    // side, the cream panel, the teal title ribbon, the honey button, the progress bar filled up to
    // 65% and empty after it, the sand rows of the list, and text in the Arabic and Hindi lines.
    struct Probe {
        const char* what;
        int x, y;
        unsigned rgb;
        int tolerance;
    } probes[] = {
        {"map wall beside the panel", 40, 1440, 0xf4e4c6, 24},
        {"panel", 130, 1700, 0xfff2db, 16},
        {"title ribbon", 300, 150, 0x39988c, 24},
        {"button", 330, 1680, 0xf7c153, 24},
        {"progress fill", 300, 880, 0xeeb646, 24},
        {"progress after the fill", 850, 880, 0xe9d7b5, 24},
        {"list row", 700, 1030, 0xf2d8a7, 16},
    };
    for (const Probe& p : probes) {
        auto c = full.At(p.x, p.y);
        EXPECT_LE(Distance(c, Hex(p.rgb)), p.tolerance)
            << p.what << " at " << p.x << "," << p.y << " is " << c[0] << "," << c[1] << "," << c[2];
    }
    // The Arabic and the Hindi line draw ink (deep teal glyphs) on the panel.
    for (int lineY : {712, 778}) {
        int ink = 0;
        for (int x = 200; x < 880; ++x)
            if (Distance(full.At(x, lineY), Hex(0x1f5f63)) < 60) ++ink;
        EXPECT_GT(ink, 20) << "no text on the line at y " << lineY << " (" << ink << " ink pixels)";
    }

    Picture small = Downscale(full);
    const std::string ref = std::string(VT_SOURCE_DIR) + "/tests/data/engine/media_demo.png";
    if (pictures::Updating()) {
        fs::create_directories(fs::path(ref).parent_path());
        ASSERT_TRUE(engine::WritePng(ref, small.width, small.height, small.rgba.data()));
    }
    ASSERT_TRUE(fs::exists(ref)) << "no reference picture; run with VT_UPDATE_REFERENCE=1";
    Picture expected = Load(ref);
    ASSERT_EQ(expected.width, small.width);
    ASSERT_EQ(expected.height, small.height);
    // Rasterisers and font versions may round edges differently; the picture itself may not change.
    const int off = pictures::PixelsOff(small, expected);
    EXPECT_LE(off, small.width * small.height / 200) << off << " pixels differ from " << ref;
}

TEST_F(MediaDemo, AMissingDemoTemplateFailsTheRun) {
    std::ofstream(dir + "/bad.json") << R"({ "demo.template": "Assets/VantorelleGame/Demo/Missing.prefab" })";
    std::string cmd = std::string(VT_BINARY_DIR) + "/vantorelle --headless --frames 2 --config " + dir +
                      "/bad.json --data-dir " + dir + " > " + dir + "/out.txt 2>&1";
    int rc = std::system(cmd.c_str());
    EXPECT_NE(rc, 0);
    EXPECT_NE(ReadFile(dir + "/out.txt").find("Missing.prefab"), std::string::npos);
}

} // namespace
