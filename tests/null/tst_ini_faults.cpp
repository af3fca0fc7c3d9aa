// The settings file under faults: every step of a save failing (under a preloaded shim that
// fails the system calls), the game killed while it saves, two copies saving at once, and a
// settings location that cannot be written.
#include "tests/support/NullGame.h"
#include "tests/support/PlainCheck.h"
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <random>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Everything but the best time must survive every save byte for byte.
const std::string Template = "; settings of Zoravel\r\n[Window]\r\nLeft = 10\r\n\r\n[time]\r\n  best = %1 \r\nExtra=\"keep me\"\r\n[Tail]\r\nk=v";

// Only the two characters of %1 change: withBest("42") has the line "  best = 42 ", its spaces
// kept. Comparing a saved file with this text therefore checks every other byte too.
std::string withBest(const std::string &value)
{
    std::string t = Template;
    return t.replace(t.find("%1"), 2, value);
}

// A missing or unreadable file gives an empty string, which equals no text of withBest, so a lost
// file fails the comparison.
std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) : std::string();
}

bool writeFile(const fs::path &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out.flush());
}

// The names in a directory, hidden ones included.
std::set<std::string> entries(const fs::path &dir)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(dir, ec))
        names.insert(e.path().filename().string());
    return names;
}

// A directory of its own, by its canonical path, removed with everything in it (its rights put
// back first).
struct TempDir {
    fs::path path;
    TempDir()
    {
        std::string name = (fs::temp_directory_path() / "zoravel-ini-XXXXXX").string();
        if (mkdtemp(name.data()))
            path = fs::canonical(name);
    }
    // remove_all cannot empty a directory that lacks its rights. The iterator hands out a
    // directory before it descends into it, so the rights added here already count for its next
    // step.
    ~TempDir()
    {
        std::error_code ec;
        for (const auto &e : fs::recursive_directory_iterator(path, ec))
            if (e.is_directory(ec))
                fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
};

// Runs as a separate process: saves the best time `count` times through the game window,
// alternating between two values (count 0: forever).
int runWriter(char **argv)
{
    NullGame w(false, 1, argv[5]);
    const int count = std::atoi(argv[2]);
    const int a = std::atoi(argv[3]), b = std::atoi(argv[4]);
    // Comes once the window exists and before the first save. Output to a pipe is buffered in
    // blocks, so without the flush an endless writer's line would stay in the process.
    std::puts("ready");
    std::fflush(stdout);
    for (int i = 0; count == 0 || i < count; ++i) {
        w->BestTime = i % 2 ? b : a;
        w->SaveIni();
    }
    return 0;
}

// Another copy of the game, this program run as a writer, its output read from a pipe.
struct Writer {
    pid_t pid = -1;
    int out = -1;
    // The raw status from waitpid; -1 means the child has not been collected yet.
    int status = -1;

    Writer(int count, int a, int b, const fs::path &settings, const std::string &fault = {})
    {
        int pipeFds[2];
        // Both ends close at exec; the new program keeps only the copy dup2 makes, which does not
        // carry the flag.
        if (pipe2(pipeFds, O_CLOEXEC) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            dup2(pipeFds[1], STDOUT_FILENO);
            ::close(pipeFds[0]);
            ::close(pipeFds[1]);
            // Set in the child alone, so neither the parent nor a second Writer gets the fault.
            if (!fault.empty()) {
                setenv("ZORAVEL_FAULT", fault.c_str(), 1);
                setenv("ZORAVEL_FAULT_DIR", settings.c_str(), 1);
            }
            const std::string n = std::to_string(count), sa = std::to_string(a), sb = std::to_string(b);
            const char *args[] = {"tst_ini_faults", "--writer", n.c_str(), sa.c_str(), sb.c_str(), settings.c_str(), nullptr};
            execv("/proc/self/exe", const_cast<char **>(args));
            // Reached only if execv fails. _exit skips the stdio buffers copied from the parent,
            // whose pending text would otherwise be printed twice.
            _exit(127);
        }
        ::close(pipeFds[1]);
        // With the parent's writing end closed, a child that dies early shows as the end of the
        // pipe in `ready`.
        out = pipeFds[0];
    }
    ~Writer()
    {
        // Only a child not yet collected is killed: after waitpid the system may give its pid to
        // another process.
        if (pid > 0 && status < 0) {
            ::kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        if (out >= 0)
            ::close(out);
    }
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    // Its first line has come.
    bool ready(int timeoutMs)
    {
        // A child that ends without a word hangs up the pipe: poll returns 1 then too, but read
        // gives 0 bytes, so the answer is false.
        pollfd p{out, POLLIN, 0};
        char line[16];
        return pid > 0 && poll(&p, 1, timeoutMs) == 1 && read(out, line, sizeof line) > 0;
    }
    bool finished(int timeoutMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        // Asks every 5 ms without blocking and collects the child on the way; a later call then
        // skips the loop and answers true at once.
        while (pid > 0 && status < 0) {
            if (waitpid(pid, &status, WNOHANG) == pid)
                return true;
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return status >= 0;
    }
    // A child ended by SIGKILL has the raw status 9, which is no exit, and gives -1 like one still
    // running.
    int exitCode() const { return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
    void kill() const { ::kill(pid, SIGKILL); }
};

// The environment for a fault of the shim, while it lives.
struct Fault {
    Fault(const std::string &name, const fs::path &dir)
    {
        setenv("ZORAVEL_FAULT_DIR", dir.c_str(), 1);
        setenv("ZORAVEL_FAULT", name.c_str(), 1);
    }
    ~Fault()
    {
        unsetenv("ZORAVEL_FAULT");
        unsetenv("ZORAVEL_FAULT_DIR");
    }
};

void everyFailedStepKeepsTheOldFile()
{
    struct Case {
        const char *name, *fault;
        // Kept apart from `reported`, as the last row has both: the new file is in place and the
        // error still shows.
        bool saved;    // the new file is in place
        bool reported; // the error box shows and the window stays open
    };
    const Case cases[] = {
        {"no fault", "", true, false},
        {"interrupted and short writes, then done", "interrupted", true, false},
        {"write fails", "write", false, true},
        {"short write, then failure", "short", false, true},
        {"file sync fails", "fsync", false, true},
        {"close fails (EIO)", "close-eio", false, true},
        {"close fails (EDQUOT)", "close-edquot", false, true},
        {"close fails, file cut short", "close-truncated", false, true},
        {"rename fails", "rename", false, true},
        // After the rename the old file is gone; a save that may not last is still no success.
        {"directory sync fails", "dirsync", true, true},
    };
    expectTrue(dlsym(RTLD_DEFAULT, "zoravel_fault_shim") != nullptr, "the fault shim is preloaded");
    for (const Case &c : cases) {
        checkContext = std::string("everyFailedStepKeepsTheOldFile, ") + c.name;
        TempDir base;
        const fs::path config = base.path / "config";
        fs::create_directories(config);
        const fs::path settings = config / "Zoravel.Ini";
        expectTrue(writeFile(settings, withBest("500")), "the old file written");
        DialogRecorder dialogs;
        NullGame w(true, 1, config.string());
        expectEqual(w->BestTime, 500, "the best time read");
        w->BestTime = 42; // won in this run
        {
            // The fault covers the closing save alone: the window has read its 500 before, and the
            // comparisons below read the file without it.
            const Fault fault(c.fault, config);
            w->Image10Click(w->Image10); // no game running: leaves without a question
        }
        expectEqual(readFile(settings), withBest(c.saved ? "42" : "500"), "the file");
        // Exact equality: a failed save must also take away the new file it had begun, and a
        // finished one leaves no helper file.
        expectTrue(entries(config) == std::set<std::string>{"Zoravel.Ini"}, "nothing else in the directory");
        const std::vector<std::string> want =
            c.reported ? std::vector<std::string>{"Unable to write to Zoravel.Ini."} : std::vector<std::string>{};
        expectTrue(dialogs.texts() == want, "the error box, if any");
        if (c.reported && !dialogs.shown.empty())
            expectTrue(dialogs.shown[0].kind == DialogRequest::Error, "an error box");
        // A reported failure keeps the window open, so the 42 won in this run is still in memory;
        // in the other rows the window is gone.
        expectEqual(w->Visible(), c.reported, "the window open");
    }
}

void killedWhileSaving()
{
    TempDir dir;
    const fs::path file = dir.path / "Zoravel.Ini";
    writeFile(file, withBest("500"));
    // A fixed seed repeats the same 25 delays in each run, though where a kill lands within a save
    // still depends on the scheduler.
    std::mt19937 rng(7);
    int kills = 0;
    for (int round = 0; round < 25; ++round) {
        // A count of 0 saves without end, so only the kill stops it, at whatever step it has
        // reached. The file is not reset between rounds: each writer starts from what the last one
        // left.
        Writer p(0, 111, 222, dir.path);
        expectTrue(p.ready(10000), "the writer is saving from now on");
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(1, 60)(rng)));
        p.kill();
        // The file may be read only after the writer is gone, as a rename under way could still
        // change it.
        expectTrue(p.finished(5000), "the writer killed");
        ++kills;
        const std::string now = readFile(file);
        // 500 stays possible while no writer has finished a save; a cut or mixed file equals none
        // of the three.
        const bool valid = now == withBest("500") || now == withBest("111") || now == withBest("222");
        expectTrue(valid, "a whole file after the kill: " + now);
    }
    std::printf("%d writers killed while saving\n", kills);
    // Killed saves may leave their unfinished temporary files beside it, never in its place.
    const std::set<std::string> left = entries(dir.path);
    expectTrue(left.count("Zoravel.Ini") == 1, "the file is there");
    std::string names;
    for (const std::string &n : left)
        names += n + " ";
    std::printf("files in the settings directory: %s\n", names.c_str());
    // If every kill had come before the first rename, the rounds above would have passed without
    // testing anything.
    expectTrue(readFile(file) != withBest("500"), "the writers did get to save");
}

void twoCopiesClosingInEitherOrder()
{
    for (bool winnerFirst : {true, false}) {
        checkContext = std::string("twoCopiesClosingInEitherOrder, the winner closes ") + (winnerFirst ? "first" : "last");
        TempDir dir;
        writeFile(dir.path / "Zoravel.Ini", withBest("500"));
        NullPortScope scope(1, dir.path.string());
        // Both windows read 500 before either saves, so the stale 500 of `other` is what could
        // overwrite the 42. With the winner first, the file holds 42 when `other` saves, and must
        // keep it; with the winner last, 42 replaces 500.
        TForm1 winner, other;
        expectEqual(winner.BestTime, 500, "the winner read");
        expectEqual(other.BestTime, 500, "the other read");
        winner.BestTime = 42;
        for (TForm1 *w : winnerFirst ? std::array{&winner, &other} : std::array{&other, &winner})
            w->SaveIni();
        expectEqual(readFile(dir.path / "Zoravel.Ini"), withBest("42"), "the better time stored");
        expectEqual(winner.BestTime, 42, "the winner's");
        expectEqual(other.BestTime, 500, "the other's: what it stored is the file's business only");
    }
}

void closeDuringAnotherCopysSaveWaitsForIt()
{
    // The first copy has read the file and is about to replace it when the second, with the
    // better time, saves: had it not waited, the first would put its older time over it.
    TempDir dir;
    writeFile(dir.path / "Zoravel.Ini", withBest("500"));
    Writer slow(1, 444, 444, dir.path, "slow-rename");
    expectTrue(slow.ready(10000), "the slow one started");
    // The line read by `ready` comes before the save, so the writer needs this time to get from
    // there to the rename.
    std::this_thread::sleep_for(std::chrono::milliseconds(150)); // in its rename's wait by now
    // 444 beats the stored 500 and 333 beats both, so the right end is 333; an end of 444 would
    // mean the first copy had replaced the file after the second.
    Writer quick(1, 333, 333, dir.path);
    expectTrue(slow.finished(15000), "the slow one finished");
    expectTrue(quick.finished(15000), "the quick one finished");
    expectEqual(slow.exitCode(), 0, "the slow one's status");
    expectEqual(quick.exitCode(), 0, "the quick one's status");
    expectEqual(readFile(dir.path / "Zoravel.Ini"), withBest("333"), "the better time stored");
}

void twoCopiesClosingAtOnce()
{
    TempDir dir;
    for (int round = 0; round < 8; ++round) {
        checkContext = "twoCopiesClosingAtOnce, round " + std::to_string(round + 1);
        writeFile(dir.path / "Zoravel.Ini", withBest("500"));
        // Neither waits for the other's line, so either may save first. If 333 comes first, the
        // 444 must give way to it; if 444 does, 333 replaces it.
        Writer a(1, 333, 333, dir.path);
        Writer b(1, 444, 444, dir.path);
        expectTrue(a.finished(15000), "the first finished");
        expectTrue(b.finished(15000), "the second finished");
        expectEqual(a.exitCode(), 0, "the first's status");
        expectEqual(b.exitCode(), 0, "the second's status");
        expectEqual(readFile(dir.path / "Zoravel.Ini"), withBest("333"), "the better time, whoever closes last");
    }
}

// Write and search rights without the right to list: the file can still be replaced.
void aFolderThatCannotBeListedStillSaves()
{
    if (::geteuid() == 0) {
        std::printf("SKIP aFolderThatCannotBeListedStillSaves: root reads every folder\n");
        return;
    }
    TempDir base;
    const fs::path config = base.path / "config";
    fs::create_directories(config);
    writeFile(config / "Zoravel.Ini", withBest("77"));
    // Search lets a known name be opened and write lets a new file be renamed over it; only
    // listing, or opening the folder itself for reading, is refused.
    fs::permissions(config, fs::perms::owner_write | fs::perms::owner_exec, fs::perm_options::replace);
    {
        DialogRecorder dialogs;
        NullGame w(true, 1, config.string());
        expectEqual(w->BestTime, 77, "the best time read");
        w->BestTime = 12;
        w->Image10Click(w->Image10);
        expectEqual(dialogs.shown.size(), size_t(0), "no error");
    }
    fs::permissions(config, fs::perms::owner_all, fs::perm_options::replace);
    expectEqual(readFile(config / "Zoravel.Ini"), withBest("12"), "saved");
}

void unwritableLocationKeepsTheWindowOpen()
{
    std::vector<std::pair<const char *, std::string>> cases = {
        {"settings name is a directory", "directory"},
        {"settings directory is a file", "parent-file"},
        // The file already holds the best time the window read from it: the save still writes.
        {"disk full, file holding the same value", "disk-full"},
    };
    if (::geteuid() != 0) // root writes through permissions
        cases.push_back({"read-only directory, file holding the same value", "read-only"});
    for (const auto &[name, how] : cases) {
        checkContext = std::string("unwritableLocationKeepsTheWindowOpen, ") + name;
        TempDir base;
        fs::path config = base.path / "config";
        fs::create_directories(config);
        const fs::path settings = config / "Zoravel.Ini";
        if (how == "directory")
            fs::create_directories(settings);
        if (how == "parent-file") {
            config = base.path / "plain";
            writeFile(config, "");
        }
        if (how == "read-only" || how == "disk-full")
            writeFile(settings, withBest("77"));
        // The file can still be read, so the window gets its 77, but no new file can be made
        // beside it.
        if (how == "read-only")
            fs::permissions(config, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
        {
            DialogRecorder dialogs;
            NullGame w(true, 1, config.string());
            expectEqual(w->BestTime, how == "read-only" || how == "disk-full" ? 77 : 999, "the best time read");
            {
                // A file size limit of one byte fails every write of the new file, root's too.
                const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
                rlimit old{};
                expectEqual(getrlimit(RLIMIT_FSIZE, &old), 0, "the file size limit read");
                if (how == "disk-full") {
                    rlimit full = old;
                    // Only the soft limit is lowered, as a process without privileges could not
                    // raise the hard one again. Past it, write fails with EFBIG, because SIGXFSZ,
                    // which would end the process, is ignored.
                    full.rlim_cur = 1;
                    expectEqual(setrlimit(RLIMIT_FSIZE, &full), 0, "the file size limit set");
                }
                w->Image10Click(w->Image10); // no game running: leaves without a question
                // Put back before the checks: the limit holds for the whole process, also for its
                // output when that goes to a file.
                setrlimit(RLIMIT_FSIZE, &old);
                std::signal(SIGXFSZ, oldHandler);
            }
            expectEqual(dialogs.shown.size(), size_t(1), "one box");
            if (!dialogs.shown.empty()) {
                expectTrue(dialogs.shown[0].kind == DialogRequest::Error, "an error box");
                expectEqual(dialogs.shown[0].caption, std::string("Zoravel"), "its caption");
                expectEqual(dialogs.shown[0].text, std::string("Unable to write to Zoravel.Ini."), "its text");
            }
            expectTrue(w->Visible(), "the close was abandoned");
            const core::TNullPort::Window *pw = w.window(w.get());
            expectTrue(pw && pw->Shown, "the port still shows the window");
        }
        if (how == "read-only")
            fs::permissions(config, fs::perms::owner_all, fs::perm_options::replace);
        if (how == "read-only" || how == "disk-full") {
            expectEqual(readFile(settings), withBest("77"), "the file unchanged");
            expectTrue(entries(config) == std::set<std::string>{"Zoravel.Ini"}, "nothing else in the directory");
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The fault table needs its shim beneath the save: start again with it preloaded.
    if (!dlsym(RTLD_DEFAULT, "zoravel_fault_shim") && !getenv("ZORAVEL_FAULT_SHIM_TRIED")) {
        std::string preload = ZORAVEL_FAULT_SHIM;
        if (const char *old = getenv("LD_PRELOAD"); old && *old)
            preload += std::string(":") + old;
        std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
        // AddressSanitizer refuses to start when another library is loaded before its runtime,
        // which the preload causes; the option turns that check off, added behind those already
        // set.
        asan += std::string(asan.empty() ? "" : ":") + "verify_asan_link_order=0";
        setenv("LD_PRELOAD", preload.c_str(), 1);
        setenv("ASAN_OPTIONS", asan.c_str(), 1);
        setenv("ZORAVEL_FAULT_SHIM_TRIED", "1", 1);
        execv("/proc/self/exe", argv);
        std::perror("exec");
        return 1;
    }
    // Comes before the tests: a child that ran them instead would start writers of its own. The
    // six arguments are the name, --writer, the count, two times and the directory.
    if (argc == 6 && std::strcmp(argv[1], "--writer") == 0)
        return runWriter(argv);
    runTest("everyFailedStepKeepsTheOldFile", everyFailedStepKeepsTheOldFile);
    runTest("killedWhileSaving", killedWhileSaving);
    runTest("twoCopiesClosingInEitherOrder", twoCopiesClosingInEitherOrder);
    runTest("closeDuringAnotherCopysSaveWaitsForIt", closeDuringAnotherCopysSaveWaitsForIt);
    runTest("twoCopiesClosingAtOnce", twoCopiesClosingAtOnce);
    runTest("aFolderThatCannotBeListedStillSaves", aFolderThatCannotBeListedStillSaves);
    runTest("unwritableLocationKeepsTheWindowOpen", unwritableLocationKeepsTheWindowOpen);
    return checksResult();
}
