// Text layout of 1,000 labels: the shaping and line layout alone (TextGenerator, every label a
// different string, Latin with one in ten Arabic and one in ten Hindi), and 1,000 Text components on
// a canvas whose texts all change, through the UI pass and each label's layout, without drawing. A frame that
// changes this many labels at once should still fit well inside 16.7 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

constexpr int LabelCount = 1000;

// "Find the hidden objects", in Arabic and in Hindi.
const char* const Arabic =
    "\xd8\xa7\xd8\xa8\xd8\xad\xd8\xab \xd8\xb9\xd9\x86 \xd8\xa7\xd9\x84\xd8\xa3\xd8\xb4\xd9\x8a"
    "\xd8\xa7\xd8\xa1 \xd8\xa7\xd9\x84\xd9\x85\xd8\xae\xd9\x81\xd9\x8a\xd8\xa9";
const char* const Hindi =
    "\xe0\xa4\x9b\xe0\xa4\xbf\xe0\xa4\xaa\xe0\xa5\x80 \xe0\xa4\x9a\xe0\xa5\x80\xe0\xa4\x9c"
    "\xe0\xa4\xbc\xe0\xa5\x87\xe0\xa4\x82 \xe0\xa4\x96\xe0\xa5\x8b\xe0\xa4\x9c\xe0\xa4\xbf"
    "\xe0\xa4\x8f";

std::string Label(int i, int frame) {
    std::string n = std::to_string(i * 7 + frame * 13);
    if (i % 10 == 3) return std::string(Arabic) + " " + n;
    if (i % 10 == 7) return std::string(Hindi) + " " + n;
    return "Level " + std::to_string(i + 1) + " coins " + n;
}

void Quiet() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Debug::SetConsoleEnabled(false);
}

void BM_LayoutThousandLabels(benchmark::State& state) {
    Quiet();
    TextGenerationSettings s;
    s.fontSize = 32;
    s.generationExtents = {400, 60};
    s.alignment = TextAnchor::MiddleCenter;
    std::vector<std::string> texts;
    for (int i = 0; i < LabelCount; ++i)
        texts.push_back(Label(i, 0));
    for (const auto& t : texts)
        TextGenerator::Generate(t, s); // faces and fallbacks opened once
    size_t quads = 0;
    for (auto _ : state)
        for (const auto& t : texts)
            quads += TextGenerator::Generate(t, s).quads.size();
    benchmark::DoNotOptimize(quads);
    state.SetItemsProcessed(state.iterations() * LabelCount);
}
BENCHMARK(BM_LayoutThousandLabels)->Unit(benchmark::kMillisecond);

void BM_ThousandChangingTextComponents(benchmark::State& state) {
    Quiet();
    Graphics::Options o;
    o.headless = true;
    Graphics::Init(o);
    GameObject* root = GameObject::Create("canvas", nullptr, std::make_unique<RectTransform>());
    root->AddComponent<Canvas>();
    std::vector<Text*> labels;
    for (int i = 0; i < LabelCount; ++i) {
        GameObject* go = GameObject::Create("label", root->transform(), std::make_unique<RectTransform>());
        static_cast<RectTransform*>(go->transform())
            ->SetLayout({0, 1}, {0, 1}, {0, 1}, {10.f + (i % 4) * 265, -10.f - (i / 4) * 7.5f}, {260, 60});
        auto* t = go->AddComponent<Text>();
        t->SetFontSize(32);
        t->SetText(Label(i, 0));
        labels.push_back(t);
    }
    UISystem::PreRender();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < LabelCount; ++i)
            labels[static_cast<size_t>(i)]->SetText(Label(i, frame));
        UISystem::PreRender();
        size_t quads = 0;
        for (Text* t : labels)
            quads += t->layout().quads.size(); // what drawing the label would ask for
        benchmark::DoNotOptimize(quads);
    }
    state.SetItemsProcessed(state.iterations() * LabelCount);
    SceneManager::Reset();
    Graphics::Shutdown();
}
BENCHMARK(BM_ThousandChangingTextComponents)->Unit(benchmark::kMillisecond);

} // namespace
