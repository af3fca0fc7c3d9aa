// The game clock, the win report and the best-time record, with the settings file behind it.
#include "support/GameFixture.h"
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <array>

namespace {

// Compared whole with the recorded dialog texts, so spelling, spacing and the line break must
// match exactly. The seconds go in unpadded: kWin.arg(0) ends in "0 Sec", while the labels show
// 000.
const QString kWin = QStringLiteral("Congraulation! You Win The Game In %1 Sec");
const QString kRecord = QStringLiteral("Another Congraulation! You have broken the best time record\r\nNow the best is %1 Sec");
const QString kTimeOut = QStringLiteral("Time Out, You lost the game.");

// n counts from 1, so frame 2 is the 32 pixels from x = 32. The conversion matters because QImage
// equality also compares formats; image8 converts to the same one.
QImage logoFrame(int n)
{
    return QImage(QStringLiteral(":/assets/logo.bmp")).convertToFormat(QImage::Format_RGB32).copy(32 * (n - 1), 0, 32, 32);
}

QImage image8(TForm1 *f)
{
    return f->Image8->Picture().ToImage().convertToFormat(QImage::Format_RGB32);
}

// Needs a running game, so callers start one first. Fixing the answer and then entering the same
// four in the same order makes the row a win.
void winRow(TForm1 *f)
{
    setAnswer(f, {2, 6, 1, 4});
    enterRow(f, {2, 6, 1, 4});
}

// A file that can't be opened gives a marker text, so a comparison can tell it from a file that is
// there but empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Writes the bytes as they are, without text mode, so CR LF line ends reach the file unchanged. A
// failing QVERIFY returns from this helper only; the test is marked as failed but its caller goes
// on.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

// Ticks come in two ways. Where counts and captions matter, Timer1Timer is called directly and
// Seconds is set by hand, so a count near 999 costs no real time. Where the rhythm itself is
// tested, in the last two tests, the real timer runs and the elapsed time is measured.
class TstClock : public QObject {
    Q_OBJECT
private slots:
    void init();
    void threeDigitFormat_data();
    void threeDigitFormat();
    void tickCountsAndShows();
    void timeOutAt999();
    void logoCyclesAcrossGames();
    void records_data();
    void records();
    void winAtZeroSecondsThroughWindow();
    void bestTimeLoaded_data();
    void bestTimeLoaded();
    void closeSavesBestTime();
    void failedSaveShowsErrorBox();
    void startDuringGameKeepsRhythm();
    void pauseStopsClockAndLogo();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Worked out at each call because init puts a new directory in m_dir; not usable before init
    // has run.
    QString iniPath() const { return m_dir->filePath(QStringLiteral("Zoravel.Ini")); }
};

// QtTest runs this before every test and every data row, so each starts without a settings file.
// Assigning m_dir deletes the previous directory. The variable has to be set before a test makes
// its GameWindow, which loads the best time as it is made.
void TstClock::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    qputenv("XDG_CONFIG_HOME", m_dir->path().toLocal8Bit());
}

// Padding is to three digits, not a cut to three: 1234 keeps all four. The minus sign is not
// counted as a digit, so -5 becomes -005.
void TstClock::threeDigitFormat_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("0") << 0 << "000";
    QTest::newRow("7") << 7 << "007";
    QTest::newRow("42") << 42 << "042";
    QTest::newRow("998") << 998 << "998";
    QTest::newRow("1234") << 1234 << "1234";
    QTest::newRow("-5") << -5 << "-005";
}

void TstClock::threeDigitFormat()
{
    QFETCH(int, value);
    QFETCH(QString, shown);
        // The same through the clock: the tick that reaches the value shows it.
    if (value >= 1 && value != 999) {
        DialogRecorder dialogs;
        GameWindow w(false);
        // The tick adds one before it shows the count, so the start is one below: 42 is reached
        // from 41. The value 999 is kept out above because that tick ends the game instead of
        // showing a number.
        w->Seconds = value - 1;
        w->Timer1Timer(w->Timer1);
        QCOMPARE(w->Label1->Caption(), shown);
    }
}

void TstClock::tickCountsAndShows()
{
    DialogRecorder dialogs;
    GameWindow w(false);
    TForm1 *f = w.form.get();
    QCOMPARE(f->Label1->Caption(), QStringLiteral("000"));
    f->Startup();
    f->Timer1Timer(f->Timer1);
    QCOMPARE(f->Seconds, 1);
    QCOMPARE(f->Label1->Caption(), QStringLiteral("001"));
    // A new game keeps showing the last count until its first tick.
    for (int i = 0; i < 5; ++i)
        f->Timer1Timer(f->Timer1);
    f->Startup();
    QCOMPARE(f->Seconds, 0);
    // Six ticks so far: the one checked above and five in the loop. Startup zeroes Seconds but
    // leaves the caption alone.
    QCOMPARE(f->Label1->Caption(), QStringLiteral("006"));
    f->Timer1Timer(f->Timer1);
    QCOMPARE(f->Label1->Caption(), QStringLiteral("001"));
    QVERIFY(dialogs.shown.empty());
}

void TstClock::timeOutAt999()
{
    DialogRecorder dialogs;
    GameWindow w(false);
    TForm1 *f = w.form.get();
    f->Startup();
    f->Seconds = 997;
    f->Timer1Timer(f->Timer1);
    QCOMPARE(f->Label1->Caption(), QStringLiteral("998"));
    QVERIFY(dialogs.shown.empty());

    bool clockStopped = false;
    QString shownMeanwhile;
    // Sampled while the message is being shown, since the state after the call could not tell
    // whether the clock stopped before or after it.
    dialogs.onShow = [&](const DialogRequest &) {
        clockStopped = !f->Timer1->Enabled();
        shownMeanwhile = f->Label1->Caption();
    };
    f->Timer1Timer(f->Timer1);
    QCOMPARE(dialogs.texts(), QStringList{kTimeOut});
    QCOMPARE(dialogs.shown[0].kind, DialogRequest::Plain);
    QVERIFY2(clockStopped, "stopped before the message");
    QCOMPARE(shownMeanwhile, QStringLiteral("998"));
    // The tick to 999 ends the game without writing the caption, so Seconds and Label1 differ by
    // one from here on.
    QCOMPARE(f->Label1->Caption(), QStringLiteral("998"));
    QCOMPARE(f->Seconds, 999);
    QCOMPARE(stateName(gameState(f, true)), "over");
    QVERIFY(f->AnswerShown);
}

void TstClock::logoCyclesAcrossGames()
{
    DialogRecorder dialogs;
    GameWindow w(false);
    TForm1 *f = w.form.get();
    QCOMPARE(f->LogoFrame, 0);
    QVERIFY2(f->Image8->Picture().IsIcon(), "the logo icon until the first tick");
    f->Startup();
    // LogoFrame is 0 only before the first tick, then runs 1, 2, 3 and back to 1; five ticks leave
    // it at 2.
    const int frames[] = {1, 2, 3, 1, 2};
    for (int n : frames) {
        f->Timer1Timer(f->Timer1);
        QCOMPARE(f->LogoFrame, n);
        QVERIFY(f->Image8->Picture().IsBitmap());
        QCOMPARE(image8(f), logoFrame(n));
    }
    // Never reset: the next game goes on from frame 2, also through the time-out tick.
    f->Startup();
    QCOMPARE(f->LogoFrame, 2);
    QCOMPARE(image8(f), logoFrame(2));
    // The next tick makes 999 and times out, yet still moves the logo from 2 to 3. The first tick
    // of the game after that wraps it to 1.
    f->Seconds = 998;
    f->Timer1Timer(f->Timer1);
    QCOMPARE(dialogs.texts(), QStringList{kTimeOut});
    QCOMPARE(f->LogoFrame, 3);
    QCOMPARE(image8(f), logoFrame(3));
    f->Startup();
    f->Timer1Timer(f->Timer1);
    QCOMPARE(f->LogoFrame, 1);
    QCOMPARE(image8(f), logoFrame(1));
}

// A record must be strictly below the old best. 999 stands for no record yet, and since a win
// takes at least 0 seconds, a best of 0 or less can't be beaten.
void TstClock::records_data()
{
    QTest::addColumn<int>("best");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("record");
    QTest::newRow("no record yet, win at 0 s") << 999 << 0 << true;
    QTest::newRow("one second better") << 5 << 4 << true;
    QTest::newRow("equal time") << 5 << 5 << false;
    QTest::newRow("slower") << 5 << 6 << false;
    QTest::newRow("best 0 never beaten") << 0 << 0 << false;
    QTest::newRow("negative best never beaten") << -3 << 0 << false;
    QTest::newRow("best 1 beaten at 0 s") << 1 << 0 << true;
}

void TstClock::records()
{
    QFETCH(int, best);
    QFETCH(int, seconds);
    QFETCH(bool, record);
    DialogRecorder dialogs;
    GameWindow w(false);
    TForm1 *f = w.form.get();
    f->Startup();
    f->BestTime = best;
    // A marker no formatted time can equal: if it is still there afterwards, the caption was not
    // written.
    f->lblBestTime->SetCaption(QStringLiteral("old"));
    f->Seconds = seconds;
    bool clockStopped = false;
    QList<int> wonWhileOpen; // what a session ending under each message saves
    dialogs.onShow = [&](const DialogRequest &) {
        clockStopped = !f->Timer1->Enabled();
        wonWhileOpen << f->BestTimeWon();
    };
    // Reports a win directly, without playing a row, so any pair of best time and seconds can be
    // tried.
    f->GetToState(9);
    QVERIFY(clockStopped);
    // One entry for each message. With best 5 and a win at 4 the list is 4, 4: BestTimeWon already
    // gives the new time under the first message, before the record message appears. With a win at
    // 6 it is a single 5.
    QCOMPARE(wonWhileOpen, QList<int>(record ? 2 : 1, record ? seconds : best));
    QCOMPARE(f->BestTimeWon(), f->BestTime);
    QStringList expected{kWin.arg(seconds)};
    if (record)
        expected << kRecord.arg(seconds);
    QCOMPARE(dialogs.texts(), expected);
    QCOMPARE(f->BestTime, record ? seconds : best);
    QCOMPARE(f->lblBestTime->Caption(), record ? QStringLiteral("%1").arg(seconds, 3, 10, QLatin1Char('0')) : QStringLiteral("old"));
    QVERIFY2(!QFile::exists(iniPath()), "a record is saved at close, not here");
}

void TstClock::winAtZeroSecondsThroughWindow()
{
    DialogRecorder dialogs;
    GameWindow w;
    TForm1 *f = w.form.get();
    QCOMPARE(f->lblBestTime->Caption(), QStringLiteral("999")); // no settings file
    QTest::mouseClick(AsWidget(f->btnStart), Qt::LeftButton);
    // Has to be finished before the first real tick, a second after the start, for the win to
    // count as 0 seconds.
    winRow(f);
    QCOMPARE(dialogs.texts(), (QStringList{kWin.arg(0), kRecord.arg(0)}));
    QCOMPARE(dialogs.shown[1].kind, DialogRequest::Plain);
    QCOMPARE(f->lblBestTime->Caption(), QStringLiteral("000"));
    QCOMPARE(stateName(gameState(f, true)), "over");
}

// A null array means that no file is written. Hex is read with either prefix (0x1F is 16 + 15 =
// 31, $2a is 32 + 10 = 42), and names match in any case. A value that is not wholly a number gives
// the default 999, whereas 0 and negative numbers are taken as they are.
void TstClock::bestTimeLoaded_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("best");
    QTest::addColumn<QString>("shown");
    QTest::newRow("missing file") << QByteArray() << 999 << "999";
    QTest::newRow("plain") << QByteArray("[Time]\r\nBest=123\r\n") << 123 << "123";
    QTest::newRow("hex with 0x") << QByteArray("[Time]\nBest=0x1F\n") << 31 << "031";
    QTest::newRow("hex with $") << QByteArray("[time]\nbest = $2a\n") << 42 << "042";
    QTest::newRow("digits then junk") << QByteArray("[Time]\nBest=12s\n") << 999 << "999";
    QTest::newRow("empty value") << QByteArray("[Time]\nBest=\n") << 999 << "999";
    QTest::newRow("zero") << QByteArray("[Time]\nBest=0\n") << 0 << "000";
    QTest::newRow("negative") << QByteArray("[Time]\nBest=-5\n") << -5 << "-005";
    QTest::newRow("other section only") << QByteArray("[Times]\nBest=5\n") << 999 << "999";
}

void TstClock::bestTimeLoaded()
{
    QFETCH(QByteArray, file);
    QFETCH(int, best);
    QFETCH(QString, shown);
    // The file must be in place before the window is made, because that is when it is read.
    if (!file.isNull())
        writeAll(iniPath(), file);
    DialogRecorder dialogs;
    GameWindow w(false);
    QCOMPARE(w->BestTime, best);
    QCOMPARE(w->lblBestTime->Caption(), shown);
    QVERIFY(dialogs.shown.empty());
}

void TstClock::closeSavesBestTime()
{
    // 0x3E7 is 768 + 224 + 7 = 999, so the win at 41 is a record. The odd spacing, the comment and
    // the second section are there to show that saving replaces the value alone and leaves every
    // other byte.
    const QByteArray before = "; mine\r\n[Time]\r\nBest = 0x3E7 \r\n\r\n[Other]\r\nx=1\r\n";
    writeAll(iniPath(), before);
    DialogRecorder dialogs;
    GameWindow w;
    TForm1 *f = w.form.get();
    QCOMPARE(f->BestTime, 999);
    f->Startup();
    f->Seconds = 41;
    winRow(f);
    QCOMPARE(f->BestTime, 41);
    QCOMPARE(readAll(iniPath()), before); // not yet
    QVERIFY(f->Close());
    QCOMPARE(readAll(iniPath()), QByteArray("; mine\r\n[Time]\r\nBest = 41 \r\n\r\n[Other]\r\nx=1\r\n"));
    // Written at every close, and read back by the next window.
    GameWindow again(false);
    QCOMPARE(again->BestTime, 41);
    QCOMPARE(again->lblBestTime->Caption(), QStringLiteral("041"));
}

void TstClock::failedSaveShowsErrorBox()
{
    // A regular file where the configuration directory should be: no one can write there.
    const QString blocker = m_dir->filePath(QStringLiteral("blocker"));
    // A path that leads through a regular file fails for every user, even one whom permission bits
    // would not stop.
    writeAll(blocker, "x");
    qputenv("XDG_CONFIG_HOME", (blocker + QStringLiteral("/config")).toLocal8Bit());
    DialogRecorder dialogs;
    GameWindow w;
    QVERIFY2(!w->Close(), "the close is abandoned");
    QCOMPARE(dialogs.shown.size(), size_t(1));
    QCOMPARE(dialogs.shown[0].kind, DialogRequest::Error);
    QCOMPARE(QString::fromStdString(dialogs.shown[0].caption), QStringLiteral("Zoravel"));
    QCOMPARE(QString::fromStdString(dialogs.shown[0].text), QStringLiteral("Unable to write to Zoravel.Ini."));
    QVERIFY(AsWidget(w.form.get())->isVisible());
}

void TstClock::startDuringGameKeepsRhythm()
{
    DialogRecorder dialogs;
    GameWindow w(false);
    TForm1 *f = w.form.get();
    f->Startup();
    QTest::qWait(600);
    QCOMPARE(f->Seconds, 0);
    QElapsedTimer t;
    t.start();
    f->Startup(); // the clock runs on: its next tick is about 400 ms away
    QTRY_COMPARE_WITH_TIMEOUT(f->Seconds, 1, 3000);
    // Tells the two behaviours apart: a clock left running ticks after about 400 ms, one restarted
    // by Startup would need about 1000.
    QVERIFY2(t.elapsed() < 900, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(f->Label1->Caption(), QStringLiteral("001"));
}

void TstClock::pauseStopsClockAndLogo()
{
    DialogRecorder dialogs;
    GameWindow w;
    TForm1 *f = w.form.get();
    f->Startup();
    QTRY_COMPARE_WITH_TIMEOUT(f->Seconds, 1, 3000);
    const int frame = f->LogoFrame;
    QTest::mouseClick(AsWidget(f->BtnPause), Qt::LeftButton);
    // Longer than one clock period, so a clock still running would have ticked and moved both
    // values.
    QTest::qWait(1200);
    QCOMPARE(f->Seconds, 1);
    QCOMPARE(f->LogoFrame, frame);
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(AsWidget(f->BtnPause), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(f->Seconds, 2, 3000);
    QVERIFY2(t.elapsed() >= 990, "resume starts a full second");
    // The frame after this one with the wrap: 1 gives 2, and 3 gives 0 + 1 = 1.
    QCOMPARE(f->LogoFrame, frame % 3 + 1);
}

QTEST_MAIN(TstClock)
#include "tst_clock.moc"
