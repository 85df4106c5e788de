// A headless engine with the framework host awake (event bus and UI kit), the real "UIRoot" template
// instantiated, and the test view templates of tests/data/framework/ui served in front of content/.
#pragma once
#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FolderAssetProvider.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "framework/core/App.h"
#include "framework/support/EngineFixture.h"
#include "framework/ui/UIKit.h"
#include "tests/framework/ui/UITestViews.h"

class UIKitFixture : public EngineFixture {
protected:
    static constexpr const char* UIRootAddress = "Assets/VantorelleGame/Bundles/Prefab/UIRoot.prefab";

    void SetUp() override {
        EngineFixture::SetUp();
        StartHost();
    }
    // The engine is reset first, while the test templates are still served. The journal is cleared
    // after that, since views being destroyed still write to it. Graphics goes last, and the
    // render texture pool is emptied before the shutdown.
    void TearDown() override {
        engine::Engine::Instance().Reset();
        if (_views) engine::AssetDatabase::RemoveProvider(_views);
        _views.reset();
        // Puts the standard loader back for tests that installed their own.
        UIKit::ResetLoader();
        uitest::Journal().clear();
        EngineFixture::TearDown();
        if (_graphics) {
            engine::RenderTexture::ClearPool();
            engine::Graphics::Shutdown();
        }
    }

    // A headless drawing surface of this size (call before StartHost).
    void StartGraphics(int width, int height) {
        engine::Graphics::Options g;
        g.width = width;
        g.height = height;
        ASSERT_TRUE(engine::Graphics::Init(g));
        // Set only after Init succeeded, because a failed ASSERT leaves this function early;
        // TearDown then skips the shutdown.
        _graphics = true;
    }

    void StartHost() {
        UIKit::Install();
        UIKit::ResetLoader();
        _views = std::make_shared<engine::FolderAssetProvider>(std::string(VT_SOURCE_DIR) +
                                                               "/tests/data/framework/ui");
        engine::AssetDatabase::AddProvider(_views, /*first=*/true);
        // App wakes inside AddComponent, so App::UI() can be read on the next line without running
        // a frame.
        engine::GameObject::Create("App")->AddComponent<App>();
        kit = App::UI();
        ASSERT_NE(kit, nullptr);
        uiRoot = engine::TemplateLoader::Instantiate(UIRootAddress);
        ASSERT_NE(uiRoot, nullptr);
        uitest::Journal().clear();
    }

    static void Frames(int n) { engine::Engine::Instance().Run(n); }

    // Counts components on inactive objects too, so hidden views are included. Objects waiting to
    // be destroyed are left out, as they can still be found in the hierarchy until then.
    template <class T> static int CountUnder(engine::Transform* t) {
        int n = 0;
        for (T* v : t->gameObject()->GetComponentsInChildren<T>(true))
            if (!v->gameObject()->IsDestroyPending()) ++n;
        return n;
    }

    UIKit* kit = nullptr;
    // A test that destroys the root has to store a new one here before it opens further views.
    engine::GameObject* uiRoot = nullptr;

private:
    std::shared_ptr<engine::FolderAssetProvider> _views;
    bool _graphics = false;
};
