// Long random sequences of player input against the real game window, with the game's
// invariants checked after every event. Seeds are fixed so that a failure reproduces.
#include "app/About.h"
#include "game/Rules.h"
#include "support/GameFixture.h"
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <random>
#include <set>

namespace {

// What the board must hold, rebuilt from the state seen after each event.
struct BoardModel {
    struct Row {
        int32_t cells[4] = {};
        int filled = 0;
        RowScore score;
    };
    Row rows[8];
    int row = 0; // index of the row being filled
    bool started = false;

    void reset() { *this = BoardModel{}; started = true; }
};

class Monkey {
public:
    Monkey(GameWindow &window, uint32_t seed) : w(window), f(window.form.get()), rng(seed) {}

    int events = 0;
    int restarts = 0;
    QString failure;

    void step()
    {
        if (!failure.isEmpty())
            return;
        std::uniform_int_distribution<int> kind(0, 99);
        const int k = kind(rng);
        last = k;
        if (k < 32)
            doubleClickAnimal();
        else if (k < 38)
            clickAnywhere(false);
        else if (k < 44)
            clickAnywhere(true);
        else if (k < 52)
            key();
        else if (k < 64)
            tick();
        else if (k < 70)
            QTest::mouseClick(f->btnStart, Qt::LeftButton, {}, QPoint(30, 30));
        else if (k < 75)
            QTest::mouseClick(f->BtnPause, Qt::LeftButton, {}, QPoint(20, 20));
        else if (k < 77)
            exitQuestion();
        else if (k < 80)
            QTest::qWait(1);
        else if (k < 83)
            about();
        else if (k < 88)
            revealWithNestedEvents();
        else if (k < 92)
            nearTimeOut();
        else
            QTest::qWait(1); // a pause: let the real clock and repaints run
        afterEvent(true);
    }

    // Nested events (inside a wait or a modal window) check without restarting the window.
    void afterEvent(bool topLevel = false)
    {
        ++events;
        if (!topLevel && !f->isVisible())
            return;
        if (!f->isVisible()) { // left through the exit image: the next run of the game
            ++restarts;
            w.form.reset();
            w.form = std::make_unique<TForm1>();
            w.form->Show();
            f = w.form.get();
            model = BoardModel{};
            lastRowNo = lastEntryNo = 0;
        }
        check();
    }

private:
    GameWindow &w;
    TForm1 *f;
    std::mt19937 rng;
    BoardModel model;
    int32_t lastRowNo = 0, lastEntryNo = 0;
    int answerTo = IDNO;
    int last = -1;

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    void doubleClickAnimal()
    {
        TImage *im = f->AnimalImage(1 + pick(6));
        realDoubleClick(im, QPoint(1 + pick(30), 1 + pick(30)));
    }

    void clickAnywhere(bool twice)
    {
        const QPoint p(pick(f->width()), pick(f->height()));
        QWidget *target = f->childAt(p);
        if (target == f->Image9 || target == f->Quennick || target == f->Image10)
            return; // these open nested loops; driven by their own events below
        if (!target)
            target = f;
        const QPoint local = target->mapFrom(f, p);
        if (twice)
            realDoubleClick(target, local);
        else
            QTest::mouseClick(target, Qt::LeftButton, {}, local);
    }

    void key()
    {
        static const int keys[] = {Qt::Key_S, Qt::Key_P, Qt::Key_Space, Qt::Key_Return, Qt::Key_Tab, Qt::Key_A, Qt::Key_Z};
        const int k = keys[pick(7)];
        const Qt::KeyboardModifiers mods = pick(3) == 0 ? Qt::AltModifier : Qt::NoModifier;
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : f;
        QTest::keyClick(target, Qt::Key(k), mods);
    }

    void tick()
    {
        if (f->Timer1->Enabled()) // a tick only arrives while the clock runs
            f->Timer1Timer(f->Timer1);
    }

    void nearTimeOut()
    {
        if (f->Timer1->Enabled() && f->Seconds < 990) {
            f->Seconds = 997 + pick(2);
            tick();
        }
    }

    void exitQuestion()
    {
        answerTo = pick(2) ? IDYES : IDNO;
        QTest::mouseClick(f->Image10, Qt::LeftButton, {}, QPoint(10, 10));
    }

    void about()
    {
        QTimer::singleShot(5 + pick(20), AboutBox, [] { AboutBox->SetModalResult(mrOk); });
        if (pick(2))
            QTimer::singleShot(2, f, [this] { tick(); afterEvent(); }); // the clock goes on inside
        QTest::mouseClick(f->Quennick, Qt::LeftButton, {}, QPoint(20, 20));
    }

    void revealWithNestedEvents()
    {
        // Events that arrive while the reveal key waits: they run inside its wait.
        for (int i = 0, n = pick(4); i < n; ++i)
            QTimer::singleShot(pick(140), f, [this] {
                if (pick(2))
                    doubleClickAnimal();
                else if (pick(3) == 0)
                    QTest::mouseClick(f->btnStart, Qt::LeftButton, {}, QPoint(30, 30));
                else
                    tick();
                afterEvent();
            });
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : f;
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    }

public:
    int questionAnswer() const { return answerTo; }

private:
    void fail(const QString &what)
    {
        if (failure.isEmpty())
            failure = QStringLiteral("after event %1: %2").arg(events).arg(what);
    }

    static bool sameCell(const QImage &board, int x, int y, const QImage &cell)
    {
        for (int cy = 0; cy < cell.height(); ++cy)
            for (int cx = 0; cx < cell.width(); ++cx)
                if ((board.pixel(x + cx, y + cy) & 0xFFFFFF) != (cell.pixel(cx, cy) & 0xFFFFFF))
                    return false;
        return true;
    }

    void follow()
    {
        // A new game: the board starts over.
        if (f->RowNo == 1 && f->EntryNo == 1 && (lastRowNo != 1 || lastEntryNo != 1))
            model.reset();
        if (!model.started && f->RowNo >= 1)
            model.reset();
        if (f->RowNo == lastRowNo + 1 && f->EntryNo == 1 && lastRowNo >= 1) {
            auto &r = model.rows[lastRowNo - 1];
            for (int i = 0; i < 4; ++i)
                r.cells[i] = f->RowEntries[i];
            r.filled = 4;
            r.score = ScoreRow(f->Answer, f->RowEntries);
        } else if (f->RowNo == lastRowNo && f->EntryNo > lastEntryNo && f->RowNo <= 8) {
            auto &r = model.rows[f->RowNo - 1];
            for (int i = 0; i < f->EntryNo - 1; ++i)
                r.cells[i] = f->RowEntries[i];
            r.filled = f->EntryNo - 1;
        } else if (f->RowNo == 1 && f->EntryNo > 1 && lastEntryNo == 1 && lastRowNo == 1) {
            auto &r = model.rows[0];
            for (int i = 0; i < f->EntryNo - 1; ++i)
                r.cells[i] = f->RowEntries[i];
            r.filled = f->EntryNo - 1;
        }
        lastRowNo = f->RowNo;
        lastEntryNo = f->EntryNo;
    }

    void check()
    {
        follow();
        const bool started = f->RowNo != 0;
        const GameState s = gameState(f, started);
        if (s == GameState::Inconsistent)
            return fail(QStringLiteral("controls in no state of the table: timer %1 animals %2 board %3 pause %4 bevel %5 (last %6)")
                            .arg(f->Timer1->Enabled()).arg(f->Image1->Enabled()).arg(f->Paintbox1->Visible())
                            .arg(f->BtnPause->Enabled()).arg(int(f->BtnPause->BevelStyle())).arg(last));
        if (!started) {
            if (f->EntryNo != 0 || f->Seconds != 0)
                return fail(QStringLiteral("state moved before the first game"));
            return;
        }
        if (f->EntryNo < 1 || f->EntryNo > 4)
            return fail(QStringLiteral("EntryNo %1").arg(f->EntryNo));
        if (f->RowNo < 1 || f->RowNo > 9)
            return fail(QStringLiteral("RowNo %1").arg(f->RowNo));
        if (f->Seconds < 0 || f->Seconds > 999)
            return fail(QStringLiteral("Seconds %1").arg(f->Seconds));
        if (f->RowNo == 9 && s != GameState::Over)
            return fail(QStringLiteral("out of rows but not over"));
        const std::set<int32_t> answer(f->Answer, f->Answer + 4);
        if (answer.size() != 4 || *answer.begin() < 1 || *answer.rbegin() > 6)
            return fail(QStringLiteral("answer is not four different animals"));

        const QImage board = f->Paintbox1->Picture().ToImage();
        if (board.size() != QSize(258, 255))
            return fail(QStringLiteral("board bitmap missing"));
        const QImage white = [] { QImage w(18, 18, QImage::Format_RGB32); w.fill(Qt::white); return w; }();
        for (int r = 0; r < 8; ++r) {
            const auto &row = model.rows[r];
            const int y = 2 + 32 * r;
            for (int k = 0; k < 4; ++k) {
                const int x = 5 + 24 * k;
                const QImage want = k < row.filled ? f->Collection->GetCell(row.cells[k] - 1).ToImage() : white.copy(0, 0, 16, 16);
                if (!sameCell(board, x, y, want))
                    return fail(QStringLiteral("board cell row %1 entry %2").arg(r + 1).arg(k + 1));
            }
            const int marks = row.filled == 4 ? row.score.Ticks + row.score.Crosses : 0;
            if (row.filled == 4 && (marks < 2 || marks > 4))
                return fail(QStringLiteral("row %1 has %2 marks").arg(r + 1).arg(marks));
            for (int m = 0; m < 4; ++m) {
                const int x = 133 + 32 * m;
                const QImage want = m < (row.filled == 4 ? row.score.Ticks : 0) ? f->Tick->Picture().ToImage()
                                    : m < marks ? f->Cross->Picture().ToImage() : white;
                if (!sameCell(board, x, y, want))
                    return fail(QStringLiteral("mark %1 of row %2").arg(m + 1).arg(r + 1));
            }
        }
    }
};

} // namespace

class TestMonkey : public QObject {
    Q_OBJECT
    QTemporaryDir config;

private slots:
    void initTestCase()
    {
        QVERIFY(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }

    void randomPlay_data()
    {
        QTest::addColumn<uint32_t>("seed");
        for (uint32_t seed : {1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void randomPlay()
    {
        QFETCH(uint32_t, seed);
        const int budgetMs = qEnvironmentVariableIntValue("ZORAVEL_MONKEY_MS") > 0 ? qEnvironmentVariableIntValue("ZORAVEL_MONKEY_MS") : 6000;
        DialogRecorder dialogs;
        GameWindow w;
        TAboutBox about;
        Monkey monkey(w, seed);
        dialogs.answer = IDNO;
        dialogs.onShow = [&](const DialogRequest &r) {
            if (r.kind == DialogRequest::Question)
                dialogs.answer = monkey.questionAnswer();
        };
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < budgetMs && monkey.failure.isEmpty() && monkey.events < budgetMs / 2)
            monkey.step();
        qInfo("seed %u: %d events, %zu dialogs, %d exits", seed, monkey.events, dialogs.shown.size(), monkey.restarts);
        QVERIFY2(monkey.failure.isEmpty(), qPrintable(monkey.failure));
        QVERIFY(monkey.events > 100);
    }
};

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
