#include "platform/AtomicFile.h"
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

std::optional<QByteArray> AtomicFile::Read(const QString &path, qint64 maxSize)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxSize)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // In pieces, so that a small file costs a small buffer and a growing one stays bounded.
    QByteArray bytes;
    bytes.reserve(int(info.size()));
    while (bytes.size() <= maxSize) {
        const QByteArray piece = file.read(64 * 1024);
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (file.error() != QFileDevice::NoError || bytes.size() > maxSize)
        return std::nullopt;
    return bytes;
}

namespace {

// Creates every missing directory of the absolute path `dir`, each 0700 as the XDG rules ask
// of the directories an application makes; directories already there are left as they are.
bool makeDirectories(const QByteArray &dir)
{
    struct stat st {};
    if (stat(dir.constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const qsizetype slash = dir.lastIndexOf('/');
    if (slash > 0 && !makeDirectories(dir.left(slash)))
        return false;
    return mkdir(dir.constData(), 0700) == 0 || (errno == EEXIST && stat(dir.constData(), &st) == 0 && S_ISDIR(st.st_mode));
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

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// A new file beside `target`, open for writing, with a name of its own.
int createBeside(const QByteArray &target, QByteArray &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || (errno != EEXIST && errno != EINTR))
            return fd;
    }
    return -1;
}

// Writes, syncs and closes the new file; every step's result counts (NFS reports a failed
// write-back only at the close).
bool writeNewFile(int fd, const QByteArray &bytes, std::optional<mode_t> mode)
{
    const bool ok = (!mode || fchmod(fd, *mode) == 0) && writeAll(fd, bytes) && fdatasync(fd) == 0;
    return ::close(fd) == 0 && ok; // never retried: the descriptor is gone even when it fails
}

} // namespace

bool AtomicFile::Edit(const QString &path, qint64 maxSize, const std::function<QByteArray(const QByteArray &)> &edit)
{
    // A link (kept in a dotfiles folder, say) stays a link; its target gets the new bytes.
    const QFileInfo info(path);
    const QString targetPath = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QByteArray target = QFile::encodeName(targetPath);
    const QByteArray dir = QFile::encodeName(QFileInfo(targetPath).absolutePath());
    if (!makeDirectories(dir))
        return false;
    // A folder the user may write but not list cannot be opened: the save then goes on
    // without the lock and the folder's sync, as saves always could there.
    const int dirFd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0)
        lockDirectory(dirFd); // released by the close
    const auto done = [dirFd](bool ok) {
        if (dirFd >= 0)
            ::close(dirFd);
        return ok;
    };

    // Read under the lock: what another copy stored a moment ago is part of the old bytes.
    QByteArray old;
    std::optional<mode_t> mode;
    struct stat st {};
    if (stat(target.constData(), &st) == 0) {
        const auto bytes = Read(targetPath, maxSize);
        if (!bytes)
            return done(false); // never replace what could not be read: its content would be lost
        old = *bytes;
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return done(false);
    }
    const QByteArray bytes = edit(old);

    QByteArray temporary;
    const int fd = createBeside(target, temporary);
    if (fd < 0)
        return done(false);
    if (!writeNewFile(fd, bytes, mode) || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData()); // the old file stays as it was
        return done(false);
    }
    // The rename lasts once the directory is synced; a directory that cannot be synced at all
    // (EINVAL) has nothing more to give.
    return done(dirFd < 0 || fsync(dirFd) == 0 || errno == EINVAL);
}
