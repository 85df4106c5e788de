// Whole-file replacement that never leaves a torn file: the bytes go to a temporary file beside the
// target, are flushed to disk, and the temporary is renamed over the target. On any failure the
// temporary is removed and an earlier file at the target stays as it was.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class AtomicFile {
public:
    // The temporary name used for `path` (same folder, so the rename never crosses file systems).
    static std::string TempPathFor(const std::string& path);
    // False with the reason in `error` when any step fails (folder missing, disk full, short write).
    static bool Write(const std::string& path, const void* data, size_t size, std::string* error = nullptr);
    // Renames a finished temporary file into place and flushes the folder.
    static bool Commit(const std::string& tempPath, const std::string& path, std::string* error = nullptr);
};

} // namespace engine
