/*
 * Checks that tweens on a camera's size and field of view follow engine time, end on their target
 * and stop once the camera is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/CameraTweens.h"

using namespace engine;

TEST(CameraTweens, SizeAndFieldOfViewMoveOverTimeAndDieWithTheCamera) {
    Engine::Instance().Reset();
    EngineOptions o;
    // A fixed step makes the elapsed time depend only on the number of frames run.
    o.fixedStep = 0.1;
    Engine::Instance().Init(o);
    SceneManager::SetActiveScene(SceneManager::CreateScene("Main"));
    auto* go = GameObject::Create("Cam");
    Camera* cam = go->AddComponent<Camera>();
    cam->orthographicSize = 12;
    cam->fieldOfView = 60;
    Tween size = DOOrthoSize(cam, 8, 0.8f).SetEase(Ease::Linear);
    Tween fov = DOFieldOfView(cam, 20, 0.4f).SetEase(Ease::Linear);
    // Four frames make 0.4 s. The size is half way through its 0.8 s from 12 to 8, so it stands at
    // 10, while the field of view has just finished.
    Engine::Instance().Run(4);
    EXPECT_NEAR(cam->orthographicSize, 10, 1e-3f);
    EXPECT_NEAR(cam->fieldOfView, 20, 1e-3f);
    EXPECT_FALSE(fov.IsActive());
    EXPECT_TRUE(size.IsActive());
    Object::Destroy(go); // gone at the end of this frame; the tween notices on the next
    Engine::Instance().Run(2);
    EXPECT_FALSE(size.IsActive());
    LogCapture log;
    // Without a camera the caller still gets a Tween object, but an inactive one, along with a
    // logged error.
    EXPECT_FALSE(DOOrthoSize(nullptr, 1, 1).IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "DOOrthoSize: no camera"));
    Engine::Instance().Reset();
}
