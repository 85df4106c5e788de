/*
 * Keeps a local-space mesh for a UI element and draws it transformed to the screen. Setters mark
 * the mesh dirty, Mesh rebuilds it on the next request through OnPopulateMesh, and DrawMeshBatches
 * applies the matrix, tint and canvas alpha on each draw. Colour is baked into the vertices, while
 * the fade tint advanced by Update is applied at draw time and so needs no rebuild.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

// The copy shares the material but starts with an untinted, idle fade and a dirty mesh, so it
// builds its own geometry.
Graphic::Graphic(const Graphic& o)
    : UIBehaviour(o), raycastTarget(o.raycastTarget), _color(o._color), _material(o._material) {}

void Graphic::SetColor(Color c) {
    if (c == _color) return;
    _color = c;
    SetVerticesDirty();
}

const std::shared_ptr<Material>& Graphic::DefaultMaterial() {
    static const std::shared_ptr<Material> def = Material::Create("UI/Default");
    return def;
}

void Graphic::SetMaterial(std::shared_ptr<Material> m) {
    if (m == _material) return;
    _material = std::move(m);
    // The version in MeshKey cannot tell two materials with equal versions apart, so a swap has to
    // force the rebuild.
    SetVerticesDirty();
}

// Starts from the tint on show, so interrupting a fade causes no jump. With useAlpha false the
// target takes the present alpha. A zero duration snaps at once, which also keeps Update from
// dividing by zero.
void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    if (!useAlpha) target.a = _tint.a;
    if (duration <= 0 || !isActiveAndEnabled()) {
        _tint = target;
        _fading = false;
        return;
    }
    _fadeFrom = _tint;
    _fadeTo = target;
    _fadeTime = 0;
    _fadeDuration = duration;
    _fadeUnscaled = ignoreTimeScale;
    _fading = true;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Color c = _tint;
    c.a = alpha;
    CrossFadeColor(c, duration, ignoreTimeScale, true);
}

void Graphic::Update() {
    if (!_fading) return;
    _fadeTime += _fadeUnscaled ? Time::unscaledDeltaTime : Time::deltaTime;
    // Capped at 1 so a long frame lands exactly on the target: 0.3 s into a 0.2 s fade gives 1,
    // not 1.5.
    float t = std::min(1.f, _fadeTime / _fadeDuration);
    _tint = Color::Lerp(_fadeFrom, _fadeTo, t);
    if (t >= 1) _fading = false;
}

void Graphic::SetVerticesDirty() {
    _dirty = true;
}

void Graphic::SetLayoutDirty() {
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

// The search begins at this object's own transform, and a disabled canvas is passed over in favour
// of one higher up.
Canvas* Graphic::canvas() const {
    for (const Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

const Texture* Graphic::mainTexture() const {
    return Graphics::WhiteTexture();
}

bool Graphic::Raycast(Vec2 screenPoint, const Camera* eventCamera) const {
    RectTransform* rt = rectTransform();
    return rt && RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint, eventCamera);
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    // The v coordinate is 1 at the bottom edge and 0 at the top.
    vh.AddRect({r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, {0, 1}, {1, 0}, _color);
}

const VertexHelper& Graphic::Mesh() {
    RectTransform* rt = rectTransform();
    uint64_t rv = rt ? rt->RectVersion() : 0;
    uint64_t key = MeshKey();
    // Rect version and key are compared by value, so changes that never called SetVerticesDirty
    // are caught as well. The dirty flag is cleared after OnPopulateMesh, so an override that sets
    // it while building has no effect.
    if (_dirty || rv != _builtRectVersion || key != _builtKey) {
        _mesh.Clear();
        OnPopulateMesh(_mesh);
        _dirty = false;
        _builtRectVersion = rv;
        _builtKey = key;
        ++_meshBuilds;
    }
    return _mesh;
}

void Graphic::DrawUI(const UIDrawContext& ctx) {
    const VertexHelper& mesh = Mesh();
    DrawMesh(ctx, mainTexture(), mesh);
}

void Graphic::DrawMesh(const UIDrawContext& ctx, const Texture* texture, const VertexHelper& mesh) {
    Batch b{texture, 0, mesh.currentIndexCount()};
    DrawMeshBatches(ctx, mesh, &b, 1);
}

void Graphic::DrawMeshBatches(const UIDrawContext& ctx, const VertexHelper& mesh, const Batch* batches,
                              int count) {
    if (mesh.currentIndexCount() == 0 || !ctx.render) return;
    Color tint = _tint;
    tint.a *= ctx.alpha;
    if (tint.a <= 0) return;
    Mat4 m = ctx.render->worldToScreen * transform()->localToWorldMatrix();
    const auto& src = mesh.vertices();
    _screenVerts.resize(src.size());
    // The bounds start inside out so that the first vertex replaces all four values.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (size_t i = 0; i < src.size(); ++i) {
        Vec3 p = m.MultiplyPoint(src[i].position);
        _screenVerts[i].position = {p.x, p.y};
        _screenVerts[i].color = src[i].color * tint;
        _screenVerts[i].uv = src[i].uv;
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // Skip what lies wholly outside the clip or the target (long scroll lists).
    Rect bounds{x0, y0, x1 - x0, y1 - y0};
    Rect target{0, 0, static_cast<float>(ctx.render->targetWidth),
                static_cast<float>(ctx.render->targetHeight)};
    // Zero-width bounds are exempt from both culls and go on to be drawn.
    if (ctx.clipped && !bounds.Overlaps(ctx.clip) && bounds.width > 0) return;
    if (target.width > 0 && !bounds.Overlaps(target) && bounds.width > 0) return;
    for (int b = 0; b < count; ++b) {
        const Batch& batch = batches[b];
        if (batch.indexCount <= 0) continue;
        // Batches differ in texture and index range but share the whole vertex array, so indices
        // need no rebasing.
        Graphics::DrawGeometry(batch.texture ? batch.texture : Graphics::WhiteTexture(), _screenVerts.data(),
                               static_cast<int>(_screenVerts.size()),
                               mesh.indices().data() + batch.indexStart, batch.indexCount);
    }
}

} // namespace engine
