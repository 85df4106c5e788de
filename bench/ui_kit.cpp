// The UI kit's own costs with the real host and templates, headless without drawing: reopening the
// bottom view of a stack of N scene views (move to top, refresh, both sort passes over N views with a
// nested canvas each), against the baseline of the sort alone (reopening the view already on top);
// and opening a dialog from its parsed template and closing it (instantiate, canvas, logic, sort,
// destroy at the end of the frame).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/Template.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "framework/core/App.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UIView.h"

namespace {

class BenchLogic : public BaseLogic {
public:
    void OnBeforeStart() override {}
    void OnEnter() override {}
    void OnRefresh() override { ++refreshes; }
    void OnExit() override {}
    int refreshes = 0;
};

#define BENCH_VIEW(Class)                                                                                    \
    class Class : public UIView {                                                                            \
        VT_COMPONENT(Class)                                                                                  \
    public:                                                                                                  \
        Class() = default;                                                                                   \
        Class(const Class&) = default;                                                                       \
                                                                                                             \
    protected:                                                                                               \
        std::shared_ptr<BaseLogic> CreateLogic(const UIArgs&) override {                                     \
            return std::make_shared<BenchLogic>();                                                           \
        }                                                                                                    \
    };

BENCH_VIEW(BenchView0)
BENCH_VIEW(BenchView1)
BENCH_VIEW(BenchView2)
BENCH_VIEW(BenchView3)
BENCH_VIEW(BenchView4)
BENCH_VIEW(BenchView5)
BENCH_VIEW(BenchView6)
BENCH_VIEW(BenchView7)
BENCH_VIEW(BenchDialog)
VT_UI_VIEW(BenchView0, UILayer::SceneLayer, false)
VT_UI_VIEW(BenchView1, UILayer::SceneLayer, false)
VT_UI_VIEW(BenchView2, UILayer::SceneLayer, false)
VT_UI_VIEW(BenchView3, UILayer::SceneLayer, false)
VT_UI_VIEW(BenchView4, UILayer::SceneLayer, false)
VT_UI_VIEW(BenchView5, UILayer::SceneLayer, false)
VT_UI_VIEW(BenchView6, UILayer::SceneLayer, false)
VT_UI_VIEW(BenchView7, UILayer::SceneLayer, false)
VT_UI_VIEW(BenchDialog, UILayer::PopupLayer, false)

const std::type_index kViews[] = {typeid(BenchView0), typeid(BenchView1), typeid(BenchView2),
                                  typeid(BenchView3), typeid(BenchView4), typeid(BenchView5),
                                  typeid(BenchView6), typeid(BenchView7)};

// A view root, its "root" child with a few images, and one nested canvas.
std::string ViewTemplate(const std::string& cls) {
    std::string images;
    for (int i = 0; i < 6; ++i)
        images += R"({"name": "img)" + std::to_string(i) +
                  R"(", "rect": {"sizeDelta": [200, 80]}, "components": [{"type": "Image"}]},)";
    return R"({"objects": [{"name": ")" + cls + R"(", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
        "components": [{"type": ")" +
           cls + R"("}],
        "children": [{"name": "root", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}, "children": [)" +
           images + R"(
            {"name": "overlay", "rect": {}, "components": [{"type": "Canvas", "fields": {"overrideSorting": true, "sortingOrder": 5}}]}]}]}]})";
}

struct Host {
    Host() {
        engine::Debug::SetConsoleEnabled(false);
        engine::Engine::Instance().Reset();
        engine::EngineOptions eo;
        eo.dataDir = "/tmp/vt_bench_ui_kit";
        engine::Engine::Instance().Init(eo);
        engine::SceneManager::CreateScene("Bench");
        UIKit::Install();
        UIKit::Loader loader;
        loader.load = [](const std::string& path, const std::string&) -> UIKit::TemplatePtr {
            std::string cls = path.substr(path.rfind('/') + 1);
            cls = cls.substr(0, cls.size() - 7); // ".prefab"
            return engine::Template::Parse(ViewTemplate(cls), path);
        };
        UIKit::SetLoader(loader);
        engine::GameObject::Create("App")->AddComponent<App>();
        engine::GameObject* uiRoot = engine::GameObject::Create("UIRoot");
        engine::GameObject* root = engine::GameObject::Create("Root", uiRoot->transform());
        root->AddComponent<engine::Canvas>();
        kit = App::UI();
    }
    ~Host() {
        engine::Engine::Instance().Reset();
        UIKit::ResetLoader();
    }
    UIKit* kit = nullptr;
};

void BM_ReopenBottomOfStack(benchmark::State& state) {
    Host h;
    int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        h.kit->OpenSync(kViews[i]);
    int next = 0;
    for (auto _ : state) {
        // The bottom view goes to the top, so every round reopens the next bottom one.
        h.kit->OpenSync(kViews[next]);
        next = (next + 1) % n;
    }
}
BENCHMARK(BM_ReopenBottomOfStack)->Arg(2)->Arg(8);

void BM_ReopenTopOfStack(benchmark::State& state) {
    Host h;
    int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        h.kit->OpenSync(kViews[i]);
    for (auto _ : state)
        h.kit->OpenSync(kViews[n - 1]);
}
BENCHMARK(BM_ReopenTopOfStack)->Arg(2)->Arg(8);

void BM_OpenAndCloseDialog(benchmark::State& state) {
    Host h;
    h.kit->OpenSync<BenchView0>();
    for (auto _ : state) {
        h.kit->OpenSync<BenchDialog>();
        h.kit->Close<BenchDialog>();
        engine::Engine::Instance().RunFrame(); // the closed dialog is destroyed at the end of the frame
    }
}
BENCHMARK(BM_OpenAndCloseDialog)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
    Host h;
    h.kit->OpenSync<BenchView0>();
    for (auto _ : state)
        engine::Engine::Instance().RunFrame();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

} // namespace
