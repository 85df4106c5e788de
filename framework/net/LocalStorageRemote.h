// The local storage kit's remote copy on the game server, through the gateway: a version check, a
// download that overwrites local values and the key registry, an upload. They expect the gateway reply
// to have been fetched; the storage version they learn is kept in the reply and in the storage.
#pragma once
#include "engine/async/Task.h"

class LocalStorageKit;

class LocalStorageRemote {
public:
    static constexpr const char* StoragePath = "/idle/storage/storage";

    // Downloads when the server's version (from the gateway reply) is newer than the local one.
    static engine::Task<void> CheckRemoteStorage(LocalStorageKit& storage);
    // A failed request or unreadable reply ends the operation with that error; values written before
    // it stay, the registry and version are kept.
    static engine::Task<void> DownloadStorage(LocalStorageKit& storage);
    static engine::Task<void> UploadStorage(LocalStorageKit& storage);
    // The version in the gateway reply (when there is one) and in the storage.
    static void SetStorageVersion(LocalStorageKit& storage, int version);
};
