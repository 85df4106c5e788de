// Prepares a loaded level's map for drawing: the opaque background and the map layers drawn after it
// but before anything else (wholly under the treasures) become one opaque picture, so a frame copies
// one layer where it blended several, and that picture keeps its rows scaled to the zoom it is drawn at,
// so a pan copies rows. Layers that cannot be merged without changing a pixel (moved, tinted, flipped,
// another size, or with anything else the map camera draws between them) are left as they are. Sparse
// layers above the treasures need nothing here: they load as their covered spans.
#pragma once

namespace engine {
class Scene;
}

class LevelMapLayers {
public:
    // How many layers were merged into the background (0 when there was nothing to merge).
    static int Prepare(engine::Scene* scene);
};
