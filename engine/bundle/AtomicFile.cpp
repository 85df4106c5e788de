/*
 * Writes a file by filling a temporary one and renaming it over the target. The order carries the
 * guarantee: write, fsync, close, rename, then fsync of the folder. SetError reads errno, so it is
 * called before the close and unlink that clean up.
 */
#include "engine/bundle/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {
bool SetError(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

void SyncFolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    // "a/b" gives "a", "/b" gives "/" and a bare "b" gives the current folder.
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
} // namespace

std::string AtomicFile::TempPathFor(const std::string& path) {
    return path + ".part";
}

bool AtomicFile::Write(const std::string& path, const void* data, size_t size, std::string* error) {
    const std::string tmp = TempPathFor(path);
    // O_TRUNC discards whatever an interrupted earlier run left under the same name.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return SetError(error, "cannot create " + tmp);
    const auto* p = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (done < size) {
        // write may accept fewer bytes than asked, so the loop continues from done.
        ssize_t n = ::write(fd, p + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 does not set errno, so a reason is supplied for the message.
            if (n == 0) errno = ENOSPC;
            SetError(error, "cannot write " + tmp);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete contents.
    if (::fsync(fd) != 0) {
        SetError(error, "cannot flush " + tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        SetError(error, "cannot close " + tmp);
        ::unlink(tmp.c_str());
        return false;
    }
    return Commit(tmp, path, error);
}

bool AtomicFile::Commit(const std::string& tempPath, const std::string& path, std::string* error) {
    if (std::rename(tempPath.c_str(), path.c_str()) != 0) {
        SetError(error, "cannot rename " + tempPath + " to " + path);
        ::unlink(tempPath.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}

} // namespace engine
