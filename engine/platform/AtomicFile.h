// Whole-file writes that a crash cannot tear: the bytes go to a temporary file beside the target, are
// synced, renamed over the target, and the folder is synced. Readers see the old or the new file.
// It does not lock against other processes writing the same path.
#pragma once
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    // Creates missing parent folders. False with `error` set when any step failed; the old file stays.
    static bool Write(const std::string& path, std::string_view bytes, std::string* error = nullptr);
    // Whole file into `out`. False when it does not exist or cannot be read (`error` says which).
    static bool Read(const std::string& path, std::string& out, std::string* error = nullptr);
    // Deletes the temporary files ("<name>.tmp<pid>") that writes of processes no longer running left
    // anywhere under `folder` (a kill during a save or a download). Those of running processes stay.
    // Returns how many were deleted.
    static int RemoveStaleTemporaries(const std::string& folder);
};

} // namespace engine
