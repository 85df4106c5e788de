// The package's hook for turning a stored bundle file back into a loaded bundle (the game's
// head/tail scheme lives above the engine and implements it).
#pragma once
#include <memory>
#include <string>

#include "engine/bundle/AssetBundle.h"

namespace engine {

class IDecryptionServices {
public:
    virtual ~IDecryptionServices() = default;
    virtual std::shared_ptr<AssetBundle> LoadAssetBundle(const std::string& path,
                                                         std::string* error) const = 0;
};

} // namespace engine
