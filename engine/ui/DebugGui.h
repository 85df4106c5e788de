// The debug console's drawing: one full-screen panel of touch-sized rows over everything else, built
// with Dear ImGui behind this small interface, so nothing above the engine includes its headers.
// While the panel is shown its content function runs once a frame after every LateUpdate, its draw
// lists go through Graphics (the window and the headless rasteriser alike) after the screen labels,
// and it takes the pointer, wheel, typed text and the back key from the input layer (the game does
// not see them). A tap is a press and a release on the same item; a drag of the finger scrolls the
// panel and presses nothing. Rows are found by scripts as "gui:<item id>" targets: the item is
// scrolled into view and its centre is the point.
//
// The font is Noto Sans CJK (Simplified Chinese face) from the system font folders, at
// `FontPixels` (a share of the screen height), holding ASCII and the glyphs given to AddGlyphs.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class DebugGui {
public:
    // The panel's content; runs every frame while the panel is shown. Null removes it.
    static void SetContent(std::function<void()> content);
    static void Show(bool show);
    static bool IsShown();
    // Runs once when the panel is hidden by the back key (not by Show(false)).
    static void SetOnBack(std::function<void()> onBack);

    // Characters beyond ASCII that texts will use; the font is built again when new ones come.
    static void AddGlyphs(const std::string& utf8);
    // Text height in screen pixels: 2.2 % of the screen height, at least 16.
    static float FontPixels();

    // ---- items, only inside the content function; each `id` is unique within a frame.
    // A collapsible category title, open at first; true while open.
    static bool Header(const std::string& id, const std::string& caption);
    // A caption and a value that cannot be edited.
    static void ReadOnly(const std::string& id, const std::string& caption, const std::string& value);
    // A full-width button; true on the frame it was tapped.
    static bool Button(const std::string& id, const std::string& caption);
    // A check box with its caption; true on the frame it flipped `value`.
    static bool Toggle(const std::string& id, const std::string& caption, bool& value);
    // A caption, then `less`, the value and `more` as buttons ("<id>/-" and "<id>/+" for scripts):
    // -1 or +1 on the frame one of them was tapped, else 0.
    static int Stepper(const std::string& id, const std::string& caption, const std::string& value,
                       const std::string& less = "-", const std::string& more = "+");

    // ---- scripts and tests
    // Screen rectangle (origin top-left, y down) of an item in the last frame drawn.
    static std::optional<Rect> ItemRect(const std::string& id);
    // Scrolls the item fully into view for the next frame and gives its centre in engine screen
    // coordinates (origin bottom-left), or nullopt with `why`.
    static std::optional<Vec2> Reveal(const std::string& id, std::string& why);
    // The ids of the items of the last frame, in the order they were drawn.
    static std::vector<std::string> Items();
    // Draw commands and vertices of the last panel drawn (0 while hidden).
    struct DrawStats {
        int commands = 0;
        int vertices = 0;
    };
    static DrawStats LastDraw();
    static float ScrollY();

    // Hidden, content and glyphs dropped, the ImGui context gone (also at engine shutdown).
    static void Reset();

    static constexpr int BuildOrder = 1000; // late in LateUpdate
    static constexpr int RenderOrder = 950; // after the screen labels, before presentation
};

} // namespace engine
