/*
 * Wraps std::filesystem and AtomicFile so that failures come back as plain results or log lines.
 * Writes create missing parent folders through CreateDir before the file itself is written. The
 * asynchronous versions pass a self-contained job to OnWorker, which runs it on a worker and
 * resumes the waiting coroutine through the main loop, so that loop must keep running for them to
 * finish.
 */
#include "delivery/FileUtil.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/async/MainThread.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Debug.h"
#include "engine/platform/AtomicFile.h"

namespace fs = std::filesystem;
using engine::Debug;

bool FileUtil::Exists(const std::string& file) {
    std::error_code ec;
    // Regular files only: a folder gives false, so DeleteFile never removes one.
    return !file.empty() && fs::is_regular_file(file, ec);
}

void FileUtil::DeleteFile(const std::string& path) {
    if (!Exists(path)) return;
    std::error_code ec;
    if (!fs::remove(path, ec) || ec) Debug::LogError("FileUtil.DeleteFile " + path + ": " + ec.message());
}

// Builds missing parents first by calling itself. With only "a" present, "a/b/c" first makes "a/b"
// and then "a/b/c". The recursion passes clean as false, so just the folder asked for is emptied,
// never its parents.
void FileUtil::CreateDir(const std::string& path, bool clean) {
    if (path.empty()) return;
    if (clean) DeleteDir(path);
    std::error_code ec;
    fs::path p(path);
    if (p.has_parent_path() && !fs::is_directory(p.parent_path(), ec))
        CreateDir(p.parent_path().string(), false);
    // create_directory also returns false, without an error, when the folder has appeared in the
    // meantime; testing ec keeps that case out of the log.
    if (!fs::is_directory(p, ec) && !fs::create_directory(p, ec) && ec)
        Debug::LogError("FileUtil.CreateDir " + path + ": " + ec.message());
}

void FileUtil::DeleteDir(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !fs::is_directory(path, ec)) return;
    // Files first (".meta" files stay until the folder itself goes), then each sub-folder, then the rest.
    for (auto& e : fs::directory_iterator(path, ec)) {
        const std::string name = e.path().filename().string();
        // The length test comes first because size() - 5 would wrap for a shorter name and make
        // compare throw out_of_range.
        bool meta = name.size() >= 5 && name.compare(name.size() - 5, 5, ".meta") == 0;
        if (e.is_regular_file() && !meta) fs::remove(e.path(), ec);
    }
    // Linked folders are not entered. The remove_all below deletes such a link but not what it
    // points to, and it retries whatever the earlier passes left, so its error alone is logged.
    for (auto& e : fs::directory_iterator(path, ec))
        if (e.is_directory() && !e.is_symlink()) DeleteDir(e.path().string());
    fs::remove_all(path, ec);
    if (ec) Debug::LogError("FileUtil.DeleteDir " + path + ": " + ec.message());
}

std::optional<std::vector<uint8_t>> FileUtil::ReadFile(const std::string& file) {
    if (!Exists(file)) return std::nullopt;
    std::ifstream f(file, std::ios::binary);
    if (!f) {
        Debug::LogError("FileUtil.ReadFile " + file + ": cannot open");
        return std::nullopt;
    }
    // The extra parentheses stop this from being parsed as a function declaration. An empty file
    // gives an empty vector, which differs from nullopt.
    std::vector<uint8_t> out((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad()) {
        Debug::LogError("FileUtil.ReadFile " + file + ": read error");
        return std::nullopt;
    }
    return out;
}

bool FileUtil::WriteFile(const std::string& file, const std::vector<uint8_t>& data) {
    // The range constructor copies by length, so zero bytes in binary data survive the trip
    // through a string.
    return WriteFile(file, std::string(data.begin(), data.end()));
}

bool FileUtil::WriteFile(const std::string& file, const std::string& text) {
    if (file.empty()) {
        Debug::LogError("FileUtil.WriteFile: no path");
        return false;
    }
    // A bare file name such as "x.json" has no parent and skips this step. A folder that cannot be
    // made shows up as a failed write below.
    if (auto parent = fs::path(file).parent_path(); !parent.empty()) CreateDir(parent.string());
    std::string error;
    if (!engine::AtomicFile::Write(file, text, &error)) {
        Debug::LogError("FileUtil.WriteFile " + file + ": " + error);
        return false;
    }
    return true;
}

namespace {
// Runs `work` on a worker thread and completes the task on the main loop with its result.
template <class T, class F> engine::Task<T> OnWorker(F work) {
    engine::TaskCompletionSource<T> done;
    engine::MainThread::RunInBackground([done, work = std::move(work)]() mutable {
        T result = work();
        engine::MainThread::Post(
            [done, result = std::move(result)]() mutable { done.TrySetResult(std::move(result)); });
    });
    co_return co_await done.GetTask();
}
} // namespace

engine::Task<std::optional<std::vector<uint8_t>>> FileUtil::ReadFileAsync(std::string file) {
    // Existence is tested at the call but the file is opened later on the worker; if it has gone
    // by then, the result is none as well.
    if (!Exists(file)) co_return std::nullopt;
    // Named locals: GCC 12 mishandles non-trivial temporaries inside a co_await expression.
    auto work = [file] {
        std::ifstream f(file, std::ios::binary);
        std::optional<std::vector<uint8_t>> out;
        if (f) out.emplace((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        return out;
    };
    auto task = OnWorker<std::optional<std::vector<uint8_t>>>(std::move(work));
    co_return co_await task;
}

engine::Task<bool> FileUtil::WriteFileAsync(std::string file, std::string text) {
    if (file.empty()) {
        Debug::LogError("FileUtil.WriteFileAsync: no path");
        co_return false;
    }
    if (auto parent = fs::path(file).parent_path(); !parent.empty()) CreateDir(parent.string());
    // Carries the error text back from the worker, so that it is logged after the wait.
    struct Result {
        bool ok = false;
        std::string error;
    };
    auto work = [file, text = std::move(text)] {
        Result res;
        res.ok = engine::AtomicFile::Write(file, text, &res.error);
        return res;
    };
    auto task = OnWorker<Result>(std::move(work));
    Result r = co_await task;
    if (!r.ok) Debug::LogError("FileUtil.WriteFileAsync " + file + ": " + r.error);
    co_return r.ok;
}

engine::Task<bool> FileUtil::WriteFileAsync(std::string file, std::vector<uint8_t> data) {
    auto task = WriteFileAsync(std::move(file), std::string(data.begin(), data.end()));
    co_return co_await task;
}
