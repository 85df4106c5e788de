/*
 * Decides whether a host-mode package has all its bundles locally, by ruling out a null package or
 * manifest, another version and another play mode before it walks the manifest.
 */
#include "delivery/ResourcePackageExtension.h"

#include "framework/core/LogKit.h"

bool ResourcePackageExtension::IsAllCache(const std::shared_ptr<engine::ResourcePackage>& package,
                                          const std::optional<std::string>& version) {
    const engine::PackageManifest* manifest = package ? package->ActiveManifest() : nullptr;
    if (!manifest) {
        LogKit::E("不存在资源包");
        return false;
    }
    if (version && *version != package->GetPackageVersion()) {
        LogKit::E("版本号不同");
        return false;
    }
    if (package->PlayMode() != engine::EPlayMode::HostPlayMode) {
        LogKit::E("IsAllCache只能在Host模式使用");
        return false;
    }
    // Both answers are tracked in one pass and each is logged once, when it first fails. With
    // bundle A only cached and B only shipped, A clears allPackaged, B clears allCached, and the
    // result is false. An empty manifest gives true.
    bool allCached = true, allPackaged = true;
    for (const auto& bundle : manifest->bundles) {
        if (allCached && !package->IsCached(bundle)) {
            LogKit::I("持久化目录未全部缓存");
            allCached = false;
        }
        if (allPackaged && !package->IsBuildin(bundle)) {
            LogKit::I("streaming未全部缓存");
            allPackaged = false;
        }
        if (!allCached && !allPackaged) break;
    }
    return allCached || allPackaged;
}
