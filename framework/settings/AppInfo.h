// Version texts of the settings asset; nothing reads them at run time.
#pragma once
#include <string>

struct AppInfo {
    std::string appVersion;
    std::string appBuildCode;
};
