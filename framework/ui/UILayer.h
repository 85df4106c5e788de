// The six layers a view can sit on, bottom to top. A layer's member name is also the canvas sorting
// layer its views draw in, so layers never interleave whatever their sorting orders.
#pragma once

enum class UILayer {
    SceneLayer = 0,
    BaseLayer = 1,
    MiddleLayer = 2,
    PopupLayer = 3,
    TopLayer = 4,
    NotifyLayer = 5,
};

// The member name ("SceneLayer" ... "NotifyLayer"); an out-of-range value gives "SceneLayer".
const char* UILayerName(UILayer layer);
