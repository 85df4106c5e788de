// Where a JSON table's packaged copy lies: an asset address loaded through the resource kit.
#pragma once
#include <string>

class PackageLoadConfig {
public:
    explicit PackageLoadConfig(std::string locationPath) : LocationPath(std::move(locationPath)) {}
    std::string LocationPath;
};
