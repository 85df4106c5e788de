/*
 * Shows a full-screen debug panel through a private ImGui context. The event filter collects
 * pointer, wheel, text and back key; BuildFrame feeds them to ImGui in LateUpdate and runs the
 * content callback; DrawPanel replays the resulting draw lists through Graphics in the Render
 * phase. All of them share the one State object. The item functions work only while the content
 * callback runs, and each notes where its item landed, so that scripts can find items and scroll
 * to them between frames.
 */
#include "engine/ui/DebugGui.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineHooks.h"
#include "engine/core/Time.h"
#include "engine/harness/ScriptTargets.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace engine {

namespace {

constexpr const char* kFontFile = "NotoSansCJK-Regular.ttc";
constexpr int kFontSimplifiedChinese = 2; // face index of the collection
// A press that moves less than this remains a tap; beyond it, the press scrolls the panel.
constexpr float kDragStartPixels = 24.f;
// The panel is laid out this far down ImGui's display: ImGui rounds positions by truncation, which
// on rows scrolled above a window at the top edge (negative positions) would drift them a little
// each, so they stay positive here and are moved back up when drawn.
constexpr float kLayoutOffset = 65536.f;

struct State {
    ImGuiContext* context = nullptr;
    std::shared_ptr<Texture> fontTexture;
    ImVector<ImWchar> ranges; // must outlive the atlas build
    std::string glyphs;
    bool atlasDirty = true;
    // Font size the atlas was built for; a different FontPixels() makes BuildAtlas run again.
    float atlasPixels = 0;

    std::function<void()> content;
    std::function<void()> onBack;
    bool shown = false;
    bool inFrame = false;
    bool built = false; // draw data of this frame is ready

    // Pointer as the input layer reported it this frame (ImGui's y runs down like ours on screen).
    ImVec2 pointer{-FLT_MAX, -FLT_MAX};
    bool pressed = false;
    bool pressedThisFrame = false;
    bool releaseNextFrame = false;
    // -1 means no finger drives the pointer, which is also the case while the mouse does.
    int finger = -1; // the touch that drives the pointer
    float wheel = 0;
    std::string text;
    bool back = false;

    float scroll = 0;
    float maxScroll = 0;
    bool dragging = false;
    // The content callback fills the building pair, which is swapped in afterwards, so lookups see
    // a complete frame and never a half-built one.
    std::map<std::string, Rect> rects, building;
    std::vector<std::string> order, buildingOrder;
    DebugGui::DrawStats stats;
    EngineHooks hooks;
};

// Allocated once and never deleted, so calls made while other statics are being destroyed still
// find it.
State& S() {
    static State* s = new State();
    return *s;
}

// Flips between y up and y down: on a screen 1080 high, 1000 becomes 80.
float ToImY(float engineY) {
    return static_cast<float>(Screen::height()) - engineY;
}

// Pointer, wheel, text and back key go to the panel while it is shown.
bool TakeEvent(const InputEvent& e) {
    State& s = S();
    if (!s.shown || !s.content) return false;
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::TouchDown:
        // pressed without a finger means either that the mouse holds the button or that a quick
        // tap still waits for its release; a new touch is swallowed in both cases.
        if (s.finger >= 0 || (s.pressed && s.finger < 0)) return true; // a second finger does nothing
        s.finger = e.fingerId;
        s.pointer = {e.position.x, ToImY(e.position.y)};
        s.pressed = s.pressedThisFrame = true;
        return true;
    case K::TouchMove:
        if (e.fingerId == s.finger) s.pointer = {e.position.x, ToImY(e.position.y)};
        return true;
    case K::TouchUp:
    case K::TouchCancel:
        // Lifting a finger that does not drive the pointer is swallowed without ending the press.
        if (e.fingerId != s.finger) return true;
        s.finger = -1;
        s.pointer = {e.position.x, ToImY(e.position.y)};
        // A press shows for a frame before it ends, so a quick tap still presses the item.
        if (s.pressedThisFrame)
            s.releaseNextFrame = true;
        else
            s.pressed = false;
        return true;
    case K::MouseMove:
        // While a finger drives the pointer, mouse movement must not pull it away.
        if (s.finger < 0) s.pointer = {e.position.x, ToImY(e.position.y)};
        return true;
    case K::MouseDown:
        if (e.button == 0 && s.finger < 0 && !s.pressed) {
            s.pointer = {e.position.x, ToImY(e.position.y)};
            s.pressed = s.pressedThisFrame = true;
        }
        return true;
    case K::MouseUp:
        if (e.button == 0 && s.finger < 0 && s.pressed) {
            if (s.pressedThisFrame)
                s.releaseNextFrame = true;
            else
                s.pressed = false;
        }
        return true;
    case K::Wheel:
        // Summed, because several wheel events may arrive before BuildFrame uses them up.
        s.wheel += e.delta.y;
        return true;
    case K::Text:
        s.text += e.text;
        return true;
    case K::KeyDown:
        // Only noted here; BuildFrame closes the panel and runs the callback.
        if (e.key == KeyCode::Escape) s.back = true;
        return true;
    case K::KeyUp:
        return true;
    default:
        return false;
    }
}

std::string FindFontFile() {
    for (const auto& dir : Font::SearchFolders()) {
        std::error_code ec;
        auto p = std::filesystem::path(dir) / kFontFile;
        // The error_code overload makes a folder that cannot be read count as no match instead of
        // throwing.
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

void ApplyStyle(float px) {
    ImGuiStyle& st = ImGui::GetStyle();
    // Starts from a fresh style so nothing is left over from an earlier font size. The measures
    // are multiples of the font height: at 20 pixels the window padding is 12.
    st = ImGuiStyle();
    ImGui::StyleColorsDark(&st);
    st.WindowRounding = 0;
    st.WindowBorderSize = 0;
    st.WindowPadding = {px * 0.6f, px * 0.6f};
    st.FramePadding = {px * 0.5f, px * 0.45f};
    st.ItemSpacing = {px * 0.4f, px * 0.35f};
    st.ItemInnerSpacing = {px * 0.3f, px * 0.3f};
    st.FrameRounding = px * 0.2f;
    st.GrabMinSize = px;
    st.Colors[ImGuiCol_WindowBg] = {0.08f, 0.09f, 0.11f, 0.97f}; // the game only just shows through
    st.Colors[ImGuiCol_Header] = {0.20f, 0.32f, 0.52f, 1.f};
    st.Colors[ImGuiCol_Button] = {0.22f, 0.36f, 0.58f, 1.f};
}

void EnsureContext() {
    State& s = S();
    if (s.context) return;
    IMGUI_CHECKVERSION();
    s.context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing is written beside the game
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_IsTouchScreen;
    io.BackendPlatformName = "vantorelle-engine";
    io.BackendRendererName = "vantorelle-graphics";
    // A new context starts with an empty font atlas, so one must be built before its first frame.
    s.atlasDirty = true;
}

void BuildAtlas() {
    State& s = S();
    const float px = DebugGui::FontPixels();
    // Runs every frame but rebuilds only after new glyphs, a changed font size or a lost texture.
    if (!s.atlasDirty && s.atlasPixels == px && s.fontTexture) return;
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
    // Only characters announced through AddGlyphs join the default range, which keeps the texture
    // far smaller than the whole font would.
    builder.AddText(s.glyphs.c_str());
    s.ranges.clear();
    builder.BuildRanges(&s.ranges);
    ImFontConfig cfg;
    cfg.SizePixels = px;
    cfg.FontNo = kFontSimplifiedChinese;
    cfg.OversampleH = 1;
    cfg.OversampleV = 1;
    const std::string file = FindFontFile();
    ImFont* font = nullptr;
    if (!file.empty()) font = io.Fonts->AddFontFromFileTTF(file.c_str(), px, &cfg, s.ranges.Data);
    // The error is logged once per atlas build rather than every frame, because atlasDirty is
    // cleared below even when the fallback font is used.
    if (!font) {
        Debug::LogError(std::string("DebugGui: ") + kFontFile +
                        " is not installed; the panel shows ASCII in the built-in font");
        ImFontConfig def;
        def.SizePixels = px;
        io.Fonts->AddFontDefault(&def);
    }
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    s.fontTexture = Texture::FromPixels(w, h, pixels, "debug-gui-font");
    // ImGui holds the texture as a bare pointer, which DrawPanel casts back; fontTexture is what
    // keeps it alive.
    io.Fonts->SetTexID(static_cast<ImTextureID>(s.fontTexture.get()));
    io.Fonts->ClearTexData(); // the texture holds the pixels now
    ApplyStyle(px);
    s.atlasDirty = false;
    s.atlasPixels = px;
}

// Reads the last item submitted to ImGui, so it has to follow its widget directly. Taking off the
// layout offset turns a y of 65636 into 100 on screen. A repeated id keeps the last rectangle but
// is listed twice in the order.
void Remember(const std::string& id) {
    State& s = S();
    ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    s.building[id] = Rect{a.x, a.y - kLayoutOffset, b.x - a.x, b.y - a.y};
    s.buildingOrder.push_back(id);
}

float ValueColumn() {
    return ImGui::GetWindowWidth() * 0.56f;
}

void BuildFrame() {
    State& s = S();
    // Cleared first, so that any early return below leaves DrawPanel nothing to draw.
    s.built = false;
    if (!s.shown) return;
    if (s.back) {
        s.back = false;
        // Hidden before the callback runs, so a callback that calls Show(true) really opens the
        // panel again.
        s.shown = false;
        if (s.onBack) Engine::Guard("DebugGui back", s.onBack);
        return;
    }
    if (!s.content) return;
    EnsureContext();
    // The order matters: the atlas goes into the current context, and ImGui needs it built before
    // NewFrame.
    ImGui::SetCurrentContext(s.context);
    BuildAtlas();
    ImGuiIO& io = ImGui::GetIO();
    const float w = static_cast<float>(Graphics::IsReady() ? Graphics::ScreenWidth() : Screen::width());
    const float h = static_cast<float>(Graphics::IsReady() ? Graphics::ScreenHeight() : Screen::height());
    io.DisplaySize = {std::max(1.f, w), std::max(1.f, h) + kLayoutOffset};
    // ImGui expects a positive time step, hence the floor; unscaled time keeps the panel running
    // while the game's time is paused.
    io.DeltaTime = std::max(Time::unscaledDeltaTime, 1e-4f);
    // -FLT_MAX is ImGui's mark for no pointer and is handed on as it is.
    io.MousePos = s.pointer.y == -FLT_MAX ? s.pointer : ImVec2{s.pointer.x, s.pointer.y + kLayoutOffset};
    io.MouseDown[0] = s.pressed;
    io.MouseWheel = 0; // the panel scrolls itself
    if (!s.text.empty()) io.AddInputCharactersUTF8(s.text.c_str());
    s.text.clear();
    const float wheel = s.wheel;
    s.wheel = 0;

    ImGui::NewFrame();
    // A finger drag or the wheel scrolls, from this very frame on (positions stay positive, which
    // ImGui's rounding needs): the scroll goes to the window before it is laid out.
    if (ImGui::IsMouseDragging(ImGuiMouseButton_Left, kDragStartPixels)) {
        s.dragging = true;
        // Content follows the finger: moving up by 10 pixels is a delta of -10 and adds 10 to the
        // scroll.
        s.scroll -= io.MouseDelta.y;
    }
    if (s.dragging) ImGui::ClearActiveID(); // the press under the finger is not a tap any more
    // Comes after the clearing above on purpose: in the frame of the release, dragging is still
    // true, so the active item is dropped before ImGui could take the release as a tap.
    if (!s.pressed) s.dragging = false;
    // One wheel unit moves three font heights, 69 pixels at a font size of 23.
    s.scroll -= wheel * DebugGui::FontPixels() * 3.f;
    // The limit comes from the previous frame, as this frame's content has not been measured yet.
    s.scroll = std::clamp(s.scroll, 0.f, s.maxScroll);
    ImGuiContext& g = *ImGui::GetCurrentContext();
    // Sets the scroll in ImGui's internal next-window data, so that Begin applies it to this
    // frame's layout.
    g.NextWindowData.Flags |= ImGuiNextWindowDataFlags_HasScroll;
    g.NextWindowData.ScrollVal = {0.f, s.scroll};
    ImGui::SetNextWindowPos({0, kLayoutOffset});
    ImGui::SetNextWindowSize({io.DisplaySize.x, io.DisplaySize.y - kLayoutOffset});
    ImGui::Begin("##debug-panel", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoScrollbar);
    // Takes back the value ImGui really applied, so Reveal and the next frame start from it.
    s.scroll = ImGui::GetScrollY();
    s.inFrame = true;
    s.building.clear();
    s.buildingOrder.clear();
    Engine::Guard("DebugGui content", s.content);
    // Repeated after the content, since a widget may have become active again while it was laid
    // out.
    if (s.dragging) ImGui::ClearActiveID();
    s.inFrame = false;
    // How far ImGui lets the window scroll (from the content it measured).
    s.maxScroll = ImGui::GetScrollMaxY();
    ImGui::End();
    ImGui::Render();
    s.rects.swap(s.building);
    s.order.swap(s.buildingOrder);
    s.built = true;

    // Cleared only after ImGui has seen the press. When down and up both arrive before one build,
    // this frame shows the button down and the next one up, which is when a button reports its
    // tap.
    s.pressedThisFrame = false;
    if (s.releaseNextFrame) {
        s.releaseNextFrame = false;
        s.pressed = false;
    }
}

Color Unpack(ImU32 c) {
    return {static_cast<float>((c >> IM_COL32_R_SHIFT) & 0xFF) / 255.f,
            static_cast<float>((c >> IM_COL32_G_SHIFT) & 0xFF) / 255.f,
            static_cast<float>((c >> IM_COL32_B_SHIFT) & 0xFF) / 255.f,
            static_cast<float>((c >> IM_COL32_A_SHIFT) & 0xFF) / 255.f};
}

void DrawPanel() {
    State& s = S();
    s.stats = {};
    // The draw data belongs to the context and is valid only after a finished Render, which is
    // what built stands for.
    if (!s.shown || !s.built || !s.context || !Graphics::IsReady()) return;
    ImGui::SetCurrentContext(s.context);
    ImDrawData* data = ImGui::GetDrawData();
    if (!data || !data->Valid) return;
    std::vector<Vertex> verts;
    std::vector<int> idx;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        verts.resize(static_cast<size_t>(list->VtxBuffer.Size));
        for (int i = 0; i < list->VtxBuffer.Size; ++i) {
            const ImDrawVert& v = list->VtxBuffer[i];
            verts[static_cast<size_t>(i)] = {
                {v.pos.x, v.pos.y - kLayoutOffset}, Unpack(v.col), {v.uv.x, v.uv.y}};
        }
        s.stats.vertices += list->VtxBuffer.Size;
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            // ImGui gives clip corners, not a size, so z and w are the right and bottom edges;
            // only the y values carry the layout offset.
            const ImVec4 c{cmd.ClipRect.x, cmd.ClipRect.y - kLayoutOffset, cmd.ClipRect.z,
                           cmd.ClipRect.w - kLayoutOffset};
            if (c.z <= c.x || c.w <= c.y) continue;
            idx.resize(cmd.ElemCount);
            // IdxOffset picks where the command's indices start, and VtxOffset shifts them into
            // the list's vertex array, which is handed over whole for each command.
            for (unsigned i = 0; i < cmd.ElemCount; ++i)
                idx[i] =
                    static_cast<int>(list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i)] + cmd.VtxOffset);
            Graphics::PushClipRect(Rect{c.x, c.y, c.z - c.x, c.w - c.y});
            const auto* tex = static_cast<const Texture*>(cmd.GetTexID());
            Graphics::DrawGeometry(tex ? tex : Graphics::WhiteTexture(), verts.data(),
                                   static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
            Graphics::PopClipRect();
            ++s.stats.commands;
        }
    }
}

// The context goes before the texture because its atlas still points at it. Marking the atlas
// dirty makes the next context build its own.
void DestroyContext() {
    State& s = S();
    if (s.context) ImGui::DestroyContext(s.context);
    s.context = nullptr;
    s.fontTexture.reset();
    s.atlasDirty = true;
    s.built = false;
}

std::optional<Vec2> ResolveTarget(const std::string& rest, std::string& why) {
    return DebugGui::Reveal(rest, why);
}

// Hooks into this engine run: the frame's build and drawing, the input filter and the script targets.
void EnsureInstalled() {
    State& s = S();
    Engine& e = Engine::Instance();
    // Does nothing while the engine generation is 0 or when the hooks decline, so SetContent and
    // Show can call it every time.
    if (e.Generation() == 0 || !s.hooks.BeginInstall()) return;
    s.hooks.Keep(e.AddSystem(FramePhase::LateUpdate, BuildFrame, DebugGui::BuildOrder));
    s.hooks.Keep(e.AddSystem(FramePhase::Render, DrawPanel, DebugGui::RenderOrder));
    s.hooks.Keep(e.AddShutdownHook([] { DebugGui::Reset(); }));
    Input::SetEventFilter(TakeEvent);
    ScriptTargets::SetResolver("gui", ResolveTarget);
}

} // namespace

void DebugGui::SetContent(std::function<void()> content) {
    S().content = std::move(content);
    EnsureInstalled();
}

void DebugGui::Show(bool show) {
    State& s = S();
    EnsureInstalled();
    if (s.shown == show) return;
    s.shown = show;
    // Input is reset on opening and on closing, so a press or typed text from before does not leak
    // into the panel. The scroll position is kept, and the panel reopens where it was.
    s.pressed = s.pressedThisFrame = s.releaseNextFrame = s.dragging = s.back = false;
    s.finger = -1;
    s.pointer = {-FLT_MAX, -FLT_MAX};
    s.wheel = 0;
    s.text.clear();
    if (!show) {
        s.built = false;
        s.stats = {};
    }
}

bool DebugGui::IsShown() {
    return S().shown;
}

void DebugGui::SetOnBack(std::function<void()> onBack) {
    S().onBack = std::move(onBack);
}

void DebugGui::AddGlyphs(const std::string& utf8) {
    State& s = S();
    // Only characters not yet held make the atlas build again.
    bool fresh = false;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells the length in UTF-8: 0xE4 shifted right by 4 is 0xE, so three bytes.
        // A stray continuation byte counts as one and is skipped below like ASCII, which the
        // default range already covers.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        std::string ch = utf8.substr(i, len);
        i += len;
        if (len == 1 || s.glyphs.find(ch) != std::string::npos) continue;
        s.glyphs += ch;
        fresh = true;
    }
    if (fresh) s.atlasDirty = true;
}

float DebugGui::FontPixels() {
    const int h = Graphics::IsReady() ? Graphics::ScreenHeight() : Screen::height();
    // Rounded down to whole pixels with a floor of 16: a height of 1080 gives 23.76, so 23, while
    // 600 gives 13.2 and ends at 16.
    return std::max(16.f, std::floor(static_cast<float>(h) * 0.022f));
}

bool DebugGui::Header(const std::string& id, const std::string& caption) {
    if (!S().inFrame) return false;
    // The id scope keeps two headers with the same caption apart, including the open state ImGui
    // stores for each.
    ImGui::PushID(id.c_str());
    bool open = ImGui::CollapsingHeader(caption.c_str(), ImGuiTreeNodeFlags_DefaultOpen);
    Remember(id);
    ImGui::PopID();
    return open;
}

void DebugGui::ReadOnly(const std::string& id, const std::string& caption, const std::string& value) {
    if (!S().inFrame) return;
    ImGui::PushID(id.c_str());
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(caption.c_str());
    ImGui::SameLine(ValueColumn());
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4{0.75f, 0.85f, 1.f, 1.f});
    ImGui::TextUnformatted(value.c_str());
    ImGui::PopStyleColor();
    // The last item is the value text, so the remembered rectangle covers the value and not the
    // caption.
    Remember(id);
    ImGui::PopID();
}

bool DebugGui::Button(const std::string& id, const std::string& caption) {
    if (!S().inFrame) return false;
    ImGui::PushID(id.c_str());
    // A width of -FLT_MIN tells ImGui to stretch the button to the right edge.
    bool tapped = ImGui::Button(caption.c_str(), {-FLT_MIN, 0});
    Remember(id);
    ImGui::PopID();
    return tapped;
}

bool DebugGui::Toggle(const std::string& id, const std::string& caption, bool& value) {
    if (!S().inFrame) return false;
    ImGui::PushID(id.c_str());
    // The checkbox writes the new state into value itself; the result only says that it changed in
    // this frame.
    bool flipped = ImGui::Checkbox(caption.c_str(), &value);
    Remember(id);
    ImGui::PopID();
    return flipped;
}

int DebugGui::Stepper(const std::string& id, const std::string& caption, const std::string& value,
                      const std::string& less, const std::string& more) {
    if (!S().inFrame) return 0;
    int result = 0;
    ImGui::PushID(id.c_str());
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(caption.c_str());
    // Three rectangles are kept: the caption under the plain id and the two buttons under id/- and
    // id/+, so scripts can press either one.
    Remember(id);
    const float button = FontPixels() * 2.2f;
    const float right = ImGui::GetWindowContentRegionMax().x;
    ImGui::SameLine(ValueColumn());
    if (ImGui::Button(less.c_str(), {button, 0})) result = -1;
    Remember(id + "/-");
    ImGui::SameLine();
    // Room left between the buttons: with right = 1000, the cursor at 650, a button of 50 and a
    // spacing of 9, it is 291. A value 91 wide then starts 100 in, and one that is too wide starts
    // at the left.
    const float valueWidth =
        std::max(0.f, right - ImGui::GetCursorPosX() - button - ImGui::GetStyle().ItemSpacing.x);
    const float textWidth = ImGui::CalcTextSize(value.c_str()).x;
    const float start = ImGui::GetCursorPosX();
    ImGui::SetCursorPosX(start + std::max(0.f, (valueWidth - textWidth) / 2));
    ImGui::TextUnformatted(value.c_str());
    // Placed by the room and not by the text, so the second button stays put when the value
    // changes length.
    ImGui::SameLine(start + valueWidth + ImGui::GetStyle().ItemSpacing.x);
    if (ImGui::Button(more.c_str(), {button, 0})) result = 1;
    Remember(id + "/+");
    ImGui::PopID();
    return result;
}

std::optional<Rect> DebugGui::ItemRect(const std::string& id) {
    const auto& rects = S().rects;
    auto it = rects.find(id);
    if (it == rects.end()) return std::nullopt;
    return it->second;
}

// Scrolls just far enough to bring the item inside a margin of one font height, and returns its
// centre with y up. At h = 1080 and a margin of 23, an item at y 1100, 30 high, ends at 1130
// against a limit of 1057: it moves by 73, its centre lands at 1042 and the result is 38.
std::optional<Vec2> DebugGui::Reveal(const std::string& id, std::string& why) {
    State& s = S();
    if (!s.shown) {
        why = "the debug panel is not shown";
        return std::nullopt;
    }
    auto r = ItemRect(id);
    if (!r) {
        why = "the debug panel has no item \"" + id + "\"";
        return std::nullopt;
    }
    const float h = static_cast<float>(Screen::height());
    const float margin = FontPixels();
    float shift = 0;
    if (r->y < margin)
        shift = r->y - margin;
    else if (r->yMax() > h - margin)
        shift = r->yMax() - (h - margin);
    const float scroll = std::clamp(s.scroll + shift, 0.f, s.maxScroll);
    // The clamp may allow less than was asked, so everything below uses the distance really moved.
    const float moved = scroll - s.scroll;
    s.scroll = scroll;
    // The panel is laid out again only in the next BuildFrame, so the remembered rectangles are
    // moved now to keep further lookups right.
    for (auto& [key, rect] : s.rects)
        rect.y -= moved;
    const float cy = r->y - moved + r->height / 2;
    return Vec2{r->x + r->width / 2, h - cy};
}

std::vector<std::string> DebugGui::Items() {
    return S().order;
}

DebugGui::DrawStats DebugGui::LastDraw() {
    return S().stats;
}

float DebugGui::ScrollY() {
    return S().scroll;
}

// Also runs as the engine's shutdown hook: it drops the callbacks along with whatever they
// captured, and the ImGui context.
void DebugGui::Reset() {
    State& s = S();
    Show(false);
    s.content = nullptr;
    s.onBack = nullptr;
    s.glyphs.clear();
    s.scroll = s.maxScroll = 0;
    s.rects.clear();
    s.order.clear();
    DestroyContext();
}

} // namespace engine
