// Draws a whole texture (or a part of it, by a uv rectangle with origin bottom-left) in its rectangle:
// camera pictures and other textures that are not sprites.
#pragma once
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
    VT_COMPONENT(RawImage)
public:
    RawImage() = default;
    RawImage(const RawImage& o) = default;

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture> t);
    // Normalised, origin bottom-left: (0, 0, 1, 1) is the whole texture.
    Rect uvRect() const { return _uvRect; }
    void SetUVRect(Rect r);
    void SetNativeSize();

    const Texture* mainTexture() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<Texture> _texture;
    Rect _uvRect{0, 0, 1, 1};
};

} // namespace engine
