// The settings file: the integer reader, reading and editing INI bytes, and the file itself.
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/IniText.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <climits>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks the byte-level INI functions in IniText and, above them, TIniFile working on real files.
// The table from readCases feeds two tests: one compares what is read with the expected value, the
// other writes into the same inputs and reads the result back. The file tests place bytes with
// writeAll, act through a TIniFile, then compare the bytes on disk with readAll. They work in the
// temporary directory that init renews, and init also sets XDG_CONFIG_HOME, which decides where a
// bare file name ends up. HOME, the umask and the file size limit belong to the whole process, so
// the tests that change them put them back through scope guards.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from an empty one, so a comparison with
    // expected bytes fails visibly.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    // Opening truncates, so nothing of a longer earlier file stays behind; hugeFile counts on this
    // when it turns its 8 GiB file into one of about 4 MiB. The bytes are flushed when f goes out
    // of scope, before the caller goes on.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Files that the reader must get right; also the seeds of the fuzz corpus.
struct ReadCase {
    const char *name;
    QByteArray file;
    // No value means that the key is not found. An empty value is a different result: both "Best="
    // and a bare "Best" give B("").
    std::optional<QByteArray> best;
};

// Only the first matching section counts, and in it the first matching key. With
// "[Time]\nA=1\n[Time]\nBest=5\n" the search ends with the first section and finds nothing,
// although a later one holds the key.
QList<ReadCase> readCases()
{
    using B = QByteArray;
    // Rows with a NUL byte must pass their length, since a QByteArray made from a bare literal
    // stops at the first NUL. "[Time]\nBest=5\x00\n" is 6+1+6+1+1 = 15 bytes. Correct the count
    // whenever such a literal changes.
    return {
        {"plain", "[Time]\nBest=5\n", B("5")},
        {"crlf", "[Time]\r\nBest=5\r\n", B("5")},
        {"case of section and key", "[tIME]\nbEST=5\n", B("5")},
        {"whitespace around everything", "  [ Time ]  \r\n \t Best \t =   42  \r\n", B("42")},
        {"double quotes", "[Time]\nBest=\"12\"\n", B("12")},
        {"single quotes", "[Time]\nBest='12'\n", B("12")},
        {"spaces inside quotes stay", "[Time]\nBest= \" 12 \" \n", B(" 12 ")},
        {"unmatched quotes stay", "[Time]\nBest=\"12'\n", B("\"12'")},
        {"lone quote stays", "[Time]\nBest=\"\n", B("\"")},
        {"empty quotes", "[Time]\nBest=\"\"\n", B("")},
        {"equals in value", "[Time]\nBest=a=b\n", B("a=b")},
        {"empty value", "[Time]\nBest=\n", B("")},
        {"key without equals", "[Time]\nBest\n", B("")},
        {"no final newline", "[Time]\nBest=77", B("77")},
        {"byte order mark", "\xEF\xBB\xBF[Time]\nBest=3\n", B("3")},
        {"comment line is no key", "[Time]\n;Best=4\nBest=5\n", B("5")},
        {"only a comment", "[Time]\n;Best=4\n", std::nullopt},
        {"text after the header", "[Time] ; scores\nBest=6\n", B("6")},
        {"unterminated header", "[Time\nBest=5\n", std::nullopt},
        {"key in another section", "[Other]\nBest=5\n[Time]\nX=1\n", std::nullopt},
        {"key before any section", "Best=5\n[Time]\n", std::nullopt},
        {"first of two keys", "[Time]\nBest=1\nBest=2\n", B("1")},
        {"section twice: first only", "[Time]\nA=1\n[Time]\nBest=5\n", std::nullopt},
        {"section twice: first wins", "[Time]\nBest=1\n[Time]\nBest=5\n", B("1")},
        {"other sections around", "; top\n\n[A]\nx=1\n\n[Time]\nBest=9\n\n[B]\ny=2\n", B("9")},
        {"binary before", B("\x00\xff\xfe\x01junk\n[Time]\nBest=8\n", 23), B("8")},
        {"nul in value", B("[Time]\nBest=5\x00\n", 15), B("5\x00", 2)},
        {"invalid utf-8 in value", "[Time]\nBest=\xc3\x28\n", B("\xc3\x28")},
        {"empty file", "", std::nullopt},
        {"lone carriage returns", "[Time]\rBest=5\r", std::nullopt},
    };
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot named like a test with
// _data added supplies that test's rows, and init runs again before each row.
class TstIniFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void readValue_data();
    void readValue();
    void writeValue_data();
    void writeValue();
    void writeThenReadGivesTheValue();
    void bareNameLivesInConfigDirectory();
    void configDirectoryByTheXdgRules_data();
    void configDirectoryByTheXdgRules();
    void createdDirectoriesAreTheUsersOnly();
    void updateSeesTheValueStoredAtTheSave_data();
    void updateSeesTheValueStoredAtTheSave();
    void saveKeepsEveryOtherByte();
    void saveFollowsSymlink();
    void failedSaveWhereNoDirectoryCanBe();
    void saveOfTheValueAlreadyThereStillWrites();
    void failedSaveOnFullDiskKeepsOldFile_data();
    void failedSaveOnFullDiskKeepsOldFile();
    void directoryInPlaceOfFile();
    void hugeFile();
    void namedPipeDoesNotBlock();
    void binaryFileRoundTrip();

private:
    // Held by pointer so that init can swap in a new directory; destroying the old object removes
    // that directory with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstIniFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Only the name is set here: the config directory itself is not created, which lets a test see
    // whether reading or writing creates it. Setting it anew also undoes whatever value the
    // previous test left behind.
    qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("config")).toLocal8Bit());
}




void TstIniFile::readValue_data()
{
    QTest::addColumn<QByteArray>("file");
    // Presence has its own column because a missing key and an empty value would both look like an
    // empty byte array.
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("value");
    for (const ReadCase &c : readCases())
        QTest::newRow(c.name) << c.file << c.best.has_value() << c.best.value_or(QByteArray());
}

void TstIniFile::readValue()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, present);
    QFETCH(QByteArray, value);
    const auto got = IniText::ReadValue(file, "Time", "Best");
    QCOMPARE(got.has_value(), present);
    // An empty optional must not be dereferenced. The comparison above returns on a mismatch, so
    // present also tells whether got holds a value.
    if (present)
        QCOMPARE(*got, value);
}

void TstIniFile::writeValue_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // Expected results are whole files, so a stray change anywhere fails the row. In "  best =
    // \"5\"  " the quoted text becomes 123 while the key's spelling and the spaces on both sides
    // stay. A new key goes after the last entry of its section, ahead of the blank line that
    // follows. A new section is set off by a blank line unless the file is empty or already ends
    // in one. Added lines take the ending of the first line: after "a\r\nb\n" they end in CRLF.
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
    for (const auto &r : rows)
        QTest::newRow(r.name) << QByteArray(r.before) << QByteArray(r.after);
}

void TstIniFile::writeValue()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QCOMPARE(IniText::WriteValue(before, "Time", "Best", "123"), after);
}

// Writes into all the read cases, including those where the key is not found, so replacing a value
// and adding a key or section are both covered. The place of the change is then found by trimming
// what the old and new bytes share at either end.
void TstIniFile::writeThenReadGivesTheValue()
{
    for (const ReadCase &c : readCases()) {
        const QByteArray written = IniText::WriteValue(c.file, "Time", "Best", "-17");
        QCOMPARE(IniText::ReadValue(written, "Time", "Best").value_or("<missing>"), QByteArray("-17"));
        // The file changes in one place only: same beginning, same end.
        qsizetype prefix = 0;
        while (prefix < c.file.size() && prefix < written.size() && c.file[prefix] == written[prefix])
            ++prefix;
        qsizetype suffix = 0;
        // Both bounds leave out the prefix, so no byte is counted at both ends when the text
        // around the change repeats. For "[Time]\nBest=5\n" (14 bytes) the prefix is 12 and the
        // suffix 1, which leaves the single byte "5" as removed.
        while (suffix < c.file.size() - prefix && suffix < written.size() - prefix &&
               c.file[c.file.size() - 1 - suffix] == written[written.size() - 1 - suffix])
            ++suffix;
        const QByteArray removed = c.file.mid(prefix, c.file.size() - prefix - suffix);
        // A newline among the removed bytes would mean that the edit reached past one line. A pure
        // insertion removes nothing and passes.
        QVERIFY2(!removed.contains('\n'), c.name);
        // Writing the same value again changes nothing.
        QCOMPARE(IniText::WriteValue(written, "Time", "Best", "-17"), written);
    }
}

void TstIniFile::bareNameLivesInConfigDirectory()
{
    const QString config = m_dir->filePath(QStringLiteral("config"));
    TIniFile ini(QStringLiteral("Zoravel.Ini"));
    QCOMPARE(QString::fromStdString(ini.FileName()), config + QStringLiteral("/Zoravel.Ini"));
    // With no file there, the read gives the caller's default instead of raising an error.
    QCOMPARE(ini.ReadInteger(QStringLiteral("Time"), QStringLiteral("Best"), 999), 999);
    QVERIFY2(!QFileInfo::exists(config), "reading creates nothing");
    // The first write has to create the missing config directory as well as the file.
    ini.WriteInteger(QStringLiteral("Time"), QStringLiteral("Best"), 42);
    QCOMPARE(readAll(config + QStringLiteral("/Zoravel.Ini")), QByteArray("[Time]\nBest=42\n"));
    // A second object does the reading, so the 42 must come from the disk and not from anything
    // the first one remembers.
    QCOMPARE(TIniFile(QStringLiteral("Zoravel.Ini")).ReadInteger(QStringLiteral("Time"), QStringLiteral("Best"), 999), 42);
}

void TstIniFile::configDirectoryByTheXdgRules_data()
{
    // What a login gives as the home, asked of the system's own tool.
    QProcess getent;
    // Taking the expected home from getent keeps the expectation independent of the code under
    // test and of HOME.
    getent.start(QStringLiteral("getent"), {QStringLiteral("passwd"), QString::number(getuid())});
    QVERIFY(getent.waitForFinished(5000));
    // A passwd entry has seven fields separated by colons; the home directory is the sixth, index
    // 5. Trimming drops the newline after the last field.
    const QList<QByteArray> entry = getent.readAllStandardOutput().trimmed().split(':');
    QCOMPARE(entry.size(), 7);
    const QString passwdHome = QString::fromLocal8Bit(entry[5]);

    QTest::addColumn<QByteArray>("xdg"); // "<unset>" for unset
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QString>("file");
    // A marker is needed because an empty variable is a case of its own, tested beside the unset
    // one.
    const QByteArray unset = "<unset>";
    QTest::newRow("absolute") << QByteArray("/abs/cfg") << QByteArray("/h") << "/abs/cfg/Zoravel.Ini";
    QTest::newRow("relative: ignored") << QByteArray("rel/cfg") << QByteArray("/h") << "/h/.config/Zoravel.Ini";
    QTest::newRow("empty") << QByteArray("") << QByteArray("/h") << "/h/.config/Zoravel.Ini";
    // The trailing slash in "/h/" must not be doubled in the resulting path.
    QTest::newRow("unset") << unset << QByteArray("/h/") << "/h/.config/Zoravel.Ini";
    QTest::newRow("relative without a home") << QByteArray("rel/cfg") << unset << passwdHome + "/.config/Zoravel.Ini";
    QTest::newRow("both unset: the password entry's home") << unset << unset << passwdHome + "/.config/Zoravel.Ini";
    QTest::newRow("empty home") << unset << QByteArray("") << passwdHome + "/.config/Zoravel.Ini";
}

void TstIniFile::configDirectoryByTheXdgRules()
{
    QFETCH(QByteArray, xdg);
    QFETCH(QByteArray, home);
    QFETCH(QString, file);
    // Only HOME needs restoring here, since init sets XDG_CONFIG_HOME again before the next test.
    const QByteArray oldHome = qgetenv("HOME");
    const auto restore = qScopeGuard([&] { qputenv("HOME", oldHome); });
    for (const auto &[name, value] : {std::pair{"XDG_CONFIG_HOME", xdg}, std::pair{"HOME", home}}) {
        if (value == "<unset>")
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Only the resolved name is compared and nothing is read or written, so "/abs/cfg" and "/h"
    // need not exist.
    QCOMPARE(QString::fromStdString(TIniFile(QStringLiteral("Zoravel.Ini")).FileName()), file);
}

void TstIniFile::createdDirectoriesAreTheUsersOnly()
{
    const QString base = m_dir->filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(base));
    // The mode is set outright to 0755, so the later check on base does not depend on the umask
    // the test was started with.
    QVERIFY(QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    qputenv("XDG_CONFIG_HOME", (base + QStringLiteral("/a/b")).toLocal8Bit());
    // Under this mask a directory created with mode 0777 would come out as 0755. Finding 0700
    // therefore shows that the creating code asks for the narrow mode itself.
    const mode_t oldMask = umask(022);
    const auto restore = qScopeGuard([&] { umask(oldMask); });
    TIniFile(QStringLiteral("Zoravel.Ini")).WriteInteger(QStringLiteral("Time"), QStringLiteral("Best"), 7);
    // Gives the permission bits together with setuid, setgid and sticky, without the file type. A
    // path that cannot be examined gives -1, which equals no expected mode.
    const auto mode = [](const QString &path) {
        struct stat st{};
        return stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    QCOMPARE(mode(base + QStringLiteral("/a")), 0700);
    QCOMPARE(mode(base + QStringLiteral("/a/b")), 0700);
    QCOMPARE(mode(base), 0755); // there already: left as it was
    QCOMPARE(readAll(base + QStringLiteral("/a/b/Zoravel.Ini")), QByteArray("[Time]\nBest=7\n"));
}

void TstIniFile::updateSeesTheValueStoredAtTheSave_data()
{
    QTest::addColumn<QByteArray>("stored"); // the value in the file when the update writes
    QTest::addColumn<int>("seen");          // as ReadInteger reads it
    QTest::newRow("decimal") << QByteArray("42") << 42;
    QTest::newRow("hexadecimal") << QByteArray("0x10") << 16;
    QTest::newRow("negative") << QByteArray("-3") << -3;
    // Trailing letters void the whole value: "12abc" gives the default 999, not 12.
    QTest::newRow("not a number") << QByteArray("12abc") << 999;
    QTest::newRow("empty") << QByteArray("") << 999;
}

void TstIniFile::updateSeesTheValueStoredAtTheSave()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, seen);
    const QString path = m_dir->filePath(QStringLiteral("Zoravel.Ini"));
    TIniFile ini(path);
    QCOMPARE(ini.ReadInteger(QStringLiteral("Time"), QStringLiteral("Best"), 999), 999); // opened before
    const QByteArray other = "[Other]\r\nk=v\r\n";
    writeAll(path, other + "[Time]\r\nBest=" + stored + "\r\n"); // another process wrote since
    int32_t got = 0;
    // The callback gets the value stored at the time of the save, and what it returns is written.
    // It returns 7 whatever it is given, so got alone shows which value was seen.
    ini.UpdateInteger(QStringLiteral("Time"), QStringLiteral("Best"), 999, [&](int32_t s) {
        got = s;
        return 7;
    });
    QCOMPARE(got, seen);
    QCOMPARE(readAll(path), other + "[Time]\r\nBest=7\r\n");
}

void TstIniFile::saveKeepsEveryOtherByte()
{
    const QString path = m_dir->filePath(QStringLiteral("Zoravel.Ini"));
    // Mixes a comment, CRLF endings, a tab, odd spacing, a hexadecimal value and quotes, so that a
    // save which rebuilt the file from parsed entries would show up in the comparison.
    const QByteArray before = "; kept as is\r\n[Window]\r\nLeft = 10 \r\n\r\n[TIME]\r\n\tbest = 0x3E7\r\nOther=\"x\"\r\n";
    writeAll(path, before);
    // Mode 0640 differs from the usual 0600 of a temporary file and 0644 of a new one, so the
    // replaced file matches only if the old permissions are carried over.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QFile::Permissions permissions = QFileInfo(path).permissions();
    TIniFile ini(path);
    QCOMPARE(ini.ReadInteger(QStringLiteral("Time"), QStringLiteral("Best"), 999), 999);
    QCOMPARE(ini.ReadString(QStringLiteral("window"), QStringLiteral("LEFT"), QString()), QStringLiteral("10"));
    ini.WriteInteger(QStringLiteral("Time"), QStringLiteral("Best"), 61);
    QByteArray expected = before;
    // The new value is written in decimal even though the old one was hexadecimal.
    expected.replace("0x3E7", "61");
    QCOMPARE(readAll(path), expected);
    QCOMPARE(QFileInfo(path).permissions(), permissions);
    // Hidden files are listed too, so a leftover temporary file is noticed even if its name starts
    // with a dot.
    const QStringList left = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left, QStringList{QStringLiteral("Zoravel.Ini")});
}

void TstIniFile::saveFollowsSymlink()
{
    // Kept in a dotfiles folder and linked: the link stays, its target gets the value.
    const QString target = m_dir->filePath(QStringLiteral("real.ini"));
    const QString link = m_dir->filePath(QStringLiteral("Zoravel.Ini"));
    writeAll(target, "[Time]\nBest=5\n");
    QVERIFY(QFile::link(target, link));
    TIniFile(link).WriteInteger(QStringLiteral("Time"), QStringLiteral("Best"), 4);
    // Renaming a new file onto the link's own path would turn the link into a regular file, so the
    // save has to work on the path the link leads to.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(target), QByteArray("[Time]\nBest=4\n"));
}

void TstIniFile::failedSaveWhereNoDirectoryCanBe()
{
    // Tests may run as root, whom permissions do not stop: a regular file where the
    // directory should be stops everyone.
    const QString blocker = m_dir->filePath(QStringLiteral("blocker"));
    writeAll(blocker, "not a directory");
    qputenv("XDG_CONFIG_HOME", (blocker + QStringLiteral("/config")).toLocal8Bit());
    TIniFile ini(QStringLiteral("Zoravel.Ini"));
    QCOMPARE(ini.ReadInteger(QStringLiteral("Time"), QStringLiteral("Best"), 999), 999);
    try {
        ini.WriteInteger(QStringLiteral("Time"), QStringLiteral("Best"), 5);
        // Reached only when the write raised nothing; QFAIL records the failure and leaves the
        // test.
        QFAIL("no error raised");
    } catch (const Exception &e) {
        // The message carries the name as given to the constructor: the bare name here, the full
        // path in failedSaveOnFullDiskKeepsOldFile.
        QCOMPARE(QString::fromStdString(e.Message), QStringLiteral("Unable to write to Zoravel.Ini"));
    }
    QCOMPARE(readAll(blocker), QByteArray("not a directory"));
}

void TstIniFile::saveOfTheValueAlreadyThereStillWrites()
{
    // Every save writes: a new file is renamed into place even when the bytes stay the same.
    const QString path = m_dir->filePath(QStringLiteral("Zoravel.Ini"));
    const QByteArray before = "[Time]\nBest=5\n";
    writeAll(path, before);
    struct stat old{};
    QCOMPARE(stat(QFile::encodeName(path).constData(), &old), 0);
    TIniFile(path).WriteInteger(QStringLiteral("Time"), QStringLiteral("Best"), 5);
    struct stat now{};
    QCOMPARE(stat(QFile::encodeName(path).constData(), &now), 0);
    // A new file that exists beside the old one until the rename must have another inode number,
    // while writing in place would keep the same one.
    QVERIFY2(now.st_ino != old.st_ino, "the file was not replaced");
    QCOMPARE(readAll(path), before);
}

void TstIniFile::failedSaveOnFullDiskKeepsOldFile_data()
{
    QTest::addColumn<int>("value");
    QTest::newRow("a new value") << 1234;
    // Guards against skipping the write when the value is unchanged, which would report success on
    // a full disk.
    QTest::newRow("the value the file holds") << 5;
}

void TstIniFile::failedSaveOnFullDiskKeepsOldFile()
{
    // A file size limit fails the write part-way, as a full disk would.
    QFETCH(int, value);
    const QString path = m_dir->filePath(QStringLiteral("Zoravel.Ini"));
    QByteArray before = "[Time]\nBest=5\n[Notes]\n";
    // Brings the file to 14 + 8 + 201 = 223 bytes, well above the limit of 100 set below, so
    // writing the new copy starts and then fails.
    before += QByteArray(200, 'n') + '\n';
    writeAll(path, before);
    QString error;
    {
        // Crossing the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored, the write call returns an error that the save can handle.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        // The limit holds for the whole process, the test log included, so it is lifted at the end
        // of this block, before the results are checked.
        const auto restore = qScopeGuard([&] {
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldHandler);
        });
        rlimit small = old;
        // Only the soft limit is lowered; an unprivileged process may raise that again, but not a
        // lowered hard limit.
        small.rlim_cur = 100;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        try {
            TIniFile(path).WriteInteger(QStringLiteral("Time"), QStringLiteral("Best"), value);
        } catch (const Exception &e) {
            error = QString::fromStdString(e.Message);
        }
    }
    // Without an exception error stays empty, so this comparison also catches a save that wrongly
    // succeeds.
    QCOMPARE(error, QStringLiteral("Unable to write to %1").arg(path));
    QCOMPARE(readAll(path), before);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Zoravel.Ini")});
}

void TstIniFile::directoryInPlaceOfFile()
{
    const QString path = m_dir->filePath(QStringLiteral("Zoravel.Ini"));
    // Creates the directory under the settings name and another inside it; the inner one shows
    // afterwards that the contents were left alone.
    QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
    TIniFile ini(path);
    QCOMPARE(ini.ReadInteger(QStringLiteral("Time"), QStringLiteral("Best"), 999), 999);
    QVERIFY_THROWS_EXCEPTION(Exception, ini.WriteInteger(QStringLiteral("Time"), QStringLiteral("Best"), 5));
    QVERIFY(QFileInfo(path + QStringLiteral("/inside")).isDir());
}

void TstIniFile::hugeFile()
{
    // Beyond any settings file: read as missing, never rewritten, no time spent on it.
    const QString path = m_dir->filePath(QStringLiteral("Zoravel.Ini"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A proper entry stands at the very start, so the default of 999 read below comes from the
        // refusal of the size and not from a missing key.
        f.write("[Time]\nBest=5\n");
        QVERIFY(f.resize(qint64(8) * 1024 * 1024 * 1024)); // sparse
    }
    QElapsedTimer t;
    t.start();
    TIniFile ini(path);
    QCOMPARE(ini.ReadInteger(QStringLiteral("Time"), QStringLiteral("Best"), 999), 999);
    QVERIFY_THROWS_EXCEPTION(Exception, ini.WriteInteger(QStringLiteral("Time"), QStringLiteral("Best"), 5));
    // Covers both the read and the write; going through 8 GiB of content in either would be
    // expected to overrun two seconds.
    QVERIFY(t.elapsed() < 2000);
    QCOMPARE(QFileInfo(path).size(), qint64(8) * 1024 * 1024 * 1024);

    // Large but within bounds: read and edited like any other.
    const QByteArray big = QByteArray(4 * 1024 * 1024, ';') + "\n[Time]\nBest=7\n";
    writeAll(path, big);
    // The object that refused the huge file reads the new one, so neither the old contents nor the
    // refusal may be remembered.
    QCOMPARE(ini.ReadInteger(QStringLiteral("Time"), QStringLiteral("Best"), 999), 7);
    ini.WriteInteger(QStringLiteral("Time"), QStringLiteral("Best"), 6);
    QByteArray expected = big;
    // Drops the final "7\n", so that adding "6\n" gives the file with only its last value changed.
    expected.chop(2);
    QCOMPARE(readAll(path), expected + "6\n");
}

void TstIniFile::namedPipeDoesNotBlock()
{
    const QString path = m_dir->filePath(QStringLiteral("Zoravel.Ini"));
    // Opening a pipe normally waits for the other end, and nobody opens it here. A save or read
    // that opened it that way would hang the test instead of failing it.
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    TIniFile ini(path);
    QCOMPARE(ini.ReadInteger(QStringLiteral("Time"), QStringLiteral("Best"), 999), 999);
    QVERIFY_THROWS_EXCEPTION(Exception, ini.WriteInteger(QStringLiteral("Time"), QStringLiteral("Best"), 5));
    // The refused write must not have put a regular file in the pipe's place.
    QVERIFY(!QFileInfo(path).isFile());
}

void TstIniFile::binaryFileRoundTrip()
{
    QByteArray bytes;
    // As 7919 is odd, 256 steps in a row give all 256 byte values once, so the 4096 bytes hold the
    // full set 16 times, with NUL, line breaks and brackets among them.
    for (int i = 0; i < 4096; ++i)
        bytes += char((i * 7919 + 13) & 0xFF);
    const QString path = m_dir->filePath(QStringLiteral("Zoravel.Ini"));
    writeAll(path, bytes);
    TIniFile ini(path);
    QCOMPARE(ini.ReadInteger(QStringLiteral("Time"), QStringLiteral("Best"), 999), 999);
    ini.WriteInteger(QStringLiteral("Time"), QStringLiteral("Best"), 88);
    const QByteArray after = readAll(path);
    // No Time section is found in these bytes, so the entry is added after them and the original
    // must remain whole as the beginning of the file.
    QVERIFY(after.startsWith(bytes));
    QCOMPARE(ini.ReadInteger(QStringLiteral("Time"), QStringLiteral("Best"), 999), 88);
}

// Runs the tests with a QCoreApplication, so no display or platform plugin is needed.
QTEST_GUILESS_MAIN(TstIniFile)
#include "tst_inifile.moc"
