/*
 * Runs registered label callbacks in the engine's Render phase and draws the text they request.
 * AddHandler stores a callback and hooks the pass into the engine; RunInterfacePass opens the
 * window in which Label accepts calls, and Label turns a cached text layout into quads batched by
 * glyph page. Handlers, drawn records, cache and frame counter share one static state, which
 * carries over when the engine's generation changes.
 */
#include "engine/ui/ScreenLabels.h"

#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

namespace {
struct Handler {
    int token;
    Ref<Behaviour> owner;
    std::function<void()> fn;
};
struct CachedLayout {
    TextLayout layout;
    int64_t usedFrame = 0;
};
struct State {
    std::vector<Handler> handlers;
    int nextToken = 1;
    uint64_t generation = 0;
    bool inPass = false;
    std::vector<ScreenLabels::Drawn> drawn;
    std::map<std::string, CachedLayout> cache;
    int64_t frame = 0;
};
State& S() {
    static State s;
    return s;
}

// Adds the render system once per engine generation, since the handler list outlives a generation
// but the hook is tied to one. At generation 0 nothing is hooked, and the next AddHandler tries
// again.
void EnsureHooked() {
    Engine& e = Engine::Instance();
    if (e.Generation() == 0 || S().generation == e.Generation()) return;
    S().generation = e.Generation();
    e.AddSystem(
        FramePhase::Render, [] { ScreenLabels::RunInterfacePass(); }, ScreenLabels::RenderOrder);
}

// The key holds what shapes the layout; colour is left out because Label applies it per vertex.
// The returned reference stays valid while a handler runs, as entries are erased only after the
// handlers finish.
const TextLayout& LayoutFor(const Rect& rect, const std::string& text, const LabelStyle& style) {
    std::string key = text + '\x1f' + std::to_string(style.fontSize) + '\x1f' + std::to_string(rect.width) +
                      'x' + std::to_string(rect.height) + '\x1f' +
                      std::to_string(static_cast<int>(style.alignment)) + (style.wordWrap ? "w" : "") +
                      (style.bold ? "b" : "");
    auto& c = S().cache[key];
    // Zero marks a new entry: the frame counter is raised before handlers run, so a used entry
    // holds at least 1.
    if (c.usedFrame == 0) {
        TextGenerationSettings s;
        s.fontSize = style.fontSize;
        s.fontStyle = style.bold ? FontStyle::Bold : FontStyle::Normal;
        s.alignment = style.alignment;
        s.horizontalOverflow = style.wordWrap ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
        s.verticalOverflow = VerticalWrapMode::Overflow;
        s.generationExtents = {rect.width, rect.height};
        s.pivot = {0, 1}; // quads relative to the top-left corner
        c.layout = TextGenerator::Generate(text, s);
    }
    c.usedFrame = S().frame;
    return c.layout;
}
} // namespace

int ScreenLabels::AddHandler(Behaviour* owner, std::function<void()> onGui) {
    EnsureHooked();
    int t = S().nextToken++;
    S().handlers.push_back({t, Ref<Behaviour>(owner), std::move(onGui)});
    return t;
}

void ScreenLabels::RemoveHandler(int token) {
    std::erase_if(S().handlers, [token](const Handler& h) { return h.token == token; });
}

const std::vector<ScreenLabels::Drawn>& ScreenLabels::LastPass() {
    return S().drawn;
}

void ScreenLabels::Label(const Rect& rect, const std::string& text, const LabelStyle& style) {
    State& s = S();
    if (!s.inPass) return;
    // Recorded before the device check, so LastPass also reports labels when nothing can be drawn.
    s.drawn.push_back({rect, text, style});
    if (!Graphics::IsReady() || text.empty()) return;
    const TextLayout& l = LayoutFor(rect, text, style);
    std::map<int, std::vector<Vertex>> byPage;
    for (const auto& q : l.quads) {
        // Quads are y up from the top-left corner; the screen runs y down.
        float x0 = rect.x + q.min.x, x1 = rect.x + q.max.x;
        // With rect.y 100 and a quad from y -12 to -2, the screen span is 102 to 112.
        float y0 = rect.y - q.max.y, y1 = rect.y - q.min.y;
        auto& v = byPage[q.page];
        v.push_back({{x0, y0}, style.textColor, {q.uvMin.x, q.uvMin.y}});
        v.push_back({{x1, y0}, style.textColor, {q.uvMax.x, q.uvMin.y}});
        v.push_back({{x1, y1}, style.textColor, {q.uvMax.x, q.uvMax.y}});
        v.push_back({{x0, y1}, style.textColor, {q.uvMin.x, q.uvMax.y}});
    }
    for (auto& [page, verts] : byPage) {
        std::vector<int> idx;
        idx.reserve(verts.size() / 4 * 6);
        // Four vertices become two triangles; the second quad uses indices 4, 5, 6, 6, 7, 4.
        for (int i = 0; i < static_cast<int>(verts.size()); i += 4)
            for (int k : {0, 1, 2, 2, 3, 0})
                idx.push_back(i + k);
        Graphics::DrawGeometry(GlyphAtlas::Instance().PageTexture(page), verts.data(),
                               static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
    }
}

void ScreenLabels::RunInterfacePass() {
    State& s = S();
    ++s.frame;
    s.drawn.clear();
    std::erase_if(s.handlers, [](const Handler& h) { return !h.owner; });
    // Iterates over a copy, so a handler may add or remove handlers; such changes take effect in
    // the next pass.
    auto handlers = s.handlers;
    s.inPass = true;
    for (auto& h : handlers) {
        Behaviour* b = h.owner.Get();
        // Checked again here because an earlier handler in this pass may have destroyed or
        // disabled the owner.
        if (!b || !b->isActiveAndEnabled()) continue;
        Engine::Guard("OnGUI", h.fn);
    }
    s.inPass = false;
    // Layouts not used for a few frames are dropped, so changing texts do not pile up.
    for (auto it = s.cache.begin(); it != s.cache.end();)
        it = s.frame - it->second.usedFrame > 2 ? s.cache.erase(it) : std::next(it);
}

} // namespace engine
