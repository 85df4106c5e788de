// The UI's once-a-frame step, run at the start of the render phase before anything draws: canvases
// fit their root rectangles to the screen, layout groups whose children changed are queued, and the
// queued layout passes run. It draws nothing itself.
#pragma once
#include <functional>

namespace engine {

class LayoutGroup;

class UISystem {
public:
    // Hooks the step into the engine loop (again after an engine re-initialisation).
    static void EnsureRegistered();
    static void PreRender();

    static void AddLayoutGroup(LayoutGroup* g);
    static void RemoveLayoutGroup(LayoutGroup* g);
    // Steps run first in PreRender (canvases register theirs), by handle; returns a token.
    static int AddPreRenderStep(std::function<void()> step);
    static void RemovePreRenderStep(int token);
};

} // namespace engine
