/*
 * Reads a key from the settings at each call and falls back to its default when the setting is
 * missing or does not fit one byte.
 */
#include "engine/bundle/BundleKeys.h"

#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"

namespace engine {

static uint8_t KeySetting(const char* name, uint8_t def) {
    int v = AppConfig::GetInt(name, def);
    // Checked before narrowing, since 256 would otherwise become key 0, which leaves bytes
    // unscrambled.
    if (v < 0 || v > 255) {
        Debug::LogError(std::string("setting ") + name + " must be 0..255; using the default");
        return def;
    }
    return static_cast<uint8_t>(v);
}

uint8_t BundleKeys::LevelKey() {
    return KeySetting("bundle.levelKey", DefaultLevelKey);
}
uint8_t BundleKeys::HeadKey() {
    return KeySetting("bundle.headKey", DefaultHeadKey);
}
uint8_t BundleKeys::TailKey() {
    return KeySetting("bundle.tailKey", DefaultTailKey);
}

} // namespace engine
