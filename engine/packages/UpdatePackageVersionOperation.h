// Asks where a package's files come from for its current version; on success PackageVersion holds it.
#pragma once
#include <string>

#include "engine/packages/AsyncOperationBase.h"

namespace engine {

class UpdatePackageVersionOperation : public AsyncOperationBase {
public:
    const std::string& PackageVersion() const { return _packageVersion; }
    void SetPackageVersion(std::string v) { _packageVersion = std::move(v); }

private:
    std::string _packageVersion;
};

} // namespace engine
