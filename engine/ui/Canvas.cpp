/*
 * Fits root canvases to the screen or to their camera, and draws a canvas by flattening the tree
 * below it into a list. Before rendering, a shared step lets each root's scaler set the scale
 * factor, then derives size, scale and position from it unless the canvas lives in world space.
 * Draw asks CollectPass for the graphics in hierarchy order, each with combined alpha, a ray flag
 * and an index into a clip list, and turns them into clip pushes and graphic calls. Nested
 * canvases take mode, camera and scale from their topmost enabled canvas.
 */
#include "engine/ui/Canvas.h"

#include "engine/assets/ComponentRegistry.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

VT_REGISTER_COMPONENT(Canvas, [](FieldReader& r, Canvas& c) {
    r.ReadEnum("renderMode", c.renderMode, {"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"});
    r.ReadRef("worldCamera", c.worldCamera);
    r.Read("planeDistance", c.planeDistance);
    r.Read("overrideSorting", c.overrideSorting);
    std::string layer;
    // The layer goes through its setter, and only when the read succeeds, so a failed read leaves
    // the canvas's layer alone.
    if (r.Read("sortingLayerName", layer)) c.SetSortingLayerName(layer);
    r.Read("sortingOrder", c.sortingOrder);
    r.Read("referencePixelsPerUnit", c.referencePixelsPerUnit);
})

namespace {
// Non-zero once the placement step is registered, so enabling many canvases adds it a single time.
int placementStep = 0;

void EnsurePlacementStep() {
    UISystem::EnsureRegistered();
    if (placementStep) return;
    placementStep = UISystem::AddPreRenderStep([] {
        // The list also holds nested canvases with override sorting; those are skipped because
        // their root decides the placement.
        for (Canvas* c : Canvas::DrawnCanvases())
            if (c->isRootCanvas()) c->UpdateRootPlacement();
    });
}

// What the canvas walk looks for in a component, by its dynamic type. The walk visits every object
// under a canvas twice a frame (its drawing and the pointer's raycast), and a dynamic_cast that fails
// compares type names all the way up the hierarchy, so the answer for each type is found once.
enum Kind : uint8_t { kCanvas = 1, kGroup = 2, kMask = 4, kRectMask = 8, kGraphic = 16 };

// The bits add up, and a subclass gets the bit of its base because dynamic_cast accepts it. The
// key is the address of the type_info; a type with two such objects across modules merely gets two
// entries with the same answer.
uint8_t KindOf(Component& c) {
    static std::unordered_map<const std::type_info*, uint8_t> kinds; // main thread, like drawing
    const std::type_info* type = &typeid(c);
    auto it = kinds.find(type);
    if (it != kinds.end()) return it->second;
    uint8_t kind = (dynamic_cast<Canvas*>(&c) ? kCanvas : 0) | (dynamic_cast<CanvasGroup*>(&c) ? kGroup : 0) |
                   (dynamic_cast<Mask*>(&c) ? kMask : 0) | (dynamic_cast<RectMask2D*>(&c) ? kRectMask : 0) |
                   (dynamic_cast<Graphic*>(&c) ? kGraphic : 0);
    kinds.emplace(type, kind);
    return kind;
}

// The component as T when its kind says it is one.
template <class T> T* As(Component& c, uint8_t kind) {
    // The static_cast rests entirely on the bit, so the caller must pass the kind that belongs to
    // T.
    return KindOf(c) & kind ? static_cast<T*>(&c) : nullptr;
}

// The first enabled mask in component order decides. Only a Mask can ask for its own graphic to be
// hidden; a RectMask2D found first leaves the flag false.
bool IsClipper(const GameObject* go, bool& hideGraphic) {
    hideGraphic = false;
    for (auto& c : go->components()) {
        if (auto* m = As<Mask>(*c, kMask); m && m->enabled()) {
            hideGraphic = !m->showMaskGraphic;
            return true;
        }
        if (auto* r = As<RectMask2D>(*c, kRectMask); r && r->enabled()) return true;
    }
    return false;
}

// The object's first canvas, as GetComponent<Canvas> finds it.
Canvas* CanvasOf(const GameObject* go) {
    // A disabled canvas is returned too, so callers have to test enabled() themselves.
    for (auto& c : go->components())
        if (auto* canvas = As<Canvas>(*c, kCanvas)) return canvas;
    return nullptr;
}

// Screen rectangle (target pixels) of a rect transform's corners under a matrix.
Rect ScreenBounds(const RectTransform* rt, const Mat4& worldToScreen) {
    // The result is axis-aligned: a 100 by 100 square turned by 45 degrees gives a box about 141
    // wide, so a rotated mask clips to its bounding box.
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto& c : corners) {
        Vec3 p = worldToScreen.MultiplyPoint(c);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}
} // namespace

Canvas::Canvas() = default;
// _lastWorldPixelsPerUnit is not copied; a copy starts at 1 until its first world-space draw
// measures it.
Canvas::Canvas(const Canvas& o)
    : Renderer(o), renderMode(o.renderMode), worldCamera(o.worldCamera), planeDistance(o.planeDistance),
      overrideSorting(o.overrideSorting), referencePixelsPerUnit(o.referencePixelsPerUnit),
      _scaleFactor(o._scaleFactor) {}
Canvas::~Canvas() = default;

// Zero, negative and NaN factors become 1, because UpdateRootPlacement divides the screen size by
// this value.
void Canvas::SetScaleFactor(float s) {
    _scaleFactor = s > 0 ? s : 1.f;
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

// The loop does not stop at the first canvas it meets, so the last hit, the topmost enabled one,
// wins. Without any, the canvas is its own root.
Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (const Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return const_cast<Canvas*>(root);
}

RenderMode Canvas::EffectiveRenderMode() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceCamera && !root->worldCamera)
        return RenderMode::ScreenSpaceOverlay;
    return root->renderMode;
}

const Camera* Canvas::EventCamera() const {
    const Canvas* root = rootCanvas();
    switch (EffectiveRenderMode()) {
    case RenderMode::ScreenSpaceOverlay:
        return nullptr;
    case RenderMode::ScreenSpaceCamera:
        return root->worldCamera.Get();
    case RenderMode::WorldSpace:
        return root->worldCamera ? root->worldCamera.Get() : Camera::main();
    }
    return nullptr;
}

// Works on log2 so that steps are equal ratios: s = 1.5 gives 0.585, times 4 is 2.34, rounded to
// 2, and 2^(2/4) is about 1.41. World space uses the scale measured by the latest Draw, the other
// modes the scaler's factor.
float Canvas::PixelsPerUnit() const {
    const Canvas* root = rootCanvas();
    float s =
        EffectiveRenderMode() == RenderMode::WorldSpace ? root->_lastWorldPixelsPerUnit : root->_scaleFactor;
    if (!(s > 0)) return 1.f;
    // Quarter-octave steps: a zooming camera re-rasters text a few times, not every frame.
    float q = std::exp2(std::round(std::log2(s) * 4.f) / 4.f);
    return std::clamp(q, 0.125f, 4.f);
}

bool Canvas::DrawsItself() const {
    return isRootCanvas() || overrideSorting;
}

bool Canvas::IsScreenOverlay() const {
    return DrawsItself() && EffectiveRenderMode() == RenderMode::ScreenSpaceOverlay;
}

const Camera* Canvas::OwnerCamera() const {
    if (EffectiveRenderMode() == RenderMode::ScreenSpaceCamera) return rootCanvas()->worldCamera.Get();
    return nullptr;
}

// Placing at once gives a newly enabled root its proper size before the next pre-render step comes
// round.
void Canvas::OnEnable() {
    EnsurePlacementStep();
    if (isRootCanvas()) UpdateRootPlacement();
}

void Canvas::UpdateRootPlacement() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt || !isRootCanvas()) return;
    // The scaler must run before _scaleFactor is read below, or the rectangle would be sized with
    // the previous factor.
    if (auto* scaler = gameObject()->GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        scaler->Handle();
    RenderMode mode = EffectiveRenderMode();
    if (mode == RenderMode::WorldSpace) return;
    const Camera* cam = mode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
    float w = cam ? static_cast<float>(cam->pixelWidth()) : static_cast<float>(Screen::width());
    float h = cam ? static_cast<float>(cam->pixelHeight()) : static_cast<float>(Screen::height());
    float s = _scaleFactor;
    // The size is in canvas units: a 1920 by 1080 screen at factor 2 gives 960 by 540. The
    // anchored position is only passed through, since SetPosition at the end decides where the
    // canvas sits.
    rt->SetLayout({0, 0}, {0, 0}, {0.5f, 0.5f}, rt->anchoredPosition(), {w / s, h / s});
    Vec3 pos{w / 2, h / 2, 0};
    float unit = s; // world units per canvas unit
    float rot = 0;
    if (cam) {
        // Height of the camera's view in world units at the canvas plane; an orthographic size is
        // half the height, hence the 2.
        float viewHeight = cam->orthographic
                               ? 2 * cam->orthographicSize
                               : 2 * planeDistance * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
        // Makes the canvas fill the view: with a view height of 10, h = 1080 and s = 2, a unit is
        // 20 / 1080, and the 540 canvas units of height span 10 world units again.
        unit = viewHeight * s / std::max(1.f, h);
        rot = cam->transform()->rotationZ();
        pos = cam->transform()->position() + Vec3{0, 0, planeDistance};
    }
    Transform* parent = rt->parent();
    Vec3 ps = parent ? parent->lossyScale() : Vec3::One();
    // Dividing by the parent's scale cancels it, so a parent at 2 and a unit of 1 give a local
    // scale of 0.5. A parent scale of zero cannot be cancelled and is left out of the division.
    rt->SetLocalScale({ps.x != 0 ? unit / ps.x : unit, ps.y != 0 ? unit / ps.y : unit, 1});
    rt->SetRotationZ(rot);
    rt->SetPosition(pos);
}

void Canvas::ForceUpdateCanvases() {
    // Roots are placed first so that the layout passes after them work with the current root
    // sizes.
    for (Canvas* c : DrawnCanvases())
        if (c->isRootCanvas()) c->UpdateRootPlacement();
    LayoutRebuilder::RebuildPending();
}

std::vector<Canvas*> Canvas::DrawnCanvases() {
    std::vector<Canvas*> out;
    for (const Ref<Renderer>& r : Renderer::All()) {
        auto* c = dynamic_cast<Canvas*>(r.Get());
        if (c && !c->IsDestroyPending() && c->isActiveAndEnabled() && c->DrawsItself()) out.push_back(c);
    }
    return out;
}

void Canvas::CollectPass(Pass& pass, bool forRaycast) const {
    pass.entries.clear();
    pass.clips.clear();
    pass.clipParents.clear();
    GameObject* self = gameObject();
    // Groups and masks above a nested canvas still apply to it.
    int clip = 0;
    std::vector<const RectTransform*> above;
    for (const Transform* t = transform()->parent(); t; t = t->parent()) {
        bool hide;
        if (IsClipper(t->gameObject(), hide))
            if (auto* rt = dynamic_cast<const RectTransform*>(t)) above.push_back(rt);
    }
    // The list was gathered from the inside out, so it is reversed to put outer clips first. Every
    // clip then has a parent with a smaller index, which Draw needs to resolve all of them in one
    // forward loop.
    for (auto it = above.rbegin(); it != above.rend(); ++it) {
        pass.clips.push_back(*it);
        pass.clipParents.push_back(clip);
        clip = static_cast<int>(pass.clips.size());
    }
    // Starts from the parent because Visit applies the canvas object's own groups; starting at the
    // object itself would count a group alpha of 0.5 twice, as 0.25.
    const GameObject* parentGo = transform()->parent() ? transform()->parent()->gameObject() : nullptr;
    float alpha = parentGo ? CanvasGroup::AlphaFor(parentGo) : 1.f;
    bool blocks = parentGo ? CanvasGroup::BlocksRaycastsFor(parentGo) : true;

    struct Walker {
        Pass& pass;
        const GameObject* self;
        bool forRaycast;
        void Visit(const GameObject* go, float alpha, bool blocks, int clip) {
            // The starting object is exempt, otherwise a canvas with override sorting would end
            // its own walk here.
            if (go != self) {
                if (auto* c = CanvasOf(go); c && c->enabled() && c->overrideSorting) return;
            }
            // alpha and blocks are by-value parameters, so a group changes them for this object
            // and its subtree but not for siblings.
            for (auto& comp : go->components()) {
                auto* g = As<CanvasGroup>(*comp, kGroup);
                if (!g || !g->enabled()) continue;
                alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
                blocks = g->ignoreParentGroups ? g->blocksRaycasts : (blocks && g->blocksRaycasts);
            }
            if (!forRaycast && alpha <= 0) return; // nothing below shows
            bool hideOwn = false;
            int childClip = clip;
            if (IsClipper(go, hideOwn)) {
                if (auto* rt = dynamic_cast<const RectTransform*>(go->transform())) {
                    pass.clips.push_back(rt);
                    pass.clipParents.push_back(clip);
                    childClip = static_cast<int>(pass.clips.size());
                }
            }
            for (auto& comp : go->components()) {
                auto* g = As<Graphic>(*comp, kGraphic);
                if (!g || !g->enabled()) continue;
                // A hidden mask graphic is left out of drawing but kept for rays, where it takes
                // the clip outside its mask; a shown one takes the mask's own clip.
                if (!forRaycast && hideOwn) continue;
                // The mask's own graphic is clipped by the masks above it only.
                pass.entries.push_back({g, alpha, blocks, hideOwn ? clip : childClip});
            }
            const Transform* t = go->transform();
            for (int i = 0; i < t->childCount(); ++i) {
                const GameObject* k = t->GetChild(i)->gameObject();
                if (k->activeSelf() && !k->IsDestroyPending()) Visit(k, alpha, blocks, childClip);
            }
        }
    } walker{pass, self, forRaycast};
    walker.Visit(self, alpha, blocks, clip);
}

void Canvas::Draw(const RenderContext& ctx) {
    if (!DrawsItself() || !transform()) return;
    Canvas* root = rootCanvas();
    // Measures how many pixels one canvas unit covers in this view. It is stored on the root,
    // where PixelsPerUnit reads it further down, so it has to come first.
    if (EffectiveRenderMode() == RenderMode::WorldSpace) {
        Vec3 a = ctx.worldToScreen.MultiplyPoint(root->transform()->TransformPoint({0, 0, 0}));
        Vec3 b = ctx.worldToScreen.MultiplyPoint(root->transform()->TransformPoint({1, 0, 0}));
        root->_lastWorldPixelsPerUnit = Vec2::Distance(a.xy(), b.xy());
    }
    static Pass pass; // reused; drawing never re-enters
    CollectPass(pass, false);
    std::vector<Rect> clipRects(pass.clips.size());
    for (size_t i = 0; i < pass.clips.size(); ++i) {
        Rect r = ScreenBounds(pass.clips[i], ctx.worldToScreen);
        int parent = pass.clipParents[i];
        // The parent's rectangle is already cut by its own parents, so one intersection per clip
        // covers the whole chain.
        clipRects[i] = parent ? Intersect(r, clipRects[parent - 1]) : r;
    }
    UIDrawContext d;
    d.render = &ctx;
    d.canvas = root;
    d.pixelsPerUnit = PixelsPerUnit();
    int active = 0;
    for (const Entry& e : pass.entries) {
        // At most one clip rectangle is pushed at a time, since each already includes its parents;
        // a change pops the old one before pushing the new. Despite its name, clipDepth is a list
        // index plus one.
        if (e.clipDepth != active) {
            if (active) Graphics::PopClipRect();
            if (e.clipDepth) Graphics::PushClipRect(clipRects[e.clipDepth - 1]);
            active = e.clipDepth;
        }
        // Skipping leaves the empty clip pushed; active still records it, so the next change or
        // the end of the loop pops it.
        if (active && (clipRects[active - 1].width <= 0 || clipRects[active - 1].height <= 0)) continue;
        d.alpha = ctx.alpha * e.alpha;
        d.clipped = active != 0;
        if (active) d.clip = clipRects[active - 1];
        e.graphic->DrawUI(d);
    }
    if (active) Graphics::PopClipRect();
}

} // namespace engine
