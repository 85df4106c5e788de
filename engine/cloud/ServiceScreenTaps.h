// Taps on a local service's own screen (a full-screen advertisement, the consent dialog), read from
// the touches themselves, as a platform screen over the game gets its own input: neither the game's
// input module, which ignores touches while the game has no focus, nor a tutorial's filter stands
// in between. For widgets on screen-overlay canvases.
#pragma once

namespace engine {

class GameObject;

// True when a touch ended this frame inside the widget (`path` under `root`), which is active.
bool TappedThisFrame(GameObject* root, const char* path);

} // namespace engine
