// The one-byte scrambling keys of our bundle files. Each is a setting (AppConfig) whose default is
// the value the shipped content was packed with; the packer takes the same defaults. They hide
// nothing secret; a different key only matters for content packed with it.
#pragma once
#include <cstdint>

namespace engine {

class BundleKeys {
public:
    static constexpr uint8_t DefaultLevelKey = 0x5A;
    static constexpr uint8_t DefaultHeadKey = 0x3C;
    static constexpr uint8_t DefaultTailKey = 0xA7;
    // Settings "bundle.levelKey", "bundle.headKey", "bundle.tailKey" (0..255), else the defaults.
    static uint8_t LevelKey();
    static uint8_t HeadKey();
    static uint8_t TailKey();
};

} // namespace engine
