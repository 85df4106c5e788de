// Where downloaded files live: "<persistent data>/Download/<module>/<id>.<suffix>". Ids come from
// downloaded data (the level catalogue), so only plain names become path parts.
#pragma once
#include <string>

#include "delivery/DownloadTypes.h"

class PathUtil {
public:
    // "" (and an error logged) for an id that is not made of letters, digits, "_" and "-".
    static std::string GetDownloadPath(TaskModule module, const std::string& id, Suffix suffix);
    static bool IsSafeId(const std::string& id);
};
