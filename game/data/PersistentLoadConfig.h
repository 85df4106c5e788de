// Where a JSON table's downloaded copy lies: "<persistent>/Download/LevelDB/<id>.json".
#pragma once
#include <string>

class PersistentLoadConfig {
public:
    explicit PersistentLoadConfig(std::string id);
    std::string PersistentFilePath;
    std::string Id;
};
