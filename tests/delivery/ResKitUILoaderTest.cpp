// The UI kit's templates come through the resource kit: held under the view's path while the view
// lives, released with it.
#include "delivery/ResKitUILoader.h"

#include <string>

#include "delivery/ProcedureGame.h"
#include "delivery/StartUpFixture.h"
#include "engine/assets/TemplateLoader.h"
#include "framework/audio/AudioAgent.h"
#include "framework/core/App.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UIView.h"
#include "support/WavFile.h"

namespace {

// CreateLogic returns null, so the view has no logic and the tests see only how its template is
// loaded, held and released. The same name appears as the component type in the JSON that SetUp
// writes.
class ResLoadedView : public UIView {
    VT_COMPONENT(ResLoadedView)
public:
    ResLoadedView() = default;
    ResLoadedView(const ResLoadedView&) = default;

protected:
    std::shared_ptr<BaseLogic> CreateLogic(const UIArgs&) override { return nullptr; }
};
VT_UI_VIEW(ResLoadedView, UILayer::PopupLayer, false)

const std::string kRoot = "Assets/VantorelleGame/Bundles/Root/Root.prefab";
const std::string kUIRoot = "Assets/VantorelleGame/Bundles/Prefab/UIRoot.prefab";

// The steps in SetUp depend on their order. The base SetUp clears the kit registry, so kits are
// installed after it, and the files are written before MakeHost, because start-up reads them.
struct ResKitUILoaderTest : StartUpFixture {
    void SetUp() override {
        StartUpFixture::SetUp();
        ResKitUILoader::Install(); // a test before may have put another loader in
        UseTemporaryFolders();
        WriteSettings(0); // editor simulation: the package serves the content folder
        WriteAsset(kRoot, R"({"objects":[{"name":"GameRoot"}]})");
        WriteAsset(kUIRoot, R"({"objects":[{"name":"UIRoot","children":[{"name":"Root","rect":{},
            "components":[{"type":"Canvas"}]}]}]})");
        WriteAsset(UIViewAttribute::PathFor("ResLoadedView"),
                   R"({"objects":[{"name":"ResLoadedView","rect":{},"components":[{"type":"ResLoadedView"}],
                       "children":[{"name":"root","rect":{}}]}]})");
        UIKit::Install();
        MakeHost();
        // Start-up runs over several frames. The procedure may not exist yet, so the lambda tests
        // the pointer before asking for the game root, and gives up after 200 steps.
        ASSERT_TRUE(StepUntil(
            [] {
                auto* g = App::GetProcedure<ProcedureGame>();
                return g && g->GameRoot();
            },
            200));
        ASSERT_NE(engine::TemplateLoader::Instantiate(kUIRoot), nullptr);
    }
};

TEST_F(ResKitUILoaderTest, ViewTemplatesAreHeldUnderTheViewsPathUntilItCloses) {
    // The path SetUp wrote the template to is also the tag under which its handle is counted.
    const std::string tag = UIViewAttribute::PathFor("ResLoadedView");
    UIKit* kit = App::UI();
    ASSERT_NE(kit, nullptr);
    ASSERT_NE(kit->OpenSync<ResLoadedView>(), nullptr);
    EXPECT_EQ(App::Res()->CachedHandleCount(tag), 1u);
    kit->Close<ResLoadedView>();
    // Close takes effect over later frames, so the view and its handle are checked only after
    // stepping.
    Steps(20); // the close animation
    EXPECT_EQ(kit->GetUI<ResLoadedView>(), nullptr);
    EXPECT_EQ(App::Res()->CachedHandleCount(tag), 0u);

    auto opening = kit->OpenAsync<ResLoadedView>();
    // The result is read only once the operation has completed, which needs frames to run.
    ASSERT_TRUE(StepUntil([&] { return opening.IsCompleted(); }, 200));
    EXPECT_NE(opening.GetResult(), nullptr);
    EXPECT_EQ(App::Res()->CachedHandleCount(tag), 1u);
    // No frames are stepped after CloseAll: unlike Close above, it must release the handle before
    // it returns.
    kit->CloseAll();
    EXPECT_EQ(App::Res()->CachedHandleCount(tag), 0u);
}

TEST_F(ResKitUILoaderTest, AudioClipsAreLoadedFromTheDefaultPackageUnderTheirPathAndKept) {
    const std::string path = "Assets/VantorelleGame/Bundles/Audio/res_kit_loader_click.wav";
    auto wav = vt_test::MakeWav(0.1);
    // Building the string from the iterator range keeps the zero bytes in the WAV data; a C string
    // would end at the first one.
    WriteAsset(path, std::string(wav.begin(), wav.end()));
    auto clip = AudioAgent::LoadClip(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(App::Res()->CachedHandleCount(path), 1u) << "held under its own path";
    // This compares pointers, so the second load has to return the very same clip, and the count
    // below must stay at 1 instead of growing to 2.
    EXPECT_EQ(AudioAgent::LoadClip(path), clip) << "loaded once, kept";
    EXPECT_EQ(App::Res()->CachedHandleCount(path), 1u);
}
} // namespace
