// The settings file under faults: every step of a save failing (under a preloaded shim that
// fails the system calls), the game killed while it saves, two copies saving at once, and a
// settings location that cannot be written.
#include "platform/IniFile.h"
#include "support/GameFixture.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <array>
#include <random>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Everything but the best time must survive every save byte for byte.
const QByteArray Template = "; settings of Zoravel\r\n[Window]\r\nLeft = 10\r\n\r\n[time]\r\n  best = %1 \r\nExtra=\"keep me\"\r\n[Tail]\r\nk=v";

QByteArray withBest(const QByteArray &value)
{
    QByteArray t = Template;
    return t.replace("%1", value);
}

// Runs as a separate process: saves the best time `count` times through the game window,
// alternating between two values (count 0: forever).
int runWriter(int argc, char **argv)
{
    QApplication qt(argc, argv);
    GameWindow w(false);
    const int count = QByteArray(argv[2]).toInt();
    const int a = QByteArray(argv[3]).toInt(), b = QByteArray(argv[4]).toInt();
    std::puts("ready");
    std::fflush(stdout);
    for (int i = 0; count == 0 || i < count; ++i) {
        w->BestTime = i % 2 ? b : a;
        w->SaveIni();
    }
    return 0;
}

} // namespace

class TestIniFaults : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString file() const { return dir.path() + QStringLiteral("/Zoravel.Ini"); }

    QProcess *writer(int count, int a, int b, const QString &fault = QString())
    {
        auto *p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
        if (!fault.isEmpty()) {
            env.insert(QStringLiteral("ZORAVEL_FAULT"), fault);
            env.insert(QStringLiteral("ZORAVEL_FAULT_DIR"), QFileInfo(dir.path()).canonicalFilePath());
        }
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--writer"), QString::number(count), QString::number(a), QString::number(b)});
        return p;
    }

    QByteArray contents() const
    {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void writeTemplate(const QByteArray &best)
    {
        QFile f(file());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(withBest(best));
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void everyFailedStepKeepsTheOldFile_data()
    {
        QTest::addColumn<QByteArray>("fault");
        QTest::addColumn<bool>("saved");     // the new file is in place
        QTest::addColumn<bool>("reported");  // the error box shows and the window stays open
        QTest::newRow("no fault") << QByteArray() << true << false;
        QTest::newRow("interrupted and short writes, then done") << QByteArray("interrupted") << true << false;
        QTest::newRow("write fails") << QByteArray("write") << false << true;
        QTest::newRow("short write, then failure") << QByteArray("short") << false << true;
        QTest::newRow("file sync fails") << QByteArray("fsync") << false << true;
        QTest::newRow("close fails (EIO)") << QByteArray("close-eio") << false << true;
        QTest::newRow("close fails (EDQUOT)") << QByteArray("close-edquot") << false << true;
        QTest::newRow("close fails, file cut short") << QByteArray("close-truncated") << false << true;
        QTest::newRow("rename fails") << QByteArray("rename") << false << true;
        // After the rename the old file is gone; a save that may not last is still no success.
        QTest::newRow("directory sync fails") << QByteArray("dirsync") << true << true;
    }
    void everyFailedStepKeepsTheOldFile()
    {
        QFETCH(QByteArray, fault);
        QFETCH(bool, saved);
        QFETCH(bool, reported);
        QVERIFY2(dlsym(RTLD_DEFAULT, "zoravel_fault_shim"), "the fault shim is not preloaded");
        QTemporaryDir base;
        const QString config = QFileInfo(base.path()).canonicalFilePath() + QStringLiteral("/config");
        QVERIFY(QDir().mkpath(config));
        const QString settings = config + QStringLiteral("/Zoravel.Ini");
        {
            QFile f(settings);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(withBest("500"));
        }
        const QByteArray savedEnv = qgetenv("XDG_CONFIG_HOME");
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_CONFIG_HOME", savedEnv);
            qunsetenv("ZORAVEL_FAULT");
            qunsetenv("ZORAVEL_FAULT_DIR");
        });
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        DialogRecorder dialogs;
        GameWindow w;
        QCOMPARE(w->BestTime, 500);
        w->BestTime = 42; // won in this run
        qputenv("ZORAVEL_FAULT_DIR", config.toUtf8());
        qputenv("ZORAVEL_FAULT", fault);
        w->Image10Click(w->Image10); // no game running: leaves without a question
        qunsetenv("ZORAVEL_FAULT");
        QFile f(settings);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), withBest(saved ? "42" : "500"));
        QCOMPARE(QDir(config).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Zoravel.Ini")});
        QCOMPARE(dialogs.texts(), reported ? QStringList{QStringLiteral("Unable to write to Zoravel.Ini.")} : QStringList());
        if (reported)
            QCOMPARE(dialogs.shown[0].kind, DialogRequest::Error);
        QCOMPARE(AsWidget(w.form.get())->isVisible(), reported);
    }

    void killedWhileSaving()
    {
        writeTemplate("500");
        std::mt19937 rng(7);
        int kills = 0;
        for (int round = 0; round < 25; ++round) {
            QProcess *p = writer(0, 111, 222);
            QVERIFY(p->waitForReadyRead(10000)); // the writer is saving from now on
            QTest::qWait(std::uniform_int_distribution<int>(1, 60)(rng));
            ::kill(pid_t(p->processId()), SIGKILL);
            QVERIFY(p->waitForFinished(5000));
            ++kills;
            const QByteArray now = contents();
            const bool valid = now == withBest("500") || now == withBest("111") || now == withBest("222");
            QVERIFY2(valid, now.constData());
            delete p;
        }
        qInfo("%d writers killed while saving", kills);
        // Killed saves may leave their unfinished temporary files beside it, never in its place.
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        QVERIFY(left.contains(QStringLiteral("Zoravel.Ini")));
        qInfo("files in the settings directory: %s", qPrintable(left.join(' ')));
        QVERIFY(contents() != withBest("500")); // the writers did get to save
    }

    void twoCopiesClosingInEitherOrder_data()
    {
        QTest::addColumn<bool>("winnerFirst");
        QTest::newRow("the winner closes first") << true;
        QTest::newRow("the winner closes last") << false;
    }
    void twoCopiesClosingInEitherOrder()
    {
        QFETCH(bool, winnerFirst);
        writeTemplate("500");
        const QByteArray savedEnv = qgetenv("XDG_CONFIG_HOME");
        const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", savedEnv); });
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        GameWindow winner(false), other(false);
        QCOMPARE(winner->BestTime, 500);
        QCOMPARE(other->BestTime, 500);
        winner->BestTime = 42;
        for (GameWindow *w : winnerFirst ? std::array{&winner, &other} : std::array{&other, &winner})
            (*w)->SaveIni();
        QCOMPARE(contents(), withBest("42"));
        QCOMPARE(winner->BestTime, 42);
        QCOMPARE(other->BestTime, 500); // what it stored is the file's business only
    }

    void closeDuringAnotherCopysSaveWaitsForIt()
    {
        // The first copy has read the file and is about to replace it when the second, with the
        // better time, saves: had it not waited, the first would put its older time over it.
        writeTemplate("500");
        QProcess *slow = writer(1, 444, 444, QStringLiteral("slow-rename"));
        QVERIFY(slow->waitForReadyRead(10000));
        QTest::qWait(150); // in its rename's wait by now
        QProcess *quick = writer(1, 333, 333);
        QVERIFY(slow->waitForFinished(15000));
        QVERIFY(quick->waitForFinished(15000));
        QCOMPARE(slow->exitCode(), 0);
        QCOMPARE(quick->exitCode(), 0);
        QCOMPARE(contents(), withBest("333"));
        delete slow;
        delete quick;
    }

    void twoCopiesClosingAtOnce()
    {
        for (int round = 0; round < 8; ++round) {
            writeTemplate("500");
            QProcess *a = writer(1, 333, 333);
            QProcess *b = writer(1, 444, 444);
            QVERIFY(a->waitForFinished(15000));
            QVERIFY(b->waitForFinished(15000));
            QCOMPARE(a->exitCode(), 0);
            QCOMPARE(b->exitCode(), 0);
            QCOMPARE(contents(), withBest("333")); // the better time, whoever closes last
            delete a;
            delete b;
        }
    }

    // Write and search rights without the right to list: the file can still be replaced.
    void aFolderThatCannotBeListedStillSaves()
    {
        if (::geteuid() == 0)
            QSKIP("root reads every folder");
        QTemporaryDir base;
        const QString config = base.path() + QStringLiteral("/config");
        QVERIFY(QDir().mkpath(config));
        QFile seed(config + QStringLiteral("/Zoravel.Ini"));
        QVERIFY(seed.open(QIODevice::WriteOnly));
        seed.write(withBest("77"));
        seed.close();
        const auto restoreDir = qScopeGuard([&] {
            QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        QVERIFY(QFile::setPermissions(config, QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        const auto restoreEnv = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", saved); });
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        {
            DialogRecorder dialogs;
            GameWindow w;
            QCOMPARE(w->BestTime, 77);
            w->BestTime = 12;
            w->Image10Click(w->Image10);
            QCOMPARE(dialogs.shown.size(), size_t(0));
        }
        QFile f(config + QStringLiteral("/Zoravel.Ini"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), withBest("12"));
    }

    void unwritableLocationKeepsTheWindowOpen_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("settings name is a directory") << "directory";
        QTest::newRow("settings directory is a file") << "parent-file";
        // The file already holds the best time the window read from it: the save still writes.
        QTest::newRow("disk full, file holding the same value") << "disk-full";
        if (::geteuid() != 0) // root writes through permissions
            QTest::newRow("read-only directory, file holding the same value") << "read-only";
    }
    void unwritableLocationKeepsTheWindowOpen()
    {
        QFETCH(QString, how);
        QTemporaryDir base;
        QString config = base.path() + QStringLiteral("/config");
        QVERIFY(QDir().mkpath(config));
        const QString settings = config + QStringLiteral("/Zoravel.Ini");
        if (how == "directory")
            QVERIFY(QDir().mkpath(settings));
        if (how == "parent-file") {
            QFile f(base.path() + QStringLiteral("/plain"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            config = f.fileName();
        }
        if (how == "read-only" || how == "disk-full") {
            QFile f(settings);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(withBest("77"));
        }
        // Put back whatever happens, so that the directory can be removed and later tests
        // see their own settings.
        const auto restoreDir = qScopeGuard([&] {
            QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        if (how == "read-only")
            QVERIFY(QFile::setPermissions(config, QFile::ReadOwner | QFile::ExeOwner));
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        const auto restoreEnv = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", saved); });
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        {
            DialogRecorder dialogs;
            GameWindow w;
            QCOMPARE(w->BestTime, how == "read-only" || how == "disk-full" ? 77 : 999);
            {
                // A file size limit of one byte fails every write of the new file, root's too.
                const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
                rlimit old{};
                QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
                const auto restoreLimit = qScopeGuard([&] {
                    setrlimit(RLIMIT_FSIZE, &old);
                    std::signal(SIGXFSZ, oldHandler);
                });
                if (how == "disk-full") {
                    rlimit full = old;
                    full.rlim_cur = 1;
                    QCOMPARE(setrlimit(RLIMIT_FSIZE, &full), 0);
                }
                w->Image10Click(w->Image10); // no game running: leaves without a question
            }
            QCOMPARE(dialogs.shown.size(), size_t(1));
            QCOMPARE(dialogs.shown[0].kind, DialogRequest::Error);
            QCOMPARE(QString::fromStdString(dialogs.shown[0].caption), QStringLiteral("Zoravel"));
            QCOMPARE(QString::fromStdString(dialogs.shown[0].text), QStringLiteral("Unable to write to Zoravel.Ini."));
            QVERIFY(AsWidget(w.form.get())->isVisible()); // the close was abandoned
        }
        if (how == "read-only" || how == "disk-full") {
            QFile f(settings);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), withBest("77"));
            QCOMPARE(QDir(config).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Zoravel.Ini")});
        }
    }
};

int main(int argc, char **argv)
{
    // The fault table needs its shim beneath the save: start again with it preloaded.
    if (!dlsym(RTLD_DEFAULT, "zoravel_fault_shim") && !getenv("ZORAVEL_FAULT_SHIM_TRIED")) {
        QByteArray preload = ZORAVEL_FAULT_SHIM;
        if (const char *old = getenv("LD_PRELOAD"); old && *old)
            preload += ':' + QByteArray(old);
        QByteArray asan = getenv("ASAN_OPTIONS");
        asan += QByteArray(asan.isEmpty() ? "" : ":") + "verify_asan_link_order=0";
        setenv("LD_PRELOAD", preload.constData(), 1);
        setenv("ASAN_OPTIONS", asan.constData(), 1);
        setenv("ZORAVEL_FAULT_SHIM_TRIED", "1", 1);
        execv("/proc/self/exe", argv);
        std::perror("exec");
        return 1;
    }
    if (argc == 5 && QByteArray(argv[1]) == "--writer")
        return runWriter(argc, argv);
    QApplication app(argc, argv);
    TestIniFaults t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_ini_faults.moc"
