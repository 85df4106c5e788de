// The initialisation of one resource package, started by ResourcePackage::InitializeAsync and
// finished on a later frame of the main loop. On failure its error text says what was missing.
#pragma once
#include <string>

#include "engine/packages/AsyncOperationBase.h"

namespace engine {

class InitializationOperation : public AsyncOperationBase {
public:
    explicit InitializationOperation(std::string packageName) : _packageName(std::move(packageName)) {}
    const std::string& PackageName() const { return _packageName; }
    // The package version found, once succeeded.
    const std::string& PackageVersion() const { return _packageVersion; }
    void SetPackageVersion(std::string v) { _packageVersion = std::move(v); }

private:
    std::string _packageName;
    std::string _packageVersion;
};

} // namespace engine
