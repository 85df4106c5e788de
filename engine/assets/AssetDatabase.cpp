/*
 * Resolves an address to the first provider that has it, reads the bytes there and turns them into
 * a template, texture, sprite or clip. All state sits in one process-wide object, whose mutex
 * guards the provider list and is released before any provider is asked for data. The typed loads
 * look in their own cache first and store only successes, so a failed address is tried again on
 * the next call. Any change to the provider list empties these caches, since the same address may
 * then resolve to something else.
 */
#include "engine/assets/AssetDatabase.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <thread>

#include "engine/assets/AssetAddress.h"
#include "engine/assets/FolderAssetProvider.h"
#include "engine/assets/Template.h"
#include "engine/async/ParallelFor.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/AppConfig.h"
#include "engine/core/Debug.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
struct State {
    std::mutex mutex; // bytes may be read from worker threads; the typed caches are main-thread only
    std::vector<std::shared_ptr<IAssetProvider>> providers;
    bool configured = false;
    // Parsed documents are small and nested widgets are built many times over: kept until ClearCache.
    std::map<std::string, std::shared_ptr<const Template>> templates;
    // Weak entries do not keep objects alive; an expired one stays in the map until the address is
    // loaded again or the cache is cleared.
    std::map<std::string, std::weak_ptr<Texture>> textures;
    std::map<std::string, std::weak_ptr<AudioClip>> clips;
    std::map<std::string, std::weak_ptr<Sprite>> sprites;
};
State& S() {
    // Never deleted, so code that runs during static destruction can still reach it.
    static State* s = new State();
    return *s;
}

// The caller must already hold the mutex, which is not recursive. The flag makes the default
// folders join once, on first use.
void EnsureConfigured(State& s) {
    if (s.configured) return;
    s.configured = true;
    s.providers.push_back(std::make_shared<FolderAssetProvider>(AssetDatabase::ContentRoot()));
    s.providers.push_back(std::make_shared<FolderAssetProvider>(AssetDatabase::GeneratedRoot()));
}
} // namespace

std::string AssetDatabase::ContentRoot() {
#ifdef VT_CONTENT_DIR
    const char* def = VT_CONTENT_DIR;
#else
    const char* def = "content";
#endif
    return AppConfig::GetString("assets.contentDir", def);
}

std::string AssetDatabase::GeneratedRoot() {
#ifdef VT_GENERATED_DIR
    const char* def = VT_GENERATED_DIR;
#else
    const char* def = "generated";
#endif
    return AppConfig::GetString("assets.generatedDir", def);
}

void AssetDatabase::AddProvider(std::shared_ptr<IAssetProvider> provider, bool first) {
    if (!provider) return;
    {
        auto& s = S();
        std::lock_guard lock(s.mutex);
        // The defaults must be in the list before the new provider is placed. Otherwise a later
        // first use would append them behind it, and a provider added with `first` false would
        // wrongly outrank the content folder.
        EnsureConfigured(s);
        if (first)
            s.providers.insert(s.providers.begin(), std::move(provider));
        else
            s.providers.push_back(std::move(provider));
    }
    ClearCache();
}

void AssetDatabase::RemoveProvider(const std::shared_ptr<IAssetProvider>& provider) {
    {
        auto& s = S();
        std::lock_guard lock(s.mutex);
        std::erase(s.providers, provider);
    }
    ClearCache();
}

void AssetDatabase::ClearProviders() {
    {
        auto& s = S();
        std::lock_guard lock(s.mutex);
        s.providers.clear();
        // Marks the empty list as deliberate; with false here, the next lookup would bring the
        // default folders back.
        s.configured = true;
    }
    ClearCache();
}

void AssetDatabase::UseDefaultProviders() {
    {
        auto& s = S();
        std::lock_guard lock(s.mutex);
        s.providers.clear();
        s.configured = false;
        EnsureConfigured(s);
    }
    ClearCache();
}

std::vector<std::shared_ptr<IAssetProvider>> AssetDatabase::Providers() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureConfigured(s);
    // Returns a copy, so callers iterate without the lock, and the shared pointers keep a provider
    // alive even if it is removed meanwhile.
    return s.providers;
}

void AssetDatabase::ClearCache() {
    auto& s = S();
    s.templates.clear();
    s.textures.clear();
    s.clips.clear();
    s.sprites.clear();
}

bool AssetDatabase::Find(const std::string& address, std::shared_ptr<IAssetProvider>& provider,
                         std::string& error) {
    std::string rel;
    // Only the validity check matters here: providers are given the full address, and the relative
    // path is dropped.
    if (!AssetAddress::ToRelativePath(address, rel, error)) return false;
    for (auto& p : Providers()) {
        if (p->Has(address)) {
            provider = p;
            return true;
        }
    }
    error = "no such asset";
    return false;
}

bool AssetDatabase::Exists(const std::string& address) {
    std::shared_ptr<IAssetProvider> p;
    std::string err;
    return Find(address, p, err);
}

bool AssetDatabase::LoadBytes(const std::string& address, std::vector<uint8_t>& out) {
    out.clear();
    std::shared_ptr<IAssetProvider> p;
    std::string err;
    if (!Find(address, p, err)) {
        Debug::LogError("Assets: cannot load \"" + address + "\": " + err);
        return false;
    }
    // A provider that has the address but fails to read it ends the load; later providers are not
    // tried.
    if (!p->Read(address, out)) {
        Debug::LogError("Assets: cannot read \"" + address + "\" from " + p->Describe());
        return false;
    }
    return true;
}

std::optional<std::string> AssetDatabase::LoadText(const std::string& address) {
    std::vector<uint8_t> bytes;
    if (!LoadBytes(address, bytes)) return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
}

std::shared_ptr<const Template> AssetDatabase::LoadTemplate(const std::string& address) {
    auto& s = S();
    auto it = s.templates.find(address);
    if (it != s.templates.end()) return it->second;
    auto text = LoadText(address);
    if (!text) return nullptr;
    std::shared_ptr<const Template> t = Template::Parse(*text, address);
    if (t) s.templates[address] = t;
    return t;
}

std::shared_ptr<Texture> AssetDatabase::LoadTexture(const std::string& address) {
    auto& s = S();
    auto it = s.textures.find(address);
    if (it != s.textures.end())
        if (auto t = it->second.lock()) return t;
    std::vector<uint8_t> bytes;
    if (!LoadBytes(address, bytes)) return nullptr;
    auto t = Texture::LoadFromMemory(bytes.data(), bytes.size(), address);
    if (t) s.textures[address] = t;
    return t;
}

// Works in three steps: the caller collects bytes for the addresses not cached, workers decode
// them, and the caller stores the results. Workers touch only their own piece, so the unlocked
// texture cache stays on the calling thread.
std::vector<std::shared_ptr<Texture>> AssetDatabase::LoadTextures(const std::vector<std::string>& addresses) {
    struct Piece {
        size_t slot = 0; // in the result
        std::vector<uint8_t> bytes;
        std::shared_ptr<Texture> texture;
    };
    auto& s = S();
    std::vector<std::shared_ptr<Texture>> out(addresses.size());
    std::vector<Piece> pieces;
    for (size_t i = 0; i < addresses.size(); ++i) {
        auto it = s.textures.find(addresses[i]);
        if (it != s.textures.end())
            if ((out[i] = it->second.lock())) continue;
        // The slot ties a piece to its place in the result. For {A cached, B, C missing}, only B
        // becomes a piece, with slot 1, and the result is {A, B, null}.
        Piece p{i, {}, nullptr};
        if (LoadBytes(addresses[i], p.bytes)) pieces.push_back(std::move(p));
    }
    const std::thread::id caller = std::this_thread::get_id();
    ParallelFor::Run(pieces.size(), [&](size_t k) {
        Piece& p = pieces[k];
        const std::string& address = addresses[p.slot];
        // A decoder exception is logged and leaves this texture null, so the other pictures still
        // get decoded.
        try {
            p.texture = Texture::LoadFromMemory(p.bytes.data(), p.bytes.size(), address);
        } catch (const std::exception& e) {
            Debug::LogError("Assets: cannot decode \"" + address + "\": " + e.what());
        }
        // Frees the encoded bytes as soon as they are decoded, rather than holding them all until
        // the batch ends.
        p.bytes = {};
        // A failed decode leaves SDL's error text in storage of this thread's own, which SDL frees
        // only for threads it started itself: a worker lets it go here, before it ends.
        if (std::this_thread::get_id() != caller) SDL_TLSCleanup();
    });
    for (Piece& p : pieces) {
        if (!p.texture) continue;
        // One address, one live texture (an address listed twice is decoded once only in effect).
        auto& cached = s.textures[addresses[p.slot]];
        // For {A, A} both pieces are decoded, but the second finds the first one's texture still
        // alive in the cache and takes it, so both slots share one object.
        if (auto live = cached.lock()) p.texture = live;
        cached = p.texture;
        out[p.slot] = p.texture;
    }
    return out;
}

std::shared_ptr<AudioClip> AssetDatabase::LoadAudioClip(const std::string& address) {
    auto& s = S();
    auto it = s.clips.find(address);
    if (it != s.clips.end())
        if (auto c = it->second.lock()) return c;
    std::vector<uint8_t> bytes;
    if (!LoadBytes(address, bytes)) return nullptr;
    auto c = AudioClip::LoadFromMemory(bytes.data(), bytes.size(), address);
    if (c) s.clips[address] = c;
    return c;
}

std::shared_ptr<Sprite> AssetDatabase::LoadSprite(const std::string& address) {
    auto& s = S();
    auto it = s.sprites.find(address);
    if (it != s.sprites.end())
        if (auto sp = it->second.lock()) return sp;
    // Goes through the texture cache, so a picture already decoded by LoadTextures is reused while
    // it is alive.
    auto texture = LoadTexture(address);
    if (!texture) return nullptr;
    // Without a sidecar, the sprite covers the whole texture, pivots at its centre and has no
    // border.
    Rect rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    Vec2 pivot{0.5f, 0.5f};
    float ppu = 100.f;
    Vec4 border{};
    std::string meta = AssetAddress::WithExtension(address, ".sprite.json");
    if (Exists(meta)) {
        auto text = LoadText(meta);
        // Parsing with exceptions off yields a discarded value for bad or empty text, which the
        // object check below rejects.
        nlohmann::json j = nlohmann::json::parse(text.value_or(""), nullptr, false);
        // An absent key succeeds and keeps the default; a present one must be an array of exactly
        // n numbers.
        auto floats = [&](const char* key, size_t n, float* out) {
            if (!j.contains(key)) return true;
            const auto& v = j[key];
            if (!v.is_array() || v.size() != n) return false;
            for (size_t i = 0; i < n; ++i) {
                if (!v[i].is_number()) return false;
                out[i] = v[i].get<float>();
            }
            return true;
        };
        float r[4] = {rect.x, rect.y, rect.width, rect.height}, p[2] = {pivot.x, pivot.y}, b[4] = {};
        // The object check has to be there: contains() is false on an array or a number, so such a
        // document would otherwise pass with all defaults.
        bool ok = j.is_object() && floats("rect", 4, r) && floats("pivot", 2, p) && floats("border", 4, b);
        if (ok && j.contains("pixelsPerUnit")) {
            // The type is tested first because get<float>() throws on a non-number.
            ok = j["pixelsPerUnit"].is_number() && j["pixelsPerUnit"].get<float>() > 0;
            if (ok) ppu = j["pixelsPerUnit"].get<float>();
        }
        if (!ok) {
            Debug::LogError(
                "Assets: sprite metadata \"" + meta +
                "\" is not valid (pivot [x, y], border [l, b, r, t], pixelsPerUnit > 0, rect [x, y, w, h])");
            return nullptr;
        }
        // For a 64x32 texture whose sidecar holds only pivot [0, 1], the rect stays 0, 0, 64, 32,
        // the border stays zero and the pivot becomes 0, 1.
        rect = {r[0], r[1], r[2], r[3]};
        pivot = {p[0], p[1]};
        border = {b[0], b[1], b[2], b[3]};
    }
    auto sprite = Sprite::Create(std::move(texture), rect, pivot, ppu, border, AssetAddress::Stem(address));
    if (sprite) s.sprites[address] = sprite;
    return sprite;
}

} // namespace engine
