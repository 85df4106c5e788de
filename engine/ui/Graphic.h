// Base of everything a canvas draws: a colour, whether pointer rays may hit it, an optional material,
// and a mesh in local space that is rebuilt only when something it depends on changed (vertices
// dirty, rect resized, material changed). Drawing transforms the cached mesh to the screen, so a
// graphic that does not change costs one geometry call per frame. Colour fades for widget
// transitions multiply on top without rebuilding.
#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Material.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIDrawContext.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Canvas;
class Camera;

class Graphic : public UIBehaviour {
public:
    static constexpr const char* StaticTypeName() { return "Graphic"; }
    Graphic() = default;
    Graphic(const Graphic& o);

    const Color& color() const { return _color; }
    void SetColor(Color c);
    bool raycastTarget = true;

    // The material in use: the one set, else the shared default (plain colour and texture), never null.
    const std::shared_ptr<Material>& material() const { return _material ? _material : DefaultMaterial(); }
    static const std::shared_ptr<Material>& DefaultMaterial();
    void SetMaterial(std::shared_ptr<Material> m);

    // Fades the transition tint (multiplied over the colour) to `target` over `duration` seconds.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    Color tintColor() const { return _tint; }

    void SetVerticesDirty();
    void SetLayoutDirty();
    void SetAllDirty() {
        SetVerticesDirty();
        SetLayoutDirty();
    }

    // The canvas this graphic belongs to (nearest enabled canvas above), or null.
    Canvas* canvas() const;
    // The texture the mesh samples; the device's white texture when none.
    virtual const Texture* mainTexture() const;
    // True when `screenPoint` (pixels, bottom-left origin) falls on this graphic for pointer rays.
    virtual bool Raycast(Vec2 screenPoint, const Camera* eventCamera) const;

    // Draws the cached mesh (rebuilding it first when dirty).
    virtual void DrawUI(const UIDrawContext& ctx);
    // The cached mesh, rebuilt when dirty (tests read it).
    const VertexHelper& Mesh();
    uint64_t MeshBuildCount() const { return _meshBuilds; }

    void Update() override;
    void OnEnable() override { SetAllDirty(); }
    void OnDisable() override { SetLayoutDirty(); }
    void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }

protected:
    virtual void OnPopulateMesh(VertexHelper& vh);
    // Extra state whose change requires a rebuild (text raster scale, material values).
    virtual uint64_t MeshKey() const { return material()->version(); }
    void DrawMesh(const UIDrawContext& ctx, const Texture* texture, const VertexHelper& mesh);
    // One texture per index range of the same mesh (text spread over several glyph pages).
    struct Batch {
        const Texture* texture;
        int indexStart, indexCount;
    };
    void DrawMeshBatches(const UIDrawContext& ctx, const VertexHelper& mesh, const Batch* batches, int count);

private:
    Color _color = Color::White();
    std::shared_ptr<Material> _material;
    Color _tint = Color::White();
    Color _fadeFrom, _fadeTo;
    float _fadeTime = 0, _fadeDuration = 0;
    bool _fading = false, _fadeUnscaled = false;
    VertexHelper _mesh;
    bool _dirty = true;
    uint64_t _builtRectVersion = 0;
    uint64_t _builtKey = 0;
    uint64_t _meshBuilds = 0;
    std::vector<Vertex> _screenVerts; // reused between frames
};

} // namespace engine
