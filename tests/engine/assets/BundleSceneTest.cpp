/*
 * Checks that a scene packed in an asset bundle can be loaded by its address once the bundle is
 * mounted, and that it is out of reach again after the bundle is unloaded. The fixture builds the
 * bundle in memory from a small scene and the PNG its sprite names. The tests mount it as an asset
 * provider and step engine frames to let the asynchronous scene calls finish.
 */
#include <gtest/gtest.h>

#include "TempContent.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/BundleAssetProvider.h"
#include "engine/assets/SceneLoader.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/BundleWriter.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

class BundleSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Instance().Reset();
        Engine::Instance().Init({});
        // The additive load needs a scene to stand beside; this one accounts for the first of the
        // two scenes counted later.
        SceneManager::SetActiveScene(SceneManager::CreateScene("Main"));
        content = std::make_unique<vt_test::TempContent>();
        // A PNG made by the content helper, then moved into the bundle.
        std::string png = content->WritePng("tmp/px.png", 4, 2);
        // Only the bytes are kept. The content folder has no file at the address used in the
        // bundle, so the sprite's image has to come from the bundle.
        AssetDatabase::LoadBytes(png, pngBytes);
    }
    void TearDown() override {
        content.reset();
        Engine::Instance().Reset();
    }
    std::shared_ptr<AssetBundle> MakeBundle() {
        BundleWriter w;
        std::string scene = R"({"objects": [{"name": "Map", "components": [{"type": "SpriteRenderer",
            "fields": {"sprite": "Assets/Levels/l09/bg.png"}}]}, {"name": "Items"}]})";
        w.Add(kScene, std::vector<uint8_t>(scene.begin(), scene.end()));
        w.Add("Assets/Levels/l09/bg.png", pngBytes);
        return AssetBundle::LoadFromMemory(w.Finish(), "l09.bundle");
    }
    void Frames(int n) { Engine::Instance().Run(n); }

    static constexpr const char* kScene = "Assets/Levels/l09/l09_test_theme.scene";
    std::unique_ptr<vt_test::TempContent> content;
    std::vector<uint8_t> pngBytes;
};

TEST_F(BundleSceneTest, AMountedBundleLoadsItsSceneAdditivelyAndUnloadsItByPath) {
    auto bundle = MakeBundle();
    ASSERT_TRUE(bundle);
    ASSERT_EQ(bundle->GetAllScenePaths(), std::vector<std::string>{kScene});
    // Having the bundle in memory is not enough; its addresses resolve only after the mount.
    EXPECT_FALSE(AssetDatabase::Exists(kScene));
    ASSERT_TRUE(BundleAssetProvider::Mount(bundle));
    EXPECT_TRUE(BundleAssetProvider::Mount(bundle)); // a second mount changes nothing
    EXPECT_TRUE(AssetDatabase::Exists(kScene));

    auto load = SceneLoader::LoadSceneAsync(kScene, LoadSceneMode::Additive);
    Frames(2);
    ASSERT_TRUE(load.IsCompleted());
    Scene* s = load.GetResult();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name(), "l09_test_theme");
    EXPECT_EQ(s->path(), kScene);
    EXPECT_EQ(SceneManager::GetSceneByPath(kScene), s);
    EXPECT_EQ(SceneManager::sceneCount(), 2); // beside the main scene
    ASSERT_EQ(s->rootCount(), 2);
    // Roots keep the order of the scene text, so index 0 is "Map", the object with the renderer.
    auto* sr = s->GetRootGameObjects()[0]->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(sr && sr->sprite);
    EXPECT_EQ(sr->sprite->texture()->width(), 4);

    auto unload = SceneLoader::UnloadSceneAsync(kScene);
    Frames(2);
    ASSERT_TRUE(unload.IsCompleted());
    EXPECT_TRUE(unload.GetResult());
    EXPECT_EQ(SceneManager::GetSceneByPath(kScene), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);

    // The scene is already gone, so a second unload must report false.
    auto again = SceneLoader::UnloadSceneAsync(kScene);
    Frames(2);
    EXPECT_FALSE(again.GetResult());

    // Unloading the bundle also ends its mount, with no call to Unmount.
    bundle->Unload(true);
    EXPECT_FALSE(BundleAssetProvider::IsMounted(bundle.get()));
    EXPECT_FALSE(AssetDatabase::Exists(kScene));
}

TEST_F(BundleSceneTest, AnUnloadedBundleCannotBeMountedAndUnmountLeavesTheOtherProviders) {
    auto bundle = MakeBundle();
    // Counts are compared with this starting value, so the test does not depend on how many
    // providers the fixture set up.
    size_t before = AssetDatabase::Providers().size();
    ASSERT_TRUE(BundleAssetProvider::Mount(bundle));
    EXPECT_EQ(AssetDatabase::Providers().size(), before + 1);
    BundleAssetProvider::Unmount(bundle.get());
    EXPECT_EQ(AssetDatabase::Providers().size(), before);
    // Even with false as the argument, an unloaded bundle can no longer be mounted.
    bundle->Unload(false);
    EXPECT_FALSE(BundleAssetProvider::Mount(bundle));
    EXPECT_FALSE(BundleAssetProvider::Mount(nullptr));
}

} // namespace
