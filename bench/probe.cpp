// Starts one program on the X display and measures it from outside, the same way for every
// program: the time from exec to its first mapped top-level window (MapNotify on the root),
// the times of the trace lines it prints on stderr (ZORAVEL_TRACE=1), and optionally the CPU
// it uses over a stretch of idle time after some keys were typed into its window.
//
//   probe [--ready EVENT] [--settle MS] [--key KEYS]... [--idle S] [--timeout S] [--any-map]
//         [--also PID] [--raw-clock] -- CMD ARGS...
//
// --ready waits for the trace line EVENT (e.g. game-shown) instead of the first map. --any-map
// counts override-redirect windows too (Wine maps its unmanaged popups so); --also PID adds that
// process's CPU over the idle stretch (e.g. the wineserver that every Wine call goes through);
// --raw-clock reads the trace lines' times as CLOCK_MONOTONIC_RAW, Wine's monotonic clock. The
// command may be wrapped (e.g. in /usr/bin/time); the measured process is the one that owns
// the mapped window (_NET_WM_PID). Prints key=value lines on stdout, times in ms since exec.
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

int64_t nowNs(clockid_t clock = CLOCK_MONOTONIC)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

double ms(int64_t ns) { return double(ns) / 1e6; }

[[noreturn]] void die(const char *what)
{
    std::fprintf(stderr, "probe: %s\n", what);
    std::exit(2);
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    auto ck = xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, ck, nullptr);
    xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

pid_t windowPid(xcb_connection_t *c, xcb_window_t w, xcb_atom_t netWmPid)
{
    auto ck = xcb_get_property(c, 0, w, netWmPid, XCB_ATOM_CARDINAL, 0, 1);
    xcb_get_property_reply_t *r = xcb_get_property_reply(c, ck, nullptr);
    pid_t pid = 0;
    if (r && xcb_get_property_value_length(r) >= 4)
        pid = pid_t(*static_cast<uint32_t *>(xcb_get_property_value(r)));
    std::free(r);
    return pid;
}

// The deepest first descendant of pid: the program inside a wrapper such as /usr/bin/time.
pid_t innermost(pid_t pid)
{
    for (;;) {
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%d/task/%d/children", pid, pid);
        FILE *f = std::fopen(path, "r");
        if (!f)
            return pid;
        int child = 0;
        const bool found = std::fscanf(f, "%d", &child) == 1;
        std::fclose(f);
        if (!found)
            return pid;
        pid = child;
    }
}

struct Cpu {
    double statMs = 0; // utime + stime from /proc/PID/stat (clock ticks)
    double schedMs = 0; // sum over threads of /proc/PID/task/*/schedstat (ns resolution)
};

Cpu readCpu(pid_t pid)
{
    Cpu cpu;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", pid);
    if (FILE *f = std::fopen(path, "r")) {
        char buf[4096];
        const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        buf[n] = 0;
        std::fclose(f);
        if (const char *p = std::strrchr(buf, ')')) {
            // Fields after the command: state(3) ... utime(14) stime(15).
            unsigned long long utime = 0, stime = 0;
            if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime,
                            &stime) == 2)
                cpu.statMs = double(utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
        }
    }
    std::snprintf(path, sizeof path, "/proc/%d/task", pid);
    if (DIR *d = opendir(path)) {
        while (dirent *e = readdir(d)) {
            if (e->d_name[0] == '.')
                continue;
            std::string p = std::string(path) + "/" + e->d_name + "/schedstat";
            if (FILE *f = std::fopen(p.c_str(), "r")) {
                unsigned long long ns = 0;
                if (std::fscanf(f, "%llu", &ns) == 1)
                    cpu.schedMs += double(ns) / 1e6;
                std::fclose(f);
            }
        }
        closedir(d);
    }
    return cpu;
}

void runXdotool(const std::vector<std::string> &args)
{
    const pid_t p = fork();
    if (p == 0) {
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>("xdotool"));
        for (auto &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execvp("xdotool", argv.data());
        _exit(127);
    }
    int st = 0;
    waitpid(p, &st, 0);
}

} // namespace

int main(int argc, char *argv[])
{
    std::string ready;
    int settleMs = 300;
    std::vector<std::string> keys;
    double idleS = 0, timeoutS = 20;
    bool anyMap = false, rawClock = false;
    pid_t also = 0;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char * {
            if (i + 1 >= argc)
                die("missing option value");
            return argv[++i];
        };
        if (a == "--") {
            ++i;
            break;
        } else if (a == "--ready") {
            ready = next();
        } else if (a == "--settle") {
            settleMs = std::atoi(next());
        } else if (a == "--key") {
            keys.push_back(next());
        } else if (a == "--idle") {
            idleS = std::atof(next());
        } else if (a == "--timeout") {
            timeoutS = std::atof(next());
        } else if (a == "--raw-clock") {
            rawClock = true;
        } else if (a == "--any-map") {
            anyMap = true;
        } else if (a == "--also") {
            also = pid_t(std::atoi(next()));
        } else {
            die("unknown option");
        }
    }
    if (i >= argc)
        die("no command");

    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        die("cannot open the display");
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t netWmPid = atom(c, "_NET_WM_PID");
    // A round trip, so that the event mask is in force before the program starts.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    int errPipe[2];
    if (pipe2(errPipe, O_CLOEXEC) != 0)
        die("pipe");
    const int64_t t0 = nowNs(), t0Trace = rawClock ? nowNs(CLOCK_MONOTONIC_RAW) : t0;
    const pid_t child = fork();
    if (child == 0) {
        dup2(errPipe[1], 2);
        execvp(argv[i], argv + i);
        _exit(127);
    }
    close(errPipe[1]);

    std::map<std::string, double> traces;
    double firstMap = -1;
    xcb_window_t lastWindow = 0;
    pid_t target = 0;
    std::string errBuf;
    bool errOpen = true;

    auto pump = [&](int timeoutMs) {
        pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {errPipe[0], POLLIN, 0}};
        poll(fds, errOpen ? 2 : 1, timeoutMs);
        const int64_t t = nowNs();
        while (xcb_generic_event_t *ev = xcb_poll_for_event(c)) {
            if ((ev->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                auto *m = reinterpret_cast<xcb_map_notify_event_t *>(ev);
                if (anyMap || !m->override_redirect) {
                    if (firstMap < 0)
                        firstMap = ms(t - t0);
                    lastWindow = m->window;
                    if (!target)
                        target = windowPid(c, m->window, netWmPid);
                }
            }
            std::free(ev);
        }
        if (errOpen && (fds[1].revents & (POLLIN | POLLHUP))) {
            char buf[4096];
            const ssize_t n = read(errPipe[0], buf, sizeof buf);
            if (n <= 0) {
                errOpen = false;
            } else {
                errBuf.append(buf, size_t(n));
                size_t nl;
                while ((nl = errBuf.find('\n')) != std::string::npos) {
                    const std::string line = errBuf.substr(0, nl);
                    errBuf.erase(0, nl + 1);
                    char name[128];
                    long long ns = 0;
                    if (std::sscanf(line.c_str(), "zoravel-trace %127s %lld", name, &ns) == 2)
                        traces.emplace(name, ms(ns - t0Trace));
                    else
                        std::fprintf(stderr, "%s\n", line.c_str()); // the program's own output
                }
            }
        }
    };
    auto isReady = [&] { return ready.empty() ? firstMap >= 0 : traces.count(ready) > 0; };
    auto waitMs = [&](double span, auto until) {
        const int64_t end = nowNs() + int64_t(span * 1e6);
        while (!until() && nowNs() < end)
            pump(int(std::max<int64_t>(1, (end - nowNs()) / 1000000)));
    };

    waitMs(timeoutS * 1000, isReady);
    if (!isReady()) {
        std::printf("error=not ready after %g s\n", timeoutS);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return 1;
    }
    waitMs(settleMs, [] { return false; });
    if (!target)
        target = innermost(child);

    if (!keys.empty()) {
        const std::string win = std::to_string(lastWindow);
        for (const auto &k : keys)
            runXdotool({"windowfocus", "--sync", win, "key", "--clearmodifiers", k});
        waitMs(300, [] { return false; });
    }
    if (idleS > 0) {
        const Cpu a = readCpu(target), alsoA = also ? readCpu(also) : Cpu{};
        const int64_t ta = nowNs();
        waitMs(idleS * 1000, [] { return false; });
        const Cpu b = readCpu(target), alsoB = also ? readCpu(also) : Cpu{};
        const double span = ms(nowNs() - ta);
        std::printf("idle_wall_ms=%.1f\nidle_cpu_stat_ms=%.1f\nidle_cpu_ms=%.3f\n", span,
                    b.statMs - a.statMs, b.schedMs - a.schedMs);
        if (also)
            std::printf("also_idle_cpu_ms=%.3f\n", alsoB.schedMs - alsoA.schedMs);
    }
    const Cpu total = readCpu(target);

    if (firstMap >= 0)
        std::printf("map_ms=%.2f\n", firstMap);
    for (const auto &[k, v] : traces)
        std::printf("%s_ms=%.2f\n", k.c_str(), v);
    std::printf("pid=%d\ntotal_cpu_ms=%.3f\n", target, total.schedMs);
    // Peak RSS of the measured process itself, where a wrapper's figure would be another's.
    char statusPath[64];
    std::snprintf(statusPath, sizeof statusPath, "/proc/%d/status", target);
    if (FILE *f = std::fopen(statusPath, "r")) {
        char line[256];
        long kb = 0;
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %ld", &kb) == 1)
                std::printf("hwm_kb=%ld\n", kb);
        std::fclose(f);
    }

    kill(target, SIGTERM);
    int st = 0;
    const int64_t end = nowNs() + 3000000000LL;
    while (waitpid(child, &st, WNOHANG) == 0) {
        if (nowNs() > end) {
            kill(target, SIGKILL);
            waitpid(child, &st, 0);
            break;
        }
        pump(10);
    }
    // Bounded: a daemon the program started (Wine's services) may hold its stderr for good.
    const int64_t errEnd = nowNs() + 2000000000LL;
    while (errOpen && nowNs() < errEnd)
        pump(100);
    xcb_disconnect(c);
    return 0;
}
