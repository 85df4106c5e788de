// Tells scripted runs which camera draws the level: "world:" targets, "object:" targets and the
// dump's "levelCamera" and "colliders" sections go through the level camera while a level is loaded
// (else the engine's main camera). Installed once at start-up; it changes nothing in the level.
#pragma once

namespace engine {
class Camera;
}

class LevelHarness {
public:
    static void Install();
    // The level camera of the loaded level, or null when none is loaded.
    static engine::Camera* LevelCamera();
};
