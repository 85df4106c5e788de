// Build identity and signing values of the settings asset. Build tooling reads them; nothing does at
// run time. The signing fields ship empty: the build environment supplies them.
#pragma once
#include <string>

struct PlatformSetting {
    std::string package;
    std::string company;
    std::string productName;
    std::string keyStoreFilePath;
    std::string keyStorePass;
    std::string keyaliasName;
    std::string keyaliasPass;
    std::string appleDeveloperTeamID;
};
