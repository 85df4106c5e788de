// The mesh a UI graphic fills when its vertices are rebuilt: vertices in the graphic's local space
// (its rect transform, y up) with colour and texture coordinates (0..1, v down as the device samples),
// and triangles by index. Custom graphics override Graphic::OnPopulateMesh and add quads here.
#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct UIVertex {
    Vec3 position;
    Color color;
    Vec2 uv;
};

class VertexHelper {
public:
    void Clear() {
        _verts.clear();
        _indices.clear();
    }
    int currentVertCount() const { return static_cast<int>(_verts.size()); }
    int currentIndexCount() const { return static_cast<int>(_indices.size()); }
    void AddVert(Vec3 position, Color color, Vec2 uv) { _verts.push_back({position, color, uv}); }
    void AddVert(const UIVertex& v) { _verts.push_back(v); }
    void AddTriangle(int a, int b, int c) {
        _indices.push_back(a);
        _indices.push_back(b);
        _indices.push_back(c);
    }
    // Four corners in order (bottom-left, top-left, top-right, bottom-right), two triangles.
    void AddUIVertexQuad(const UIVertex quad[4]) {
        int start = currentVertCount();
        for (int i = 0; i < 4; ++i)
            AddVert(quad[i]);
        AddTriangle(start, start + 1, start + 2);
        AddTriangle(start + 2, start + 3, start);
    }
    // An axis-aligned quad from `min` to `max` with uv from uvMin (at min: bottom-left) to uvMax (at max).
    void AddRect(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color c) {
        UIVertex q[4] = {{{min.x, min.y, 0}, c, {uvMin.x, uvMin.y}},
                         {{min.x, max.y, 0}, c, {uvMin.x, uvMax.y}},
                         {{max.x, max.y, 0}, c, {uvMax.x, uvMax.y}},
                         {{max.x, min.y, 0}, c, {uvMax.x, uvMin.y}}};
        AddUIVertexQuad(q);
    }
    const std::vector<UIVertex>& vertices() const { return _verts; }
    const std::vector<int>& indices() const { return _indices; }
    std::vector<UIVertex>& vertices() { return _verts; }

private:
    std::vector<UIVertex> _verts;
    std::vector<int> _indices;
};

} // namespace engine
