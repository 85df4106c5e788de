#include "game/data/ExtensionUtil.h"

#include "engine/core/Component.h"

void ExtensionUtil::UpdateActive(engine::Component* component, bool active) {
    if (component) UpdateActive(component->gameObject(), active);
}

void ExtensionUtil::UpdateActive(engine::GameObject* go, bool active) {
    if (go && go->activeSelf() != active) go->SetActive(active);
}

std::string ExtensionUtil::EscapeURL(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

DelayedHandle ExtensionUtil::StartDelayed(engine::Behaviour* behaviour, float seconds,
                                          std::function<void()> callback) {
    if (!behaviour || !behaviour->gameObject()) return {};
    return GetOrAddComponent<DelayedCallRunner>(behaviour)->AfterSeconds(seconds, std::move(callback));
}

DelayedHandle ExtensionUtil::StartDelayed(engine::Behaviour* behaviour, int frames,
                                          std::function<void()> callback) {
    if (!behaviour || !behaviour->gameObject()) return {};
    if (frames <= 0) {
        if (callback) callback();
        return {};
    }
    return GetOrAddComponent<DelayedCallRunner>(behaviour)->AfterFrames(frames, std::move(callback));
}

void ExtensionUtil::StopDelayed(const DelayedHandle& handle) {
    if (auto* runner = handle.runner.Get()) runner->Stop(handle.id);
}
