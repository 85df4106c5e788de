// What a resource package is initialised with: the play mode and the services that mode takes
// (the decryption hook for offline and host packages; the packaged-file query, remote addresses and
// resumable-download threshold for host packages; the build pipeline a simulated package stands for).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/packages/IBuildinQueryServices.h"
#include "engine/packages/IDecryptionServices.h"
#include "engine/packages/IRemoteServices.h"

namespace engine {

enum class EPlayMode { EditorSimulateMode = 0, OfflinePlayMode = 1, HostPlayMode = 2, WebPlayMode = 3 };

struct InitializeParameters {
    EPlayMode playMode = EPlayMode::EditorSimulateMode;
    // Editor simulation: the pipeline whose output the content folder stands in for.
    std::string buildPipeline;
    std::shared_ptr<const IDecryptionServices> decryptionServices;
    std::shared_ptr<const IBuildinQueryServices> buildinQueryServices;
    std::shared_ptr<IRemoteServices> remoteServices;
    // Files of at least this size are downloaded with resume support (host mode).
    uint64_t breakpointResumeFileSize = 0;
};

} // namespace engine
