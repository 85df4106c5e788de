// Starting and ending the engine the way the fixtures over a data folder do: the engine anew with
// the stored settings and the platform's cached answers forgotten, so both are read from the folder
// again. It makes no scene and installs no kit.
#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PrefsStore.h"

namespace vt_test {

inline void StartEngineOn(const std::string& dataDir) {
    engine::Engine::Instance().Reset();
    engine::EngineOptions eo;
    eo.dataDir = dataDir;
    engine::Engine::Instance().Init(eo);
    engine::PrefsStore::Close();
    engine::Platform::ResetCache();
}

inline void StopEngine() {
    engine::Engine::Instance().Reset();
    engine::PrefsStore::Close();
    engine::Platform::ResetCache();
}

} // namespace vt_test
