// How a resource package turns an address into an asset object of type T: templates, sprites,
// textures, audio clips and text assets, each through the asset database (so the package's own
// provider serves the bytes). A type without a specialisation does not compile.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetAddress.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/packages/TextAsset.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

template <class T> struct AssetTraits;

template <> struct AssetTraits<Template> {
    using Pointer = std::shared_ptr<const Template>;
    static Pointer Load(const std::string& address) { return AssetDatabase::LoadTemplate(address); }
};
template <> struct AssetTraits<Sprite> {
    using Pointer = std::shared_ptr<Sprite>;
    static Pointer Load(const std::string& address) { return AssetDatabase::LoadSprite(address); }
};
template <> struct AssetTraits<Texture> {
    using Pointer = std::shared_ptr<Texture>;
    static Pointer Load(const std::string& address) { return AssetDatabase::LoadTexture(address); }
};
template <> struct AssetTraits<AudioClip> {
    using Pointer = std::shared_ptr<AudioClip>;
    static Pointer Load(const std::string& address) { return AssetDatabase::LoadAudioClip(address); }
};
template <> struct AssetTraits<TextAsset> {
    using Pointer = std::shared_ptr<TextAsset>;
    static Pointer Load(const std::string& address) {
        std::vector<uint8_t> bytes;
        if (!AssetDatabase::LoadBytes(address, bytes)) return nullptr;
        return std::make_shared<TextAsset>(AssetAddress::Stem(address), std::move(bytes));
    }
};

} // namespace engine
