/*
 * Plugs the resource kit into the UI kit and the audio agent while static data is initialised.
 * Each load asks App::Res() afresh, so its source follows what the host holds at that moment; with
 * no kit, loads go straight to the asset database.
 */
#include "delivery/ResKitUILoader.h"

#include "delivery/ResKit.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "framework/core/App.h"

namespace {
[[maybe_unused]] const bool kInstalled = [] {
    ResKitUILoader::Install();
    ResKitAudioLoader::Install();
    return true;
}();

// The path is taken by value so that it lives in the coroutine frame across the one-frame wait.
engine::Task<UIKit::TemplatePtr> FromAssetDatabase(std::string path) {
    co_await engine::NextFrame();
    co_return engine::AssetDatabase::LoadTemplate(path);
}
} // namespace

void ResKitUILoader::Install() {
    UIKit::Loader loader;
    loader.load = &ResKitUILoader::Load;
    loader.loadAsync = &ResKitUILoader::LoadAsync;
    loader.release = &ResKitUILoader::Release;
    UIKit::SetLoader(std::move(loader));
}

UIKit::TemplatePtr ResKitUILoader::Load(const std::string& path, const std::string& tag) {
    if (ResKit* res = App::Res()) return res->LoadAsset<engine::Template>(path, tag);
    return engine::AssetDatabase::LoadTemplate(path);
}

engine::Task<UIKit::TemplatePtr> ResKitUILoader::LoadAsync(std::string path, std::string tag) {
    if (ResKit* res = App::Res())
        return res->LoadAssetAsync<engine::Template>(std::move(path), std::move(tag));
    return FromAssetDatabase(std::move(path));
}

void ResKitUILoader::Release(const std::string& tag) {
    if (ResKit* res = App::Res()) res->ReleaseAsset(tag);
}

void ResKitAudioLoader::Install() {
    AudioAgent::SetClipLoader(&ResKitAudioLoader::Load);
}

std::shared_ptr<engine::AudioClip> ResKitAudioLoader::Load(const std::string& path, const std::string& tag) {
    // A kit that has no default package yet is passed over here, whereas a template load would
    // then log an error and give null.
    if (ResKit* res = App::Res(); res && res->DefaultPackage())
        return res->LoadAsset<engine::AudioClip>(path, tag);
    return engine::AssetDatabase::LoadAudioClip(path);
}
