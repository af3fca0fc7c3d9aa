// The settings file: the integer reader, reading and editing INI bytes, and the file itself.
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/IniText.h"
#include "platform/null/NullPort.h"
#include "platform/PortClient.h"
#include "tests/support/PlainCheck.h"
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The headless port with the settings directory of the ports on POSIX systems, looked up anew
// for every file, so that each test's environment decides it.
struct PosixSettingsPort : core::TNullPort {
    std::string SettingsDirectory() override { return TIniFile::ConfigHome(); }
};

std::string readAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<unreadable>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const std::string &path, const std::string &bytes)
{
    // Rewrites an existing file in place, so its mode stays and a link is followed. A failed write
    // may show only at the flush.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    expectTrue(bool(out.flush()), "wrote " + path);
}

// The names of the files (not the directories) in `dir`, hidden ones included.
std::set<std::string> filesIn(const std::string &dir)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(dir, ec))
        if (!e.is_directory(ec))
            names.insert(e.path().filename().string());
    return names;
}

// Follows links; keeps the permission bits and the set-id and sticky bits, without the file type.
// -1 equals no mode.
int modeOf(const std::string &path)
{
    struct stat st{};
    return stat(path.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// No value removes the variable, an empty string sets it to empty; the XDG rows need the two
// apart.
void setOrUnset(const char *name, const std::optional<std::string> &value)
{
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

std::optional<std::string> env(const char *name)
{
    const char *v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
}

// Each test's own directory, with XDG_CONFIG_HOME at its "config" inside; removed afterwards.
std::string dir;

// Holds only while withDir runs a test, as `dir` changes with each.
std::string inDir(const std::string &name) { return dir + "/" + name; }

// Names the config directory without making it, so the tests see what the first save creates.
// XDG_CONFIG_HOME is set anew for each test, which is why a test may leave it changed; HOME is
// not, so a test that changes HOME must put it back.
template <class F> void withDir(const char *name, F &&test)
{
    std::string made = (fs::temp_directory_path() / "zoravel-inifile-XXXXXX").string();
    if (!mkdtemp(made.data())) {
        fail(std::string(name) + ": no temporary directory");
        return;
    }
    dir = made;
    setenv("XDG_CONFIG_HOME", inDir("config").c_str(), 1);
    runTest(name, test);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// Whether `f` raises the settings file's error.
template <class F> bool raises(F &&f)
{
    try {
        f();
    } catch (const Exception &) {
        return true;
    }
    return false;
}

// Files that the reader must get right; also the seeds of the fuzz corpus.
struct ReadCase {
    const char *name;
    std::string file;
    // No value means that the key is not found; an empty string means that it is there without a
    // value.
    std::optional<std::string> best;
};

std::vector<ReadCase> readCases()
{
    using S = std::string;
    // The cases holding a zero byte give their length, 23 and 15, as a plain literal would end at
    // it. Only a newline ends a line: in the last case "[Time]\rBest=5\r" is one single line, a
    // header with text after it, so no key is found. A quote is taken off only with its like at
    // the other end, and a comment line never holds a key.
    return {
        {"plain", "[Time]\nBest=5\n", S("5")},
        {"crlf", "[Time]\r\nBest=5\r\n", S("5")},
        {"case of section and key", "[tIME]\nbEST=5\n", S("5")},
        {"whitespace around everything", "  [ Time ]  \r\n \t Best \t =   42  \r\n", S("42")},
        {"double quotes", "[Time]\nBest=\"12\"\n", S("12")},
        {"single quotes", "[Time]\nBest='12'\n", S("12")},
        {"spaces inside quotes stay", "[Time]\nBest= \" 12 \" \n", S(" 12 ")},
        {"unmatched quotes stay", "[Time]\nBest=\"12'\n", S("\"12'")},
        {"lone quote stays", "[Time]\nBest=\"\n", S("\"")},
        {"empty quotes", "[Time]\nBest=\"\"\n", S("")},
        {"equals in value", "[Time]\nBest=a=b\n", S("a=b")},
        {"empty value", "[Time]\nBest=\n", S("")},
        {"key without equals", "[Time]\nBest\n", S("")},
        {"no final newline", "[Time]\nBest=77", S("77")},
        {"byte order mark", "\xEF\xBB\xBF[Time]\nBest=3\n", S("3")},
        {"comment line is no key", "[Time]\n;Best=4\nBest=5\n", S("5")},
        {"only a comment", "[Time]\n;Best=4\n", std::nullopt},
        {"text after the header", "[Time] ; scores\nBest=6\n", S("6")},
        {"unterminated header", "[Time\nBest=5\n", std::nullopt},
        {"key in another section", "[Other]\nBest=5\n[Time]\nX=1\n", std::nullopt},
        {"key before any section", "Best=5\n[Time]\n", std::nullopt},
        {"first of two keys", "[Time]\nBest=1\nBest=2\n", S("1")},
        {"section twice: first only", "[Time]\nA=1\n[Time]\nBest=5\n", std::nullopt},
        {"section twice: first wins", "[Time]\nBest=1\n[Time]\nBest=5\n", S("1")},
        {"other sections around", "; top\n\n[A]\nx=1\n\n[Time]\nBest=9\n\n[B]\ny=2\n", S("9")},
        {"binary before", S("\x00\xff\xfe\x01junk\n[Time]\nBest=8\n", 23), S("8")},
        {"nul in value", S("[Time]\nBest=5\x00\n", 15), S("5\x00", 2)},
        {"invalid utf-8 in value", "[Time]\nBest=\xc3\x28\n", S("\xc3\x28")},
        {"empty file", "", std::nullopt},
        {"lone carriage returns", "[Time]\rBest=5\r", std::nullopt},
    };
}

void readValue()
{
    for (const ReadCase &c : readCases()) {
        checkContext = std::string("readValue, ") + c.name;
        const auto got = IniText::ReadValue(c.file, "Time", "Best");
        expectEqual(got.has_value(), c.best.has_value(), "a value found");
        if (got && c.best)
            expectEqual(*got, *c.best, "the value");
    }
}

// The rules of an edit that the rows check: a new value takes the place of the old one with its
// quotes, but not of the spaces around it; a new key follows the last line of its section that is
// not blank; a new section comes at the end after a blank line, one being added if there is none,
// and stands alone in an empty file.
void writeValue()
{
    // Added lines take the ending of the file's first line: "a\r\nb\n" gets its three new lines
    // with \r\n, though b ends in \n. An empty file gets \n.
    const struct { const char *name; const char *before; const char *after; } rows[] = {
        {"new file", "", "[Time]\nBest=123\n"},
        {"value replaced", "[Time]\nBest=5\n", "[Time]\nBest=123\n"},
        {"only the value's bytes change",
         "; top\r\n\r\n[Other]\r\nk = v\r\n\r\n[time]\r\n  best =  \"5\"  \r\nz=1\r\n",
         "; top\r\n\r\n[Other]\r\nk = v\r\n\r\n[time]\r\n  best =  123  \r\nz=1\r\n"},
        {"key added at the end of its section",
         "[Time]\r\nA=1\r\n\r\n[Other]\r\nB=2\r\n", "[Time]\r\nA=1\r\nBest=123\r\n\r\n[Other]\r\nB=2\r\n"},
        {"key added after the header", "[Time]\n\n[B]\n", "[Time]\nBest=123\n\n[B]\n"},
        {"key added to a last line without newline", "[Time]\nA=1", "[Time]\nA=1\nBest=123\n"},
        {"key added to a header without newline", "[Time]", "[Time]\nBest=123\n"},
        {"section added after a last line without newline", "[Other]\nB=2", "[Other]\nB=2\n\n[Time]\nBest=123\n"},
        {"section added after a blank line", "[Other]\r\nB=2\r\n\r\n", "[Other]\r\nB=2\r\n\r\n[Time]\r\nBest=123\r\n"},
        {"section added to comments", "; nothing\n", "; nothing\n\n[Time]\nBest=123\n"},
        {"key without equals gets its value", "[Time]\nBest\nX=1\n", "[Time]\nBest=123\nX=1\n"},
        {"empty value filled", "[Time]\nBest=   \n", "[Time]\nBest=123   \n"},
        {"first of two sections", "[Time]\nA=1\n[Time]\nBest=5\n", "[Time]\nA=1\nBest=123\n[Time]\nBest=5\n"},
        {"first of two keys", "[Time]\nBest=1\nBest=2\n", "[Time]\nBest=123\nBest=2\n"},
        {"byte order mark kept", "\xEF\xBB\xBF[Time]\r\nBest=1\r\n", "\xEF\xBB\xBF[Time]\r\nBest=123\r\n"},
        {"commented key is not the key", "[Time]\n;Best=4\n", "[Time]\n;Best=4\nBest=123\n"},
        {"line ending taken from the first line", "a\r\nb\n", "a\r\nb\n\r\n[Time]\r\nBest=123\r\n"},
    };
    for (const auto &r : rows) {
        checkContext = std::string("writeValue, ") + r.name;
        expectEqual(IniText::WriteValue(r.before, "Time", "Best", "123"), std::string(r.after), "the file written");
    }
}

void writeThenReadGivesTheValue()
{
    for (const ReadCase &c : readCases()) {
        checkContext = std::string("writeThenReadGivesTheValue, ") + c.name;
        const std::string written = IniText::WriteValue(c.file, "Time", "Best", "-17");
        // value_or keeps a lost key from being read through an empty optional and shows it as a
        // plain mismatch.
        expectEqual(IniText::ReadValue(written, "Time", "Best").value_or("<missing>"), std::string("-17"), "read back");
        // The file changes in one place only: same beginning, same end.
        size_t prefix = 0;
        // Common bytes are counted from both ends, and what is left between is what the edit took
        // out. For "[Time]\nBest=5\n" the prefix is 12 bytes, up to the =, the suffix is the
        // newline, and the one byte removed is the 5.
        while (prefix < c.file.size() && prefix < written.size() && c.file[prefix] == written[prefix])
            ++prefix;
        size_t suffix = 0;
        // Bounded by what the prefix left over, in both texts: a byte counted at both ends would
        // make the length for substr wrap round.
        while (suffix < c.file.size() - prefix && suffix < written.size() - prefix &&
               c.file[c.file.size() - 1 - suffix] == written[written.size() - 1 - suffix])
            ++suffix;
        const std::string removed = c.file.substr(prefix, c.file.size() - prefix - suffix);
        expectTrue(removed.find('\n') == std::string::npos, "no line removed");
        // Writing the same value again changes nothing.
        expectEqual(IniText::WriteValue(written, "Time", "Best", "-17"), written, "the same value again");
    }
}

void bareNameLivesInConfigDirectory()
{
    const std::string config = inDir("config");
    // A name without a directory goes to the settings directory of the port, here XDG_CONFIG_HOME
    // as withDir set it.
    TIniFile ini("Zoravel.Ini");
    expectEqual(ini.FileName(), config + "/Zoravel.Ini", "the file");
    expectEqual(ini.ReadInteger("Time", "Best", 999), 999, "read before any write");
    expectTrue(!fs::exists(config), "reading creates nothing");
    ini.WriteInteger("Time", "Best", 42);
    expectEqual(readAll(config + "/Zoravel.Ini"), std::string("[Time]\nBest=42\n"), "the file written");
    // A second object must take the 42 from the file, as nothing in the first can help it.
    expectEqual(TIniFile("Zoravel.Ini").ReadInteger("Time", "Best", 999), 42, "read by another");
}

void configDirectoryByTheXdgRules()
{
    // What a login gives as the home, asked of the system's own tool.
    std::string passwdHome;
    {
        // The time limit keeps a hanging user database from holding up the test.
        const std::string command = "timeout 5 getent passwd " + std::to_string(getuid());
        FILE *getent = popen(command.c_str(), "r");
        expectTrue(getent != nullptr, "getent started");
        std::string out;
        if (getent) {
            char buffer[512];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, getent)) > 0)
                out.append(buffer, n);
            expectEqual(pclose(getent), 0, "getent's status");
        }
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' '))
            out.pop_back();
        // Starts with one field, so back() is valid from the first character, and empty fields
        // between two colons are kept; the home is the sixth of seven, index 5.
        std::vector<std::string> entry(1);
        for (char ch : out) {
            if (ch == ':')
                entry.emplace_back();
            else
                entry.back() += ch;
        }
        expectEqual(entry.size(), size_t(7), "fields of the password entry");
        if (entry.size() != 7)
            return;
        passwdHome = entry[5];
    }

    const std::optional<std::string> unset;
    using S = std::optional<std::string>;
    // The order of choice: an absolute XDG_CONFIG_HOME, then HOME with .config, then the home of
    // the password entry. A relative XDG_CONFIG_HOME or an empty variable counts as unset, and the
    // slash at the end of "/h/" is not doubled.
    const struct {
        const char *name;
        std::optional<std::string> xdg, home;
        std::string file;
    } rows[] = {
        {"absolute", S("/abs/cfg"), S("/h"), "/abs/cfg/Zoravel.Ini"},
        {"relative: ignored", S("rel/cfg"), S("/h"), "/h/.config/Zoravel.Ini"},
        {"empty", S(""), S("/h"), "/h/.config/Zoravel.Ini"},
        {"unset", unset, S("/h/"), "/h/.config/Zoravel.Ini"},
        {"relative without a home", S("rel/cfg"), unset, passwdHome + "/.config/Zoravel.Ini"},
        {"both unset: the password entry's home", unset, unset, passwdHome + "/.config/Zoravel.Ini"},
        {"empty home", unset, S(""), passwdHome + "/.config/Zoravel.Ini"},
    };
    const auto oldHome = env("HOME");
    for (const auto &r : rows) {
        checkContext = std::string("configDirectoryByTheXdgRules, ") + r.name;
        setOrUnset("XDG_CONFIG_HOME", r.xdg);
        setOrUnset("HOME", r.home);
        // Only the name is asked for, so the directories in the table need not exist.
        expectEqual(TIniFile("Zoravel.Ini").FileName(), r.file, "the file");
    }
    setOrUnset("HOME", oldHome);
}

void createdDirectoriesAreTheUsersOnly()
{
    const std::string base = inDir("home");
    expectTrue(fs::create_directories(base), "made " + base);
    expectEqual(chmod(base.c_str(), 0755), 0, "chmod");
    setenv("XDG_CONFIG_HOME", (base + "/a/b").c_str(), 1);
    // Under this mask a plain mkdir with 0777 gives 0755, so the 0700 checked below must be asked
    // for by the save itself. Two levels, a and a/b, are missing, and both must be private.
    const mode_t oldMask = umask(022);
    TIniFile("Zoravel.Ini").WriteInteger("Time", "Best", 7);
    umask(oldMask);
    expectEqual(modeOf(base + "/a"), 0700, "mode of a");
    expectEqual(modeOf(base + "/a/b"), 0700, "mode of a/b");
    expectEqual(modeOf(base), 0755, "mode of the directory there already: left as it was");
    expectEqual(readAll(base + "/a/b/Zoravel.Ini"), std::string("[Time]\nBest=7\n"), "the file written");
}

void updateSeesTheValueStoredAtTheSave()
{
    const struct {
        const char *name;
        const char *stored; // the value in the file when the update writes
        int seen;           // as ReadInteger reads it
    } rows[] = {
        {"decimal", "42", 42},
        {"hexadecimal", "0x10", 16},
        {"negative", "-3", -3},
        {"not a number", "12abc", 999},
        {"empty", "", 999},
    };
    for (const auto &r : rows) {
        checkContext = std::string("updateSeesTheValueStoredAtTheSave, ") + r.name;
        const std::string path = inDir("Zoravel.Ini");
        // Without this the file of the row before would still hold its 7, and the read below would
        // not give the default.
        fs::remove(path);
        TIniFile ini(path);
        // This read comes before the file is there, so a value remembered from it would be 999;
        // the 42, 16 and -3 can only come from a fresh read inside the update.
        expectEqual(ini.ReadInteger("Time", "Best", 999), 999, "opened before");
        const std::string other = "[Other]\r\nk=v\r\n";
        writeAll(path, other + "[Time]\r\nBest=" + r.stored + "\r\n"); // another process wrote since
        // 0 is in no row, so an update that never calls the function fails the check.
        int32_t got = 0;
        // The function gets the stored number, or the default 999 where the text as a whole is no
        // number: "12abc" is not cut to 12. What it returns is written.
        ini.UpdateInteger("Time", "Best", 999, [&](int32_t s) {
            got = s;
            return 7;
        });
        expectEqual(got, r.seen, "the value the update saw");
        expectEqual(readAll(path), other + "[Time]\r\nBest=7\r\n", "the file written");
    }
}

void saveKeepsEveryOtherByte()
{
    const std::string path = inDir("Zoravel.Ini");
    const std::string before = "; kept as is\r\n[Window]\r\nLeft = 10 \r\n\r\n[TIME]\r\n\tbest = 0x3E7\r\nOther=\"x\"\r\n";
    writeAll(path, before);
    // Unlike the mode of a file just created under a usual mask; since the save replaces the file,
    // it has to carry this over.
    expectEqual(chmod(path.c_str(), 0640), 0, "chmod");
    const int mode = modeOf(path);
    TIniFile ini(path);
    expectEqual(ini.ReadInteger("Time", "Best", 999), 999, "0x3E7 read");
    expectEqual(ini.ReadString("window", "LEFT", ""), std::string("10"), "Left read");
    ini.WriteInteger("Time", "Best", 61);
    std::string expected = before;
    expected.replace(expected.find("0x3E7"), 5, "61");
    expectEqual(readAll(path), expected, "the file written");
    expectEqual(modeOf(path), mode, "the file's mode");
    expectTrue(filesIn(dir) == std::set<std::string>{"Zoravel.Ini"}, "nothing left beside the file");
}

void saveFollowsSymlink()
{
    // Kept in a dotfiles folder and linked: the link stays, its target gets the value.
    const std::string target = inDir("real.ini");
    const std::string link = inDir("Zoravel.Ini");
    writeAll(target, "[Time]\nBest=5\n");
    expectEqual(symlink(target.c_str(), link.c_str()), 0, "symlink");
    TIniFile(link).WriteInteger("Time", "Best", 4);
    // Renaming a new file over the link itself would leave a plain file here and the old 5 in the
    // target; the two checks catch one half each.
    expectTrue(fs::is_symlink(link), "the link stays");
    expectEqual(readAll(target), std::string("[Time]\nBest=4\n"), "the target written");
}

void failedSaveWhereNoDirectoryCanBe()
{
    // Tests may run as root, whom permissions do not stop: a regular file where the
    // directory should be stops everyone.
    const std::string blocker = inDir("blocker");
    writeAll(blocker, "not a directory");
    setenv("XDG_CONFIG_HOME", (blocker + "/config").c_str(), 1);
    TIniFile ini("Zoravel.Ini");
    expectEqual(ini.ReadInteger("Time", "Best", 999), 999, "read");
    try {
        ini.WriteInteger("Time", "Best", 5);
        fail("no error raised");
    } catch (const Exception &e) {
        // The message has the name as the constructor got it, without the directory; a file opened
        // by its path is named by the path.
        expectEqual(e.Message, std::string("Unable to write to Zoravel.Ini"), "the error");
    }
    expectEqual(readAll(blocker), std::string("not a directory"), "the blocker");
}

void saveOfTheValueAlreadyThereStillWrites()
{
    // Every save writes: a new file is renamed into place even when the bytes stay the same.
    const std::string path = inDir("Zoravel.Ini");
    const std::string before = "[Time]\nBest=5\n";
    writeAll(path, before);
    struct stat old{};
    expectEqual(stat(path.c_str(), &old), 0, "stat before");
    TIniFile(path).WriteInteger("Time", "Best", 5);
    struct stat now{};
    expectEqual(stat(path.c_str(), &now), 0, "stat after");
    // The new file exists beside the old one until the rename, so the two cannot share an inode
    // number.
    expectTrue(now.st_ino != old.st_ino, "the file was replaced");
    expectEqual(readAll(path), before, "the file");
}

void failedSaveOnFullDiskKeepsOldFile()
{
    // A file size limit fails the write part-way, as a full disk would.
    const struct { const char *name; int value; } rows[] = {
        {"a new value", 1234},
        {"the value the file holds", 5},
    };
    for (const auto &r : rows) {
        checkContext = std::string("failedSaveOnFullDiskKeepsOldFile, ") + r.name;
        const std::string path = inDir("Zoravel.Ini");
        // 223 bytes, so the limit of 100 set below stops the write of either value before its end.
        const std::string before = "[Time]\nBest=5\n[Notes]\n" + std::string(200, 'n') + '\n';
        writeAll(path, before);
        std::string error;
        {
            // The default action of SIGXFSZ ends the process; ignored, it lets write fail with
            // EFBIG.
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit old{};
            expectEqual(getrlimit(RLIMIT_FSIZE, &old), 0, "getrlimit");
            rlimit small = old;
            // The soft limit alone, since an ordinary user could not raise the hard one back.
            small.rlim_cur = 100;
            expectEqual(setrlimit(RLIMIT_FSIZE, &small), 0, "setrlimit");
            try {
                TIniFile(path).WriteInteger("Time", "Best", r.value);
            } catch (const Exception &e) {
                error = e.Message;
            }
            // Put back before the next row, whose writeAll needs 223 bytes again.
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldHandler);
        }
        expectEqual(error, "Unable to write to " + path, "the error");
        expectEqual(readAll(path), before, "the old file");
        expectTrue(filesIn(dir) == std::set<std::string>{"Zoravel.Ini"}, "nothing left beside the file");
    }
}

void directoryInPlaceOfFile()
{
    const std::string path = inDir("Zoravel.Ini");
    expectTrue(fs::create_directories(path + "/inside"), "made the directory");
    TIniFile ini(path);
    expectEqual(ini.ReadInteger("Time", "Best", 999), 999, "read");
    expectTrue(raises([&] { ini.WriteInteger("Time", "Best", 5); }), "the write's error");
    expectTrue(fs::is_directory(path + "/inside"), "the directory stays");
}

void hugeFile()
{
    // Beyond any settings file: read as missing, never rewritten, no time spent on it.
    const std::string path = inDir("Zoravel.Ini");
    // The cast comes first, as 8 * 1024 * 1024 * 1024 overflows a 32-bit int. truncate makes the
    // size without the blocks, so the test needs almost no disk space.
    const off_t huge = off_t(8) * 1024 * 1024 * 1024;
    writeAll(path, "[Time]\nBest=5\n");
    expectEqual(truncate(path.c_str(), huge), 0, "made sparse");
    // The time limit covers opening, a read and a refused write; going through all 8 GiB would
    // normally take longer.
    const auto start = std::chrono::steady_clock::now();
    TIniFile ini(path);
    expectEqual(ini.ReadInteger("Time", "Best", 999), 999, "read");
    expectTrue(raises([&] { ini.WriteInteger("Time", "Best", 5); }), "the write's error");
    expectTrue(std::chrono::steady_clock::now() - start < std::chrono::milliseconds(2000), "no time spent on it");
    std::error_code ec;
    expectEqual(fs::file_size(path, ec), uintmax_t(huge), "the file's size");

    // Large but within bounds: read and edited like any other.
    const std::string big = std::string(4 * 1024 * 1024, ';') + "\n[Time]\nBest=7\n";
    writeAll(path, big);
    // The same object as above: it must not hold on to what it found in the huge file.
    expectEqual(ini.ReadInteger("Time", "Best", 999), 7, "read large");
    ini.WriteInteger("Time", "Best", 6);
    std::string expected = big;
    expected.resize(expected.size() - 2);
    expectTrue(readAll(path) == expected + "6\n", "the large file written");
}

void namedPipeDoesNotBlock()
{
    const std::string path = inDir("Zoravel.Ini");
    // Opening a pipe for reading normally waits for a writer, and none comes here, so a plain open
    // would hang the whole run.
    expectEqual(mkfifo(path.c_str(), 0600), 0, "mkfifo");
    TIniFile ini(path);
    expectEqual(ini.ReadInteger("Time", "Best", 999), 999, "read");
    expectTrue(raises([&] { ini.WriteInteger("Time", "Best", 5); }), "the write's error");
    expectTrue(!fs::is_regular_file(path), "the pipe stays");
}

void binaryFileRoundTrip()
{
    std::string bytes;
    // As 7919 is odd, each run of 256 values of i gives every byte once, zero and newline
    // included, and 4096 bytes hold 16 such runs. The first two are 13 and 252.
    for (int i = 0; i < 4096; ++i)
        bytes += char((i * 7919 + 13) & 0xFF);
    const std::string path = inDir("Zoravel.Ini");
    writeAll(path, bytes);
    TIniFile ini(path);
    expectEqual(ini.ReadInteger("Time", "Best", 999), 999, "read");
    ini.WriteInteger("Time", "Best", 88);
    const std::string after = readAll(path);
    // With no [Time] to edit, the section goes to the end, and the bytes before it must not
    // change. compare with a length counts zero bytes too.
    expectTrue(after.compare(0, bytes.size(), bytes) == 0, "the old bytes first");
    expectEqual(ini.ReadInteger("Time", "Best", 999), 88, "read back");
}

} // namespace

int main()
{
    PlatformPort(); // the layer's client, before the port is set
    // Outlives all the tests; the files take their directory from it, so it is set before the
    // first of them.
    PosixSettingsPort port;
    core::SetPort(&port);
    withDir("readValue", readValue);
    withDir("writeValue", writeValue);
    withDir("writeThenReadGivesTheValue", writeThenReadGivesTheValue);
    withDir("bareNameLivesInConfigDirectory", bareNameLivesInConfigDirectory);
    withDir("configDirectoryByTheXdgRules", configDirectoryByTheXdgRules);
    withDir("createdDirectoriesAreTheUsersOnly", createdDirectoriesAreTheUsersOnly);
    withDir("updateSeesTheValueStoredAtTheSave", updateSeesTheValueStoredAtTheSave);
    withDir("saveKeepsEveryOtherByte", saveKeepsEveryOtherByte);
    withDir("saveFollowsSymlink", saveFollowsSymlink);
    withDir("failedSaveWhereNoDirectoryCanBe", failedSaveWhereNoDirectoryCanBe);
    withDir("saveOfTheValueAlreadyThereStillWrites", saveOfTheValueAlreadyThereStillWrites);
    withDir("failedSaveOnFullDiskKeepsOldFile", failedSaveOnFullDiskKeepsOldFile);
    withDir("directoryInPlaceOfFile", directoryInPlaceOfFile);
    withDir("hugeFile", hugeFile);
    withDir("namedPipeDoesNotBlock", namedPipeDoesNotBlock);
    withDir("binaryFileRoundTrip", binaryFileRoundTrip);
    // Taken out before `port` is destroyed at the end of main, so no pointer to it stays behind.
    core::SetPort(nullptr);
    return checksResult();
}
