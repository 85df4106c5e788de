/*
 * Replaces files through a synced temporary and a rename, reads whole files, and sweeps up
 * temporaries left by dead processes. Write and RemoveStaleTemporaries share the ".tmp<pid>" name
 * form, so a change to one needs the same change in the other. Failures travel as false plus an
 * optional text built from errno.
 */
#include "engine/platform/AtomicFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Reads errno, so call it straight after the failing call, before another one can overwrite it.
std::string ErrnoText(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// write may take only part of the bytes, so the loop resumes at done; a call interrupted by a
// signal is repeated.
bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

} // namespace

bool AtomicFile::Write(const std::string& path, std::string_view bytes, std::string* error) {
    namespace fs = std::filesystem;
    fs::path target(path);
    fs::path dir = target.parent_path();
    // A bare name such as "save.json" has no parent part; its folder is the working directory.
    if (dir.empty()) dir = ".";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        SetError(error, "cannot create " + dir.string() + ": " + ec.message());
        return false;
    }
    // One temporary name per process, so two processes saving together do not share a half file.
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    // O_TRUNC empties a leftover with the same name. Mode 0600 limits the file to its owner, and
    // the rename carries that mode over to the target.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        SetError(error, ErrnoText("cannot create", tmp));
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    if (!ok) SetError(error, ErrnoText("cannot write", tmp));
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete contents.
    if (ok && ::fsync(fd) != 0) {
        SetError(error, ErrnoText("cannot sync", tmp));
        ok = false;
    }
    // The descriptor is closed even after a failure, but the error text of the first failure is
    // kept.
    if (::close(fd) != 0 && ok) {
        SetError(error, ErrnoText("cannot close", tmp));
        ok = false;
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        SetError(error, ErrnoText("cannot replace", path));
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename is only durable once the folder entry is on disk.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The target already holds the new bytes here, so false from now on means only that the rename
    // may not survive a crash.
    if (dfd < 0) {
        SetError(error, ErrnoText("cannot open folder", dir.string()));
        return false;
    }
    bool synced = ::fsync(dfd) == 0;
    if (!synced) SetError(error, ErrnoText("cannot sync folder", dir.string()));
    ::close(dfd);
    return synced;
}

bool AtomicFile::Read(const std::string& path, std::string& out, std::string* error) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, ErrnoText("cannot open", path));
        return false;
    }
    char buf[65536];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(error, ErrnoText("cannot read", path));
            ::close(fd);
            // Drops the part already read, so a failed read leaves out empty.
            out.clear();
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

int AtomicFile::RemoveStaleTemporaries(const std::string& folder) {
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        const size_t at = name.rfind(".tmp");
        // Skips names without the marker and names that start with it, which have no target name
        // in front.
        if (at == std::string::npos || at == 0) continue;
        const std::string digits = name.substr(at + 4);
        // Nine digits at most keep the number in range: 999999999 still fits a 32-bit pid_t, and
        // stol cannot throw.
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // kill with signal 0 delivers nothing; it only tells whether the process exists, and ESRCH
        // means it does not.
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // Only a process that is certainly gone: a running one (or one we may not signal) keeps its file.
        if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::error_code rm;
        if (fs::remove(it->path(), rm)) ++removed;
    }
    return removed;
}

} // namespace engine
