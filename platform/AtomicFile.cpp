#include "platform/AtomicFile.h"
#include "platform/FileSuffix.h"
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

std::optional<std::string> AtomicFile::Read(const std::string &path, int64_t maxSize)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxSize)
        return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    // In pieces, so that a small file costs a small buffer and a growing one stays bounded.
    std::string bytes;
    bytes.reserve(size_t(st.st_size));
    bool failed = false;
    char piece[64 * 1024];
    while (int64_t(bytes.size()) <= maxSize) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failed = true;
        if (n <= 0)
            break;
        bytes.append(piece, size_t(n));
    }
    ::close(fd);
    if (failed || int64_t(bytes.size()) > maxSize)
        return std::nullopt;
    return bytes;
}

namespace {

// Creates every missing directory of the absolute path `dir`, each 0700 as the XDG rules ask
// of the directories an application makes; directories already there are left as they are.
bool makeDirectories(const std::string &dir)
{
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const size_t slash = dir.rfind('/');
    if (slash != std::string::npos && slash > 0 && !makeDirectories(dir.substr(0, slash)))
        return false;
    return mkdir(dir.c_str(), 0700) == 0 || (errno == EEXIST && stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

// Another process editing a file of the same directory holds this for a few milliseconds; one
// that hangs, or a file system without locks, must not stop the save, which then goes on without.
void lockDirectory(int fd)
{
    using namespace std::chrono;
    const auto giveUp = steady_clock::now() + seconds(2);
    while (flock(fd, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR) &&
           steady_clock::now() < giveUp)
        std::this_thread::sleep_for(milliseconds(5));
}

bool writeAll(int fd, const std::string &bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// A new file beside `target`, open for writing, with a name of its own.
int createBeside(const std::string &target, std::string &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + '.' + RandomFileSuffix();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || (errno != EEXIST && errno != EINTR))
            return fd;
    }
    return -1;
}

// Writes, syncs and closes the new file; every step's result counts (NFS reports a failed
// write-back only at the close).
bool writeNewFile(int fd, const std::string &bytes, std::optional<mode_t> mode)
{
    const bool ok = (!mode || fchmod(fd, *mode) == 0) && writeAll(fd, bytes) && fdatasync(fd) == 0;
    return ::close(fd) == 0 && ok; // never retried: the descriptor is gone even when it fails
}

// The file a save replaces: a link's target (a link kept in a dotfiles folder, say, stays a
// link), else the path made absolute.
std::string targetOf(const std::string &path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) {
        if (char *real = realpath(path.c_str(), nullptr)) {
            std::string target(real);
            std::free(real);
            return target;
        }
    }
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(path), ec);
    if (ec)
        p = std::filesystem::path(path);
    std::string target = p.lexically_normal().string();
    while (target.size() > 1 && target.back() == '/')
        target.pop_back();
    return target;
}

} // namespace

bool AtomicFile::Edit(const std::string &path, int64_t maxSize, const std::function<std::string(const std::string &)> &edit)
{
    const std::string target = targetOf(path);
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : target.substr(0, slash);
    if (!makeDirectories(dir))
        return false;
    // A folder the user may write but not list cannot be opened: the save then goes on
    // without the lock and the folder's sync, as saves always could there.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0)
        lockDirectory(dirFd); // released by the close
    const auto done = [dirFd](bool ok) {
        if (dirFd >= 0)
            ::close(dirFd);
        return ok;
    };

    // Read under the lock: what another copy stored a moment ago is part of the old bytes.
    std::string old;
    std::optional<mode_t> mode;
    struct stat st {};
    if (stat(target.c_str(), &st) == 0) {
        const auto bytes = Read(target, maxSize);
        if (!bytes)
            return done(false); // never replace what could not be read: its content would be lost
        old = *bytes;
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return done(false);
    }
    const std::string bytes = edit(old);

    std::string temporary;
    const int fd = createBeside(target, temporary);
    if (fd < 0)
        return done(false);
    if (!writeNewFile(fd, bytes, mode) || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str()); // the old file stays as it was
        return done(false);
    }
    // The rename lasts once the directory is synced; a directory that cannot be synced at all
    // (EINVAL) has nothing more to give.
    return done(dirFd < 0 || fsync(dirFd) == 0 || errno == EINVAL);
}
