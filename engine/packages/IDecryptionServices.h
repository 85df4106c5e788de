// The package's hook for turning a stored bundle file back into a loaded bundle (the game's
// head/tail scheme lives above the engine and implements it), at once or in the background. The
// hook hands back the stream the bundle reads from; the package keeps it for as long as the bundle
// stays loaded.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/ByteSource.h"
#include "engine/packages/AsyncOperationBase.h"

namespace engine {

// What the package knows of a stored bundle file when it asks for it to be loaded.
struct DecryptFileInfo {
    std::string bundleName;
    std::string fileLoadPath;
    // CRC-32 of the file as stored (before unscrambling), from the manifest; none when the manifest
    // gives none, and then nothing is checked.
    std::optional<uint32_t> fileLoadCRC;

    // The manifest's CRC text (up to 8 hex digits); none when empty or not hexadecimal.
    static std::optional<uint32_t> ParseCrc(const std::string& hex) {
        if (hex.empty() || hex.size() > 8) return std::nullopt;
        uint32_t v = 0;
        for (char c : hex) {
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            if (d < 0) return std::nullopt;
            v = v << 4 | static_cast<uint32_t>(d);
        }
        return v;
    }
};

// A bundle loading in the background. Done on the main loop: succeeded with the bundle, or failed
// with the reason and no bundle.
class AssetBundleCreateRequest : public AsyncOperationBase {
public:
    const std::shared_ptr<AssetBundle>& assetBundle() const { return _bundle; }
    void Complete(std::shared_ptr<AssetBundle> bundle) {
        _bundle = std::move(bundle);
        Succeed();
    }

private:
    std::shared_ptr<AssetBundle> _bundle;
};

class IDecryptionServices {
public:
    virtual ~IDecryptionServices() = default;
    // Null with `error` set when the file cannot be read, fails its CRC or is not a bundle;
    // `managedStream` is set to what the bundle reads from when it loads.
    virtual std::shared_ptr<AssetBundle> LoadAssetBundle(const DecryptFileInfo& info,
                                                         std::shared_ptr<const ByteSource>& managedStream,
                                                         std::string* error) const = 0;
    // The file is read and checked at once and `managedStream` set as above; the bundle is then
    // opened in the background and the request finishes on the main loop. A file that cannot be read
    // or fails its CRC gives a request failed at once and no stream.
    virtual std::shared_ptr<AssetBundleCreateRequest>
    LoadAssetBundleAsync(const DecryptFileInfo& info,
                         std::shared_ptr<const ByteSource>& managedStream) const = 0;
};

} // namespace engine
