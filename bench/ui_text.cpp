// A screen of 40 labels on an overlay canvas in the headless software renderer at 1080x1920:
// laying out and drawing them when they never change, when every label changes every frame, and
// the baseline of the same frame with no labels (the clear and present). Also raw text layout of
// Latin, Arabic and Devanagari lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

// Brings the engine up for one benchmark and takes it down again in the destructor. Graphics and
// SceneManager are used through static calls, so one instance should be gone before the next is
// built.
struct Screen40 {
    std::vector<Text*> texts;
    Screen40(int count) {
        // The final 0 keeps a driver that the environment already names; the variable has to be in
        // place before Graphics::Init runs.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        Debug::SetConsoleEnabled(false);
        Graphics::Options o;
        o.headless = true;
        Graphics::Init(o);
        GameObject* root = GameObject::Create("canvas", nullptr, std::make_unique<RectTransform>());
        root->AddComponent<Canvas>();
        for (int i = 0; i < count; ++i) {
            GameObject* go =
                GameObject::Create("label", root->transform(), std::make_unique<RectTransform>());
            auto* rt = static_cast<RectTransform*>(go->transform());
            // Two columns and rows 90 apart, with i / 2 as integer division: i = 5 gives x = 40 +
            // 520 = 560 and y = -40 - 2 * 90 = -220. A size of 500 by 80 leaves 20 between columns
            // and 10 between rows.
            rt->SetLayout({0, 1}, {0, 1}, {0, 1}, {40.f + (i % 2) * 520, -40.f - (i / 2) * 90}, {500, 80});
            auto* t = go->AddComponent<Text>();
            // Two font sizes share the screen: with 40 labels, 14 get size 40 and 26 get size 32.
            t->SetFontSize(i % 3 == 0 ? 40 : 32);
            t->SetColor({0.12f, 0.37f, 0.39f, 1});
            t->SetText("Level " + std::to_string(i + 1) + " coins 1234");
            texts.push_back(t);
        }
        Frame(); // warm the glyph atlas
    }
    ~Screen40() {
        // The scene goes first, while Graphics is still up, in the reverse order of the
        // constructor.
        SceneManager::Reset();
        Graphics::Shutdown();
    }
    static void Frame() {
        UISystem::PreRender();
        RenderSystem::RenderFrame();
    }
};

void BM_EmptyFrame(benchmark::State& state) {
    // With a count of 0 the canvas still exists, so the gap between this figure and BM_StaticTexts
    // is the cost of the labels.
    Screen40 s(0);
    for (auto _ : state)
        Screen40::Frame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_StaticTexts(benchmark::State& state) {
    Screen40 s(40);
    for (auto _ : state)
        Screen40::Frame();
}
BENCHMARK(BM_StaticTexts)->Unit(benchmark::kMillisecond);

void BM_ChangingTexts(benchmark::State& state) {
    Screen40 s(40);
    int frame = 0;
    char buf[64];
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < s.texts.size(); ++i) {
            // The number grows by 7 per frame, so a label never repeats its previous text: label 0
            // shows 7, then 14. The formatting is inside the timed loop and counts towards the
            // result.
            std::snprintf(buf, sizeof buf, "Level %zu coins %d", i + 1, frame * 7 + static_cast<int>(i));
            s.texts[i]->SetText(buf);
        }
        Screen40::Frame();
    }
}
BENCHMARK(BM_ChangingTexts)->Unit(benchmark::kMillisecond);

void BM_LayoutLine(benchmark::State& state) {
    // Some of the escaped pieces break off in the middle of a UTF-8 character, so the adjacent
    // literals of an entry must stay together and in order.
    static const char* lines[] = {
        "Find all the hidden objects before the time runs out!",
        "\xd8\xa7\xd8\xb9\xd8\xab\xd8\xb1 \xd8\xb9\xd9\x84\xd9\x89 \xd9\x83\xd9\x84 "
        "\xd8\xa7\xd9\x84\xd8\xa3\xd8\xb4\xd9"
        "\x8a\xd8\xa7\xd8\xa1 \xd8\xa7\xd9\x84\xd9\x85\xd8\xae\xd9\x81\xd9\x8a\xd8\xa9",
        "\xe0\xa4\xb8\xe0\xa4\xad\xe0\xa5\x80 \xe0\xa4\x9b\xe0\xa4\xbf\xe0\xa4\xaa\xe0\xa5\x80 "
        "\xe0\xa4\xb5\xe0\xa4\xb8"
        "\xe0\xa5\x8d\xe0\xa4\xa4\xe0\xa5\x81\xe0\xa4\x8f\xe0\xa4\x81 "
        "\xe0\xa4\x96\xe0\xa5\x8b\xe0\xa4\x9c\xe0\xa5\x87\xe0"
        "\xa4\x82",
    };
    Debug::SetConsoleEnabled(false);
    TextGenerationSettings s;
    s.fontSize = 40;
    s.generationExtents = {900, 300};
    // The index comes from DenseRange(0, 2) below; a line added to the array also needs a wider
    // range there.
    const char* line = lines[state.range(0)];
    // Handing the quad count to DoNotOptimize keeps the compiler from dropping the layout as
    // unused work.
    for (auto _ : state)
        benchmark::DoNotOptimize(TextGenerator::Generate(line, s).quads.size());
}
BENCHMARK(BM_LayoutLine)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

} // namespace
