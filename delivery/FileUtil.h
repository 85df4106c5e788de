// The game's file helpers over the platform's file system: existence, deletion of a file or a folder
// tree, folder creation with missing parents, whole-file reads and writes, each write also as an
// awaitable that runs on a worker thread. Errors are logged and reported by the return value.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"

class FileUtil {
public:
    static bool Exists(const std::string& file);
    static void DeleteFile(const std::string& path);
    static void CreateDir(const std::string& path, bool clean = false);
    static void DeleteDir(const std::string& path);
    // None when the file is missing (or unreadable, which is also logged).
    static std::optional<std::vector<uint8_t>> ReadFile(const std::string& file);
    static engine::Task<std::optional<std::vector<uint8_t>>> ReadFileAsync(std::string file);
    // Whole-file replacement, never torn: a temporary file beside it is renamed into place.
    // False (and logged) when the write failed; an earlier file then stays as it was.
    static bool WriteFile(const std::string& file, const std::vector<uint8_t>& data);
    static bool WriteFile(const std::string& file, const std::string& text);
    static engine::Task<bool> WriteFileAsync(std::string file, std::string text);
    static engine::Task<bool> WriteFileAsync(std::string file, std::vector<uint8_t> data);
};
