// Whether a host-mode package can run without downloading: every bundle of its manifest is in the
// cache, or every one ships inside the application (a mix counts as not ready).
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/packages/ResourcePackage.h"

struct ResourcePackageExtension {
    // `version`, when given, must be the package's version too.
    static bool IsAllCache(const std::shared_ptr<engine::ResourcePackage>& package,
                           const std::optional<std::string>& version);
};
