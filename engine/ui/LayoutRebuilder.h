// Runs layout passes. A pass over a root computes the layout inputs bottom-up and then lets the
// controllers (size fitters, then layout groups) set sizes top-down, first horizontally, then
// vertically. Changes mark the outermost layout root for a rebuild that runs once before drawing;
// ForceRebuildLayoutImmediate runs a pass at once. Marks made while a pass runs are ignored, so a
// layout that keeps changing itself cannot loop.
#pragma once
#include <cstddef>

namespace engine {

class RectTransform;

class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);
    // Queues the outermost layout group above `rect` (or `rect` itself when it controls a layout).
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Runs the queued passes, outer roots first. Called once a frame before the canvases draw.
    static void RebuildPending();
    static bool IsRebuilding();
    static size_t PendingCount();
    static void ClearPending();
};

} // namespace engine
