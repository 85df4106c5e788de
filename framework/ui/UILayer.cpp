/*
 * Maps each layer value to a string literal, so the returned pointer stays valid for the whole run
 * and must not be freed.
 */
#include "framework/ui/UILayer.h"

const char* UILayerName(UILayer layer) {
    switch (layer) {
    case UILayer::SceneLayer:
        return "SceneLayer";
    case UILayer::BaseLayer:
        return "BaseLayer";
    case UILayer::MiddleLayer:
        return "MiddleLayer";
    case UILayer::PopupLayer:
        return "PopupLayer";
    case UILayer::TopLayer:
        return "TopLayer";
    case UILayer::NotifyLayer:
        return "NotifyLayer";
    }
    return "SceneLayer";
}
