// Fails the system calls of a file save on request, as a full disk, a broken disk or an NFS
// server would. Preloaded (LD_PRELOAD) under the real save code; does nothing unless
// ZORAVEL_FAULT names a fault, and then touches only files under ZORAVEL_FAULT_DIR that are
// open for writing, that directory itself, and renames into it.
//   write            every write fails (ENOSPC)
//   short            the first write writes half, later ones fail (ENOSPC)
//   interrupted      writes alternate between EINTR and writing at most 3 bytes (a save succeeds)
//   fsync            fsync and fdatasync of a written file fail (EIO)
//   close-eio        close closes and then fails (EIO)
//   close-edquot     the same with EDQUOT, as NFS reports a failed write-back
//   close-truncated  the file is cut to nothing, then close fails (EDQUOT)
//   rename           a rename into the directory fails (EIO)
//   dirsync          fsync of the directory fails (EIO)
//   slow-rename      a rename into the directory waits 1.5 s first (and then renames)
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

extern "C" {
// Tells a test that the shim is loaded.
int zoravel_fault_shim = 1;
}

namespace {

template <typename F>
F next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool fault(const char *name)
{
    const char *f = getenv("ZORAVEL_FAULT");
    return f && strcmp(f, name) == 0;
}

bool anyFault()
{
    const char *f = getenv("ZORAVEL_FAULT");
    return f && *f;
}

// The directory, without a trailing slash.
std::string faultDir()
{
    const char *d = getenv("ZORAVEL_FAULT_DIR");
    std::string s = d ? d : "";
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

bool inDir(const std::string &path)
{
    const std::string dir = faultDir();
    return !dir.empty() && path.size() > dir.size() + 1 && path.compare(0, dir.size(), dir) == 0 &&
           path[dir.size()] == '/';
}

std::string fdPath(int fd)
{
    char link[64];
    char target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, size_t(n)) : std::string();
}

// A regular file under the directory, open for writing.
bool writtenFile(int fd)
{
    if (!anyFault())
        return false;
    struct stat st {};
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
           inDir(fdPath(fd));
}

bool theDirectory(int fd)
{
    struct stat st {};
    return anyFault() && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && fdPath(fd) == faultDir();
}

int failWith(int e)
{
    errno = e;
    return -1;
}

} // namespace

extern "C" {

ssize_t write(int fd, const void *buf, size_t count)
{
    static const auto real = next<ssize_t (*)(int, const void *, size_t)>("write");
    if (count == 0 || !writtenFile(fd))
        return real(fd, buf, count);
    if (fault("write"))
        return failWith(ENOSPC);
    if (fault("short")) {
        if (lseek(fd, 0, SEEK_CUR) == 0 && count > 1)
            return real(fd, buf, count / 2);
        return failWith(ENOSPC);
    }
    if (fault("interrupted")) {
        static bool interrupt = false;
        interrupt = !interrupt;
        if (interrupt)
            return failWith(EINTR);
        return real(fd, buf, count < 3 ? count : 3);
    }
    return real(fd, buf, count);
}

int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    if ((fault("fsync") && writtenFile(fd)) || (fault("dirsync") && theDirectory(fd)))
        return failWith(EIO);
    return real(fd);
}

int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    if ((fault("fsync") && writtenFile(fd)) || (fault("dirsync") && theDirectory(fd)))
        return failWith(EIO);
    return real(fd);
}

int close(int fd)
{
    static const auto real = next<int (*)(int)>("close");
    const bool eio = fault("close-eio"), edquot = fault("close-edquot"), cut = fault("close-truncated");
    if (!(eio || edquot || cut) || !writtenFile(fd))
        return real(fd);
    if (cut && ftruncate(fd, 0) != 0)
        return real(fd);
    real(fd);
    return failWith(eio ? EIO : EDQUOT);
}

int rename(const char *from, const char *to)
{
    static const auto real = next<int (*)(const char *, const char *)>("rename");
    if (fault("rename") && inDir(to))
        return failWith(EIO);
    if (fault("slow-rename") && inDir(to)) {
        const timespec wait{1, 500000000};
        nanosleep(&wait, nullptr);
    }
    return real(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    static const auto real = next<int (*)(int, const char *, int, const char *)>("renameat");
    if (fault("rename") && (inDir(to) || theDirectory(toDir)))
        return failWith(EIO);
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned flags)
{
    static const auto real = next<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    if (fault("rename") && (inDir(to) || theDirectory(toDir)))
        return failWith(EIO);
    return real(fromDir, from, toDir, to, flags);
}

} // extern "C"
