// The end of a session: SIGTERM, SIGINT and SIGHUP close the form the player sees, as a window
// manager's close would, through modal windows too; a signal ignored at start stays ignored; a
// lost display (Qt's exit() from inside the event loop under X, its warning before _exit() under
// Wayland) still runs the save, an ordinary end does not.
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Seams.h"
#include "platform/Form.h"
#include "platform/QtAccess.h"
#include "platform/SessionEnd.h"
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

// Runs the application's loop, ended by the watchdog if nothing else ends it; true when
// something else did.
bool runUntilEnded(TApplication &app)
{
    bool timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    watchdog.start(5000);
    app.Run();
    return !timedOut;
}

void raiseSoon(int sig)
{
    QTimer::singleShot(20, [sig] { std::raise(sig); });
}

// Counts the top-level windows that show, main form aside.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(int &count) : m_count(count) { qApp->installEventFilter(this); }
    ~ShowCounter() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow() &&
            (!Application || o != AsWidget(Application->MainForm)))
            ++m_count;
        return false;
    }

private:
    int &m_count;
};

} // namespace

class TstSessionEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        std::signal(SIGHUP, SIG_IGN); // as nohup starts a program
        CloseOnSignals();
    }

    void aSignalClosesTheMainForm_data()
    {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void aSignalClosesTheMainForm()
    {
        QFETCH(int, sig);
        TApplication app;
        TForm main;
        app.MainForm = &main;
        int closes = 0;
        main.OnClose = [&](TObject *, TCloseAction &) { ++closes; };
        main.Show();
        raiseSoon(sig);
        QVERIFY(runUntilEnded(app));
        QCOMPARE(closes, 1);
        QVERIFY(app.Terminated());
        QVERIFY(!main.Visible());
    }

    void whileTheMainFormIsHiddenTheShowingFormCloses()
    {
        TApplication app;
        TForm main, splash;
        app.MainForm = &main;
        int mainCloses = 0, splashCloses = 0;
        main.OnClose = [&](TObject *, TCloseAction &) { ++mainCloses; };
        splash.OnClose = [&](TObject *, TCloseAction &) {
            ++splashCloses;
            Application->Terminate(); // from inside its own close, while it still shows
        };
        splash.Show();
        raiseSoon(SIGTERM);
        QVERIFY(runUntilEnded(app));
        QCOMPARE(splashCloses, 1);
        QCOMPARE(mainCloses, 0);
    }

    void aModalWindowDoesNotStopTheClose()
    {
        TApplication app;
        TForm main, modal;
        app.MainForm = &main;
        int closes = 0;
        main.OnClose = [&](TObject *, TCloseAction &) { ++closes; };
        main.Show();
        bool modalReturned = false;
        QTimer::singleShot(0, [&] {
            raiseSoon(SIGTERM);
            modal.ShowModal();
            modalReturned = true;
        });
        QVERIFY(runUntilEnded(app));
        QCOMPARE(closes, 1);
        QVERIFY(modalReturned);
    }

    // The close waits for the handler beneath the message: what it does after the message (a
    // record taken) comes before the close, and the boxes it would open after it do not open.
    void aCloseUnderAMessageWaitsForItsHandler()
    {
        TApplication app;
        TForm main, modal;
        app.MainForm = &main;
        int won = 0, wonAtClose = -1, closes = 0, answer = 0, shown = 0;
        main.OnClose = [&](TObject *, TCloseAction &) {
            ++closes;
            wonAtClose = won;
        };
        ShowCounter counter(shown);
        main.Show();
        QTimer::singleShot(0, [&] {
            raiseSoon(SIGTERM);
            ShowMessage(QStringLiteral("win")); // a real box: the signal closes it
            won = 1;
            ShowMessage(QStringLiteral("record"));
            answer = MessageBox(&main, QStringLiteral("leave?"), QStringLiteral("Exit"), MB_YESNO | MB_ICONQUESTION);
            modal.ShowModal();
            won = 2;
        });
        QVERIFY(runUntilEnded(app));
        QCOMPARE(closes, 1);
        QCOMPARE(wonAtClose, 2);
        QCOMPARE(shown, 1); // the first box only
        QCOMPARE(answer, int(IDNO));
        QVERIFY(app.Terminated());
    }

    void aFailedCloseKeepsTheFormAndTheNextSignalClosesAgain()
    {
        TApplication app;
        TForm main;
        app.MainForm = &main;
        int attempts = 0, errorBoxes = 0;
        main.OnClose = [&](TObject *, TCloseAction &) {
            if (++attempts == 1)
                throw Exception(QStringLiteral("Unable to write to Zoravel.Ini"));
        };
        Seams().Dialog = [&](const DialogRequest &req) {
            if (req.kind == DialogRequest::Error)
                ++errorBoxes;
            return int(IDOK);
        };
        main.Show();
        raiseSoon(SIGTERM);
        QTRY_COMPARE_WITH_TIMEOUT(errorBoxes, 1, 3000);
        QVERIFY(main.Visible());
        QVERIFY(!app.Terminated());
        raiseSoon(SIGTERM);
        QVERIFY(runUntilEnded(app));
        QCOMPARE(attempts, 2);
        Seams().Dialog = nullptr;
    }

    void aSignalIgnoredAtStartStaysIgnored()
    {
        TApplication app;
        TForm main;
        app.MainForm = &main;
        int closes = 0;
        main.OnClose = [&](TObject *, TCloseAction &) { ++closes; };
        main.Show();
        std::raise(SIGHUP);
        QTest::qWait(200);
        QCOMPARE(closes, 0);
        QVERIFY(main.Visible());
    }

    // A child process of this program: SESSIONEND_CHILD says how its event loop ends, and its
    // save writes the file SESSIONEND_FILE.
    void theSaveRunsWhenTheDisplayIsLostOnly_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("status");
        QTest::newRow("exit() inside the loop, as at a lost display") << "lost" << true << 1;
        QTest::newRow("the Wayland plugin's warning, then _exit()") << "wayland" << true << 1;
        QTest::newRow("a save that throws is dropped") << "lost-throws" << false << 1;
        QTest::newRow("the loop ends and the application goes") << "ordinary" << false << 0;
    }
    void theSaveRunsWhenTheDisplayIsLostOnly()
    {
        QFETCH(QString, mode);
        QFETCH(bool, saved);
        QFETCH(int, status);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("saved"));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SESSIONEND_CHILD"), mode);
        env.insert(QStringLiteral("SESSIONEND_FILE"), file);
        // Its exit() from inside the loop leaves the application alive: no leak to look for then.
        env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), status);
        QCOMPARE(QFile::exists(file), saved);
    }
};

static int runChild(const QString &mode, int argc, char **argv)
{
    QApplication qt(argc, argv);
    const QString file = qEnvironmentVariable("SESSIONEND_FILE");
    SaveOnLostDisplay([file, mode] {
        if (mode.endsWith(QLatin1String("-throws")))
            throw Exception(QStringLiteral("Unable to write to Zoravel.Ini"));
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write("Best=7\n");
    });
    if (mode == QLatin1String("wayland"))
        QTimer::singleShot(0, [] {
            qWarning("The Wayland connection broke. Did the Wayland compositor die?");
            _exit(1);
        });
    else if (mode.startsWith(QLatin1String("lost")))
        QTimer::singleShot(0, [] { std::exit(1); }); // what Qt does when its connection breaks
    else
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    return qt.exec();
}

int main(int argc, char **argv)
{
    const QString child = qEnvironmentVariable("SESSIONEND_CHILD");
    if (!child.isEmpty())
        return runChild(child, argc, argv);
    QApplication qt(argc, argv);
    TstSessionEnd t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_sessionend.moc"
