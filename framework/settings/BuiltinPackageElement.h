// One resource package that ships with the build: its name, the play mode the launcher initialises
// it in, its generation (which names its stored version) and the version built into the application.
#pragma once
#include <string>

#include "engine/packages/InitializeParameters.h"

struct BuiltinPackageElement {
    std::string packageName;
    engine::EPlayMode playMode = engine::EPlayMode::EditorSimulateMode;
    std::string generation;
    std::string yooVersion;
};
