// Loads assets by address through a chain of providers: by default the content folder, then the
// content pipeline's generated folder (rasterised sprites); the package layer adds its own provider.
// Typed loads decode the bytes and cache the result by address (textures, sprites and clips weakly,
// so one address gives one live object while it is in use; parsed templates until ClearCache). Bad or unknown
// addresses are logged and give null/false; nothing here throws. Releasing by tag is the resource kit's
// business, not this class's.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/IAssetProvider.h"

namespace engine {

class Texture;
class Sprite;
class AudioClip;
class Template;

class AssetDatabase {
public:
    // Providers are asked in order; the first that has an address serves it. `first` puts the new one
    // in front (a package overriding the content folder).
    static void AddProvider(std::shared_ptr<IAssetProvider> provider, bool first = false);
    static void RemoveProvider(const std::shared_ptr<IAssetProvider>& provider);
    // No providers at all (tests install their own).
    static void ClearProviders();
    // The content folder, then the generated folder. Used on first load when nothing was set up.
    static void UseDefaultProviders();
    static std::vector<std::shared_ptr<IAssetProvider>> Providers();

    // Setting "assets.contentDir", else the source tree's content/ folder.
    static std::string ContentRoot();
    // Setting "assets.generatedDir", else the build's generated/ folder.
    static std::string GeneratedRoot();

    static bool Exists(const std::string& address);
    // Raw bytes; false with a logged error when the address is invalid or no provider has it.
    static bool LoadBytes(const std::string& address, std::vector<uint8_t>& out);
    static std::optional<std::string> LoadText(const std::string& address);
    // A parsed template or scene document (.prefab, .scene); null with logged errors.
    static std::shared_ptr<const Template> LoadTemplate(const std::string& address);
    // PNG/JPEG bytes as a texture.
    static std::shared_ptr<Texture> LoadTexture(const std::string& address);
    // The textures of `addresses` in that order, decoded side by side on worker threads while the
    // caller waits (a level's pictures, in the time one of them alone would take): bytes are read
    // first, then decoded in parallel, and the textures join the cache, where LoadTexture and
    // LoadSprite then find them. Null for one that failed (logged). Main thread, like the other loads.
    static std::vector<std::shared_ptr<Texture>> LoadTextures(const std::vector<std::string>& addresses);
    // A PNG with its optional sidecar "<name>.sprite.json" (pivot, border, pixels per unit, rect).
    static std::shared_ptr<Sprite> LoadSprite(const std::string& address);
    // WAV, OGG or MP3 bytes as a clip (the format is read from the bytes, not the extension).
    static std::shared_ptr<AudioClip> LoadAudioClip(const std::string& address);

    // Forgets cached objects (they stay alive for their holders). Changing providers does it too.
    static void ClearCache();

private:
    static bool Find(const std::string& address, std::shared_ptr<IAssetProvider>& provider,
                     std::string& error);
};

} // namespace engine
