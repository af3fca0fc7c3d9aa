// The settings directory of the POSIX ports; the Windows port has a folder of its own.
#include "platform/IniFile.h"
#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

std::string TIniFile::ConfigHome()
{
    const char *xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const char *homeVar = std::getenv("HOME");
    std::string home = homeVar ? homeVar : "";
    if (home.empty()) {
        // Without it, the home that a login would have given.
        long size = sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buffer(size_t(size > 0 ? size : 16384));
        passwd entry{};
        passwd *found = nullptr;
        while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
            buffer.resize(buffer.size() * 2);
        if (found && found->pw_dir)
            home = found->pw_dir;
    }
    if (!home.empty() && home.back() == '/')
        home.pop_back();
    return home + "/.config";
}
