// The check board and the answer strip: what is drawn where, how long it lasts, the reveal key.
#include "game/rules/Wait.h"
#include "support/FakeTicks.h"
#include "support/GameFixture.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <array>

namespace {

using Row = std::array<int, 4>;

// The board layout, by hand: entry k of row r, mark m of a row.
constexpr int kCellX[4] = {5, 29, 53, 77};
constexpr int kRowY[8] = {2, 34, 66, 98, 130, 162, 194, 226};
constexpr int kMarkX[4] = {133, 165, 197, 229};
constexpr int kStripX[4] = {4, 24, 44, 64};
const QPoint kBoard(180, 46);
const QPoint kStrip(137, 11);

QImage asset(const char *name)
{
    return QImage(QStringLiteral(":/assets/") + QLatin1String(name)).convertToFormat(QImage::Format_RGB32);
}

QImage animalCell(int a)
{
    return asset("collection.bmp").copy(16 * (a - 1), 0, 16, 16);
}

// What is on the screen now, without painting anything again (a grab would repaint).
QImage onScreen(TForm1 *f)
{
    return AsWidget(f)->screen()->grabWindow(AsWidget(f)->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage strip(const QImage &window)
{
    return window.copy(QRect(kStrip, QSize(112, 24)));
}

bool stripShows(const QImage &s, Row answer)
{
    for (int i = 0; i < 4; ++i)
        if (s.copy(kStripX[i], 2, 16, 16) != animalCell(answer[i]))
            return false;
    return true;
}

// Blank: the white of Shape2 where the cells would be.
bool stripBlank(const QImage &s)
{
    for (int i = 0; i < 4; ++i) {
        QImage white(16, 16, QImage::Format_RGB32);
        white.fill(Qt::white);
        if (s.copy(kStripX[i], 2, 16, 16) != white)
            return false;
    }
    return true;
}

// Shape2's outline shows in the strip's left column unless the strip has been filled white.
bool stripFilledWhite(const QImage &s)
{
    return s.pixel(0, 12) == qRgb(255, 255, 255);
}

void sendKey(TForm1 *f, Qt::Key key, Qt::KeyboardModifiers mods)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : AsWidget(f);
    QTest::keyClick(target, key, mods);
}

// A piece of work run once, inside the reveal key's wait.
void duringWait(int ms, std::function<void()> f)
{
    QTimer::singleShot(ms, qApp, std::move(f));
}

// Records the Z presses that reach a control, and whether the answer was shown then.
struct KeySpy : QObject {
    TForm1 *form;
    QList<std::pair<int, bool>> keys;
    explicit KeySpy(TForm1 *f) : form(f) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Z)
            keys.append({static_cast<QKeyEvent *>(e)->key(), form->AnswerShown});
        return false;
    }
};

} // namespace

class TstBoard : public QObject {
    Q_OBJECT
private slots:
    void boardPixelsThroughEightRows();
    void boardKeptAcrossPauseAndRepaint();
    void answerStripDrawnOnceUntilReset();
    void revealKeyBeforeFirstGame();
    void revealKeyDuringGame();
    void revealWaitEndsAtTheFirstCheckFrom150Ticks_data();
    void revealWaitEndsAtTheFirstCheckFrom150Ticks();
    void revealKeyAfterGame();
    void otherKeysDoNothing_data();
    void otherKeysDoNothing();
    void gameEndingInsideRevealWait();
    void startAndSecondRevealInsideWait();
};



void TstBoard::boardPixelsThroughEightRows()
{
    DialogRecorder dialogs;
    GameWindow w;
    TForm1 *f = w.form.get();
    QVERIFY2(!f->Paintbox1->Picture().HasGraphic(), "no picture before the first game");
    f->Startup();
    setAnswer(f, {1, 2, 3, 4});

    QImage expected(258, 255, QImage::Format_RGB32);
    expected.fill(Qt::white);
    const auto board = [f] { return f->Paintbox1->Picture().ToImage().convertToFormat(QImage::Format_RGB32); };
    QCOMPARE(board(), expected); // made at the first drawing, white, of the control's size

    // Rows and their marks, worked out by hand: ticks first, then crosses.
    struct { Row row; int ticks, crosses; } rows[8] = {
        {{2, 1, 5, 6}, 0, 2}, {{1, 5, 6, 2}, 1, 1}, {{1, 2, 4, 3}, 2, 2}, {{1, 2, 3, 5}, 3, 0},
        {{2, 1, 4, 3}, 0, 4}, {{5, 6, 1, 2}, 0, 2}, {{6, 5, 4, 3}, 0, 2}, {{1, 2, 3, 4}, 4, 0},
    };
    QPainter p(&expected);
    const QImage tick = asset("tick.bmp"), cross = asset("cross.bmp");
    for (int r = 0; r < 8; ++r) {
        for (int k = 0; k < 4; ++k) {
            realDoubleClick(AsWidget(f->AnimalImage(rows[r].row[k])));
            p.drawImage(kCellX[k], kRowY[r], animalCell(rows[r].row[k]));
            if (r == 0 && k == 2) // entries before the row is scored
                QCOMPARE(board(), expected.copy());
        }
        int m = 0;
        for (int t = 0; t < rows[r].ticks; ++t)
            p.drawImage(kMarkX[m++], kRowY[r], tick);
        for (int c = 0; c < rows[r].crosses; ++c)
            p.drawImage(kMarkX[m++], kRowY[r], cross);
        if (r == 0)
            QCOMPARE(board(), expected.copy());
    }
    p.end();
    QCOMPARE(board(), expected);
    QCOMPARE(stateName(gameState(f, true)), "over"); // the eighth row won
    QCOMPARE(dialogs.texts().size(), 2);
    // The window shows the board as kept.
    QCOMPARE(AsWidget(f)->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(QRect(kBoard, QSize(258, 255))), expected);
}

void TstBoard::boardKeptAcrossPauseAndRepaint()
{
    DialogRecorder dialogs;
    GameWindow w;
    TForm1 *f = w.form.get();
    f->Startup();
    setAnswer(f, {1, 2, 3, 4});
    for (int a : {6, 2, 1, 5})
        realDoubleClick(AsWidget(f->AnimalImage(a))); // 1 tick, 1 cross
    realDoubleClick(AsWidget(f->Image3));
    const QImage kept = AsWidget(f)->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(QRect(kBoard, QSize(258, 255)));
    QCOMPARE(kept.copy(kCellX[0], kRowY[1], 16, 16), animalCell(3));
    QCOMPARE(kept.copy(kMarkX[1], kRowY[0], 18, 18), asset("cross.bmp"));

    QTest::mouseClick(AsWidget(f->BtnPause), Qt::LeftButton);
    const QImage paused = AsWidget(f)->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(QRect(kBoard, QSize(258, 255)));
    QVERIFY2(paused.copy(kCellX[0], kRowY[0], 16, 16) != animalCell(6), "the board is hidden while paused");
    QTest::mouseClick(AsWidget(f->BtnPause), Qt::LeftButton);
    QCOMPARE(AsWidget(f)->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(QRect(kBoard, QSize(258, 255))), kept);

    // The end of a game leaves the board alone; only the next Start clears it.
    f->Finished();
    QCOMPARE(AsWidget(f)->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(QRect(kBoard, QSize(258, 255))), kept);
    f->Startup();
    QImage white(258, 255, QImage::Format_RGB32);
    white.fill(Qt::white);
    QCOMPARE(f->Paintbox1->Picture().ToImage().convertToFormat(QImage::Format_RGB32), white);
    QCOMPARE(f->WriteCursor.Left, 5);
    QCOMPARE(f->WriteCursor.Top, 2);
}

void TstBoard::answerStripDrawnOnceUntilReset()
{
    DialogRecorder dialogs;
    GameWindow w;
    TForm1 *f = w.form.get();
    f->Startup();
    setAnswer(f, {5, 3, 6, 1});
    QVERIFY(!f->AnswerShown);
    f->Finished();
    QVERIFY(f->AnswerShown);
    QVERIFY(stripShows(strip(onScreen(f)), {5, 3, 6, 1}));

    // A repaint of the first cell only: that cell is blank, the others still show. (A real
    // window covering the strip is the end-to-end test test_cover.sh.)
    AsWidget(f)->repaint(QRect(kStrip + QPoint(kStripX[0], 2), QSize(16, 16)));
    const QImage partly = strip(onScreen(f));
    QImage white(16, 16, QImage::Format_RGB32);
    white.fill(Qt::white);
    QCOMPARE(partly.copy(kStripX[0], 2, 16, 16), white);
    for (int i = 1; i < 4; ++i)
        QCOMPARE(partly.copy(kStripX[i], 2, 16, 16), animalCell(std::array{5, 3, 6, 1}[i]));
    QVERIFY(f->PaintBox2->HoldsDrawing());

    // A repaint of the whole window blanks the strip; the flag stays.
    AsWidget(f)->repaint();
    QVERIFY(!f->PaintBox2->HoldsDrawing());
    QVERIFY(stripBlank(strip(onScreen(f))));
    QVERIFY(!stripFilledWhite(strip(onScreen(f))));
    QVERIFY(f->AnswerShown);
    f->ShowAnswer();
    QVERIFY2(stripBlank(strip(onScreen(f))), "drawn only once until reset");

    // A new game resets the flag.
    f->Startup();
    QVERIFY(!f->AnswerShown);
    QVERIFY(stripFilledWhite(strip(onScreen(f))));
    setAnswer(f, {2, 4, 1, 3});
    f->ShowAnswer();
    QVERIFY(stripShows(strip(onScreen(f)), {2, 4, 1, 3}));

    // The component lookup ignores case and stops at the first name it can't find.
    f->Startup();
    setAnswer(f, {6, 2, 0, 4});
    f->Image2->Name = "IMAGE2";
    f->ShowAnswer();
    QVERIFY(f->AnswerShown);
    const QImage s = strip(onScreen(f));
    QCOMPARE(s.copy(kStripX[0], 2, 16, 16), animalCell(6));
    QCOMPARE(s.copy(kStripX[1], 2, 16, 16), animalCell(2));
    QCOMPARE(s.copy(kStripX[2], 2, 16, 16), white);
    QCOMPARE(s.copy(kStripX[3], 2, 16, 16), white);
}

void TstBoard::revealKeyBeforeFirstGame()
{
    DialogRecorder dialogs;
    GameWindow w;
    TForm1 *f = w.form.get();
    QVERIFY(!stripFilledWhite(strip(onScreen(f))));
    bool midShown = true;
    QImage mid;
    duringWait(50, [&] { midShown = f->AnswerShown; mid = strip(onScreen(f)); });
    sendKey(f, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(!mid.isNull());
    QVERIFY2(!midShown && stripBlank(mid), "nothing to show before the first game");
    QVERIFY(!f->AnswerShown);
    const QImage after = strip(onScreen(f));
    QVERIFY(stripBlank(after));
    QVERIFY2(stripFilledWhite(after), "the wait ends by filling the strip white");
    QVERIFY(dialogs.shown.empty());
}

void TstBoard::revealKeyDuringGame()
{
    DialogRecorder dialogs;
    GameWindow w;
    TForm1 *f = w.form.get();
    f->Startup();
    setAnswer(f, {4, 1, 6, 3});
    realDoubleClick(AsWidget(f->Image2));
    KeySpy spy(f);
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);
    focused->installEventFilter(&spy);

    bool midShown = false, midRunning = false;
    QImage mid;
    duringWait(50, [&] {
        midShown = f->AnswerShown;
        midRunning = gameState(f, true) == GameState::Running;
        mid = strip(onScreen(f));
    });
    QElapsedTimer t;
    t.start();
    sendKey(f, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    const qint64 waited = t.elapsed();
    QVERIFY(!mid.isNull());
    QVERIFY(midShown);
    QVERIFY2(midRunning, "the game goes on inside the wait");
    QVERIFY(stripShows(mid, {4, 1, 6, 3}));
    // At least 150 ticks of the millisecond counter: 149.x ms of real time at the least.
    QVERIFY2(waited >= 149 && waited < 1000, qPrintable(QString::number(waited)));
    QVERIFY(!f->AnswerShown);
    QVERIFY(stripBlank(strip(onScreen(f))));
    QCOMPARE(stateName(gameState(f, true)), "running");
    QCOMPARE(f->EntryNo, 2);

    // The key went on to the focused control, after the wait.
    QCOMPARE(spy.keys.size(), 1);
    QCOMPARE(spy.keys[0].second, false);
    focused->removeEventFilter(&spy);
}

void TstBoard::revealWaitEndsAtTheFirstCheckFrom150Ticks_data()
{
    QTest::addColumn<uint>("start");
    QTest::addColumn<QList<uint>>("events"); // after the key, when an event wakes the wait
    QTest::addColumn<QList<uint>>("woke");   // after the key, where each of its sleeps ended
    QTest::newRow("nothing happening: one sleep, to 150") << 5000u << QList<uint>{} << QList<uint>{150};
    QTest::newRow("an event at 149 does not end it") << 5000u << QList<uint>{149} << QList<uint>{149, 150};
    QTest::newRow("events at 1, 60 and 149") << 5000u << QList<uint>{1, 60, 149} << QList<uint>{1, 60, 149, 150};
    QTest::newRow("across the wrap") << 0xFFFFFFC0u << QList<uint>{149} << QList<uint>{149, 150};
}

void TstBoard::revealWaitEndsAtTheFirstCheckFrom150Ticks()
{
    // The tick counter is the test's and a sleep lasts what the wait asks for: the strip is
    // cleared at the first check at which 150 ticks have passed, not a tick later.
    QFETCH(uint, start);
    QFETCH(QList<uint>, events);
    QFETCH(QList<uint>, woke);
    DialogRecorder dialogs;
    GameWindow w;
    TForm1 *f = w.form.get();
    f->Startup();
    f->Timer1->SetEnabled(false); // no real tick in the way
    std::vector<uint32_t> at;
    for (uint e : events)
        at.push_back(start + e);
    FakeTicks ticks(start, at);
    QList<bool> shownWhileAsleep;
    ticks.onSleep = [&] { shownWhileAsleep.append(f->AnswerShown); };
    Word key = 'Z';
    f->FormKeyDown(f, key, ssCtrl | ssAlt);
    QList<uint> wokeAfter;
    for (uint32_t t : ticks.woke)
        wokeAfter.append(TickDiff(t, start));
    QCOMPARE(wokeAfter, woke);
    QCOMPARE(shownWhileAsleep, QList<bool>(woke.size(), true)); // still shown at every sleep
    QVERIFY(!f->AnswerShown);
}

void TstBoard::revealKeyAfterGame()
{
    DialogRecorder dialogs;
    GameWindow w;
    TForm1 *f = w.form.get();
    f->Startup();
    setAnswer(f, {3, 5, 2, 6});
    f->Finished();
    QVERIFY(stripShows(strip(onScreen(f)), {3, 5, 2, 6}));

    // Nothing new is drawn; when the wait ends the answer disappears.
    bool midShown = false;
    duringWait(50, [&] { midShown = f->AnswerShown; });
    sendKey(f, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(midShown);
    QVERIFY(!f->AnswerShown);
    QVERIFY(stripBlank(strip(onScreen(f))));

    // Pressed again, it shows the answer for the wait.
    QImage mid;
    duringWait(50, [&] { mid = strip(onScreen(f)); });
    sendKey(f, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(stripShows(mid, {3, 5, 2, 6}));
    QVERIFY(stripBlank(strip(onScreen(f))));
    QCOMPARE(stateName(gameState(f, true)), "over");
}

void TstBoard::otherKeysDoNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::newRow("Ctrl+Shift+Alt+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier);
    QTest::newRow("Alt+Z") << int(Qt::Key_Z) << int(Qt::AltModifier);
    QTest::newRow("Z") << int(Qt::Key_Z) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+Alt+X") << int(Qt::Key_X) << int(Qt::ControlModifier | Qt::AltModifier);
}

void TstBoard::otherKeysDoNothing()
{
    QFETCH(int, key);
    QFETCH(int, mods);
    DialogRecorder dialogs;
    GameWindow w;
    TForm1 *f = w.form.get();
    f->Startup();
    setAnswer(f, {1, 6, 2, 5});
    f->Finished();
    QElapsedTimer t;
    t.start();
    sendKey(f, Qt::Key(key), Qt::KeyboardModifiers(mods));
    QVERIFY2(t.elapsed() < 150, "no wait");
    QVERIFY(f->AnswerShown);
    QVERIFY(stripShows(strip(onScreen(f)), {1, 6, 2, 5}));
    QVERIFY(dialogs.shown.empty());
}

void TstBoard::gameEndingInsideRevealWait()
{
    DialogRecorder dialogs;
    GameWindow w;
    TForm1 *f = w.form.get();
    f->Startup();
    setAnswer(f, {1, 2, 3, 4});
    for (int a : {1, 2, 3})
        realDoubleClick(AsWidget(f->AnimalImage(a)));
    bool shownAtWin = false;
    dialogs.onShow = [&](const DialogRequest &) { shownAtWin = f->AnswerShown; };
    duringWait(30, [&] { realDoubleClick(AsWidget(f->Image4)); });
    sendKey(f, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(stateName(gameState(f, true)), "over");
    QVERIFY(dialogs.texts().value(0).startsWith(QStringLiteral("Congraulation! You Win The Game In ")));
    QVERIFY(shownAtWin);
    // Finished drew nothing, and the wait's end cleared the strip: the answer is not shown.
    QVERIFY(!f->AnswerShown);
    QVERIFY(stripBlank(strip(onScreen(f))));
}

void TstBoard::startAndSecondRevealInsideWait()
{
    DialogRecorder dialogs;
    GameWindow w;
    TForm1 *f = w.form.get();
    f->Startup();
    setAnswer(f, {2, 3, 4, 5});
    // A Start inside the wait begins the new game; a second reveal key nests its own wait.
    bool innerShown = false;
    duringWait(30, [&] {
        QTest::mouseClick(AsWidget(f->btnStart), Qt::LeftButton);
        setAnswer(f, {6, 5, 4, 3});
        duringWait(20, [&] { innerShown = stripShows(strip(onScreen(f)), {6, 5, 4, 3}); });
        sendKey(f, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    });
    QElapsedTimer t;
    t.start();
    sendKey(f, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(innerShown);
    QVERIFY(t.elapsed() >= 175); // the inner wait began 30 ms into the outer one
    QVERIFY(!f->AnswerShown);
    QVERIFY(stripBlank(strip(onScreen(f))));
    QCOMPARE(stateName(gameState(f, true)), "running");
    QCOMPARE(f->Seconds, 0);
}

QTEST_MAIN(TstBoard)
#include "tst_board.moc"
