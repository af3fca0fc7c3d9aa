// Long random sequences of player input against the real game window, checked after every
// event against a model that the test keeps itself: the rows that its double-clicks entered,
// its own count of ticks and marks, the seconds it ticked, the starts and pauses it clicked, and
// the board's cells and marks compared by pixels with the pictures of the asset files.
//
// A run is reproducible from its seed and its number of steps. Every choice comes from the
// seeded generator, drawn before the input is sent; after each start the answer (which the game
// draws from the system time) is replaced by one drawn from the seed; the real timer's ticks are
// kept out, the test ticking the clock itself through the timer's handler; events nested in a
// reveal wait or in the About window are due before that wait can end, and what has not run
// when it ends is dropped; each run has a settings file of its own. Only the time budget
// (ZORAVEL_MONKEY_MS, 6000 ms a seed) depends on the machine: it decides how many steps a run
// gets. A failure prints the seed, the step count and every input sent, and
// ZORAVEL_MONKEY_SEED=n ZORAVEL_MONKEY_STEPS=k replays that run.
#include "app/About.h"
#include "support/GameFixture.h"
#include <QElapsedTimer>
#include <QKeySequence>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <vector>

namespace {

// The pictures as the asset files hold them.
struct Art {
    QImage collection, tick, cross, white16, white18;
    Art()
        : collection(load("collection.bmp")), tick(load("tick.bmp")), cross(load("cross.bmp")),
          white16(blank(16)), white18(blank(18))
    {
    }
    // Animal a is the a-th 16 x 16 square of the strip, left to right.
    QImage cell(int animal) const { return collection.copy(16 * (animal - 1), 0, 16, 16); }

private:
    static QImage load(const char *name)
    {
        return QImage(QStringLiteral(":/assets/") + QLatin1String(name)).convertToFormat(QImage::Format_RGB32);
    }
    static QImage blank(int side)
    {
        QImage img(side, side, QImage::Format_RGB32);
        img.fill(Qt::white);
        return img;
    }
};

struct Marks {
    int ticks = 0, crosses = 0;
};

// Counted afresh: a tick for each place where row and answer hold the same animal, and a mark of
// either kind for each animal of the row that stands anywhere in the answer.
Marks countMarks(const int32_t answer[4], const std::array<int, 4> &row)
{
    int ticks = 0, marks = 0;
    for (int i = 0; i < 4; ++i) {
        ticks += row[i] == answer[i];
        marks += int(std::count(answer, answer + 4, row[i]));
    }
    return {ticks, marks - ticks};
}

bool fourDifferentAnimals(const int32_t answer[4])
{
    const std::set<int32_t> animals(answer, answer + 4);
    return animals.size() == 4 && *animals.begin() >= 1 && *animals.rbegin() <= 6;
}

// What the game must show, from the input that reached its handlers.
struct Model {
    struct Row {
        std::array<int, 4> cells{};
        int filled = 0;
        Marks marks;
    };
    bool started = false;
    bool paused = false;
    bool over = false;
    int seconds = 0;
    std::vector<Row> rows; // the rows scored, then the row being filled

    void start() { *this = Model{true, false, false, 0, {Row{}}}; }
    Row &current() { return rows.back(); }

    // A double-click that reached animal `a`: refused if it is in the row already.
    void enter(int a, const int32_t answer[4])
    {
        Row &r = current();
        if (std::find(r.cells.begin(), r.cells.begin() + r.filled, a) != r.cells.begin() + r.filled)
            return;
        r.cells[r.filled++] = a;
        if (r.filled < 4)
            return;
        r.marks = countMarks(answer, r.cells);
        over = r.marks.ticks == 4 || rows.size() == 8;
        rows.push_back(Row{});
    }
};

class Monkey {
public:
    Monkey(GameWindow &window, uint32_t seed) : w(window), f(window.form.get()), rng(seed) { wire(); }

    int steps = 0;  // the monkey's own inputs
    int events = 0; // those and the inputs nested inside them
    int restarts = 0;
    QString failure;
    QStringList sent; // every input, in the order it was sent

    void step()
    {
        if (!failure.isEmpty())
            return;
        ++steps;
        const int k = pick(100);
        if (calm && model.started && !model.over)
            calmStep(k);
        else if (k < 32) {
            const int animal = 1 + pick(6);
            doubleClickAnimal(animal, somewhereOn32());
        } else if (k < 38)
            clickAnywhere(false);
        else if (k < 44)
            clickAnywhere(true);
        else if (k < 52)
            key();
        else if (k < 64)
            tick();
        else if (k < 70)
            click("start", AsWidget(f->btnStart), QPoint(30, 30));
        else if (k < 75)
            click("pause", AsWidget(f->BtnPause), QPoint(20, 20));
        else if (k < 77)
            exitQuestion();
        else if (k < 80)
            wait();
        else if (k < 83)
            about();
        else if (k < 88)
            revealWithNestedEvents();
        else if (k < 92)
            nearTimeOut();
        else
            wait();
        afterEvent(true);
    }

    int questionAnswer() const { return answerTo; }

private:
    // A calm game is played to its end: no start, exit, key or stray click breaks it off, so
    // that the lower rows of the board and the loss after the eighth row are reached as well.
    void calmStep(int k)
    {
        if (k < 70) {
            const int animal = 1 + pick(6);
            doubleClickAnimal(animal, somewhereOn32());
        } else if (k < 80)
            tick();
        else if (k < 86)
            click("pause", AsWidget(f->BtnPause), QPoint(20, 20));
        else if (k < 92)
            revealWithNestedEvents();
        else
            wait();
    }

    GameWindow &w;
    TForm1 *f;
    std::mt19937 rng;
    Model model;
    Art art;
    int answerTo = IDNO;
    bool ticking = false;
    bool calm = false; // the game in progress is played to its end

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    QPoint somewhereOn32()
    {
        const int x = 1 + pick(30);
        return QPoint(x, 1 + pick(30));
    }
    static QString nameOf(QWidget *widget)
    {
        const auto *c = dynamic_cast<TComponent *>(widget);
        return c && !c->Name.empty() ? QString::fromStdString(c->Name) : QString::fromLatin1(widget->metaObject()->className());
    }

    void note(const QString &what, bool nested = false)
    {
        sent << QStringLiteral("%1%2 %3").arg(steps).arg(nested ? ">" : ":", what);
    }

    // The model follows what reaches the window's handlers; the handlers themselves run as wired.
    void wire()
    {
        for (int n = 1; n <= 6; ++n) {
            TImage *im = f->AnimalImage(n);
            im->OnDblClick = [this, n, handler = im->OnDblClick](TObject *s) {
                if (!model.started || model.over || model.paused)
                    fail(QStringLiteral("a double-click reached Image%1 while no game ran").arg(n));
                model.enter(n, f->Answer);
                handler(s);
            };
        }
        f->btnStart->OnClick = [this, handler = f->btnStart->OnClick](TObject *s) {
            model.start();
            calm = pick(8) == 0;
            handler(s);
            if (!fourDifferentAnimals(f->Answer))
                fail(QStringLiteral("the answer drawn is not four different animals"));
            // The game draws its answer from the system time; a run that replays draws its own.
            std::array<int, 6> animals{1, 2, 3, 4, 5, 6};
            for (int i = 0; i < 4; ++i)
                std::swap(animals[i], animals[i + pick(6 - i)]);
            setAnswer(f, {animals[0], animals[1], animals[2], animals[3]});
        };
        f->BtnPause->OnClick = [this, handler = f->BtnPause->OnClick](TObject *s) {
            if (!model.started || model.over)
                fail(QStringLiteral("the Pause button was clicked while no game ran"));
            model.paused = !model.paused;
            handler(s);
        };
        f->Timer1->OnTimer = [this, handler = f->Timer1->OnTimer](TObject *s) {
            if (!ticking)
                return; // the real clock: kept out, so that a run does not depend on timing
            if (!model.started || model.over || model.paused)
                fail(QStringLiteral("the clock ticked while no game ran"));
            model.over = model.over || ++model.seconds == 999;
            handler(s);
        };
    }

    // Nested events (inside a wait or a modal window) check without restarting the window.
    void afterEvent(bool topLevel = false)
    {
        ++events;
        if (!AsWidget(f)->isVisible()) {
            if (!topLevel)
                return;
            // Left through the exit image: the next run of the game.
            ++restarts;
            w.form.reset();
            w.form = std::make_unique<TForm1>();
            w.form->Show();
            f = w.form.get();
            model = Model{};
            calm = false;
            wire();
        }
        check();
    }

    void doubleClickAnimal(int n, QPoint at, bool nested = false)
    {
        note(QStringLiteral("double-click Image%1 at %2,%3").arg(n).arg(at.x()).arg(at.y()), nested);
        realDoubleClick(AsWidget(f->AnimalImage(n)), at);
    }

    void click(const char *what, QWidget *target, QPoint at, bool nested = false)
    {
        note(QLatin1String(what), nested);
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
    }

    void clickAnywhere(bool twice)
    {
        const int x = pick(AsWidget(f)->width());
        const QPoint p(x, pick(AsWidget(f)->height()));
        QWidget *target = AsWidget(f)->childAt(p);
        if (target == AsWidget(f->Image9) || target == AsWidget(f->Quennick) || target == AsWidget(f->Image10))
            return; // these open nested loops; driven by their own events below
        if (!target)
            target = AsWidget(f);
        note(QStringLiteral("%1 at %2,%3 (%4)").arg(twice ? "double-click" : "click").arg(p.x()).arg(p.y())
                 .arg(nameOf(target)));
        const QPoint local = AsWidget(target)->mapFrom(AsWidget(f), p);
        if (twice)
            realDoubleClick(target, local);
        else
            QTest::mouseClick(target, Qt::LeftButton, {}, local);
    }

    void key()
    {
        static const Qt::Key keys[] = {Qt::Key_S, Qt::Key_P, Qt::Key_Space, Qt::Key_Return, Qt::Key_Tab, Qt::Key_A, Qt::Key_Z};
        const Qt::Key k = keys[pick(7)];
        const Qt::KeyboardModifiers mods = pick(3) == 0 ? Qt::AltModifier : Qt::NoModifier;
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : AsWidget(f);
        note(QStringLiteral("key %1%2 to %3").arg(mods ? "Alt+" : "", QKeySequence(k).toString(), nameOf(target)));
        QTest::keyClick(target, k, mods);
    }

    void tick(bool nested = false)
    {
        if (!f->Timer1->Enabled()) // a tick only arrives while the clock runs
            return;
        note(QStringLiteral("tick"), nested);
        ticking = true;
        f->Timer1->OnTimer(f->Timer1);
        ticking = false;
    }

    void wait()
    {
        note(QStringLiteral("wait 1 ms")); // repaints and posted events run
        QTest::qWait(1);
    }

    void nearTimeOut()
    {
        if (f->Timer1->Enabled() && f->Seconds < 990) {
            f->Seconds = model.seconds = 997 + pick(2);
            note(QStringLiteral("clock set to %1").arg(f->Seconds));
            tick();
        }
    }

    void exitQuestion()
    {
        answerTo = pick(2) ? IDYES : IDNO;
        note(QStringLiteral("exit, answering %1").arg(answerTo == IDYES ? "yes" : "no"));
        QTest::mouseClick(AsWidget(f->Image10), Qt::LeftButton, {}, QPoint(10, 10));
    }

    void about()
    {
        const int closeAfter = 5 + pick(20);
        const bool tickInside = pick(2);
        note(QStringLiteral("About window, closed after %1 ms").arg(closeAfter));
        QObject inside; // what has not run by the time the window has closed is dropped
        QTimer::singleShot(closeAfter, &inside, [this] { f->AboutBox->SetModalResult(mrOk); });
        if (tickInside) // the clock goes on inside
            QTimer::singleShot(2, &inside, [this] {
                tick(true);
                afterEvent();
            });
        QTest::mouseClick(AsWidget(f->Quennick), Qt::LeftButton, {}, QPoint(20, 20));
    }

    void revealWithNestedEvents()
    {
        // Events that arrive while the reveal key waits (150 ms): they run inside its wait, and
        // what has not run when the key press returns is dropped.
        QObject inside;
        for (int i = 0, n = pick(4); i < n; ++i) {
            const int due = pick(140);
            const int kind = pick(6); // 0-2 double-click, 3 start, 4-5 tick
            const int animal = 1 + pick(6);
            const QPoint at = somewhereOn32();
            QTimer::singleShot(due, &inside, [this, kind, animal, at] {
                if (kind < 3)
                    doubleClickAnimal(animal, at, true);
                else if (kind == 3 && !calm)
                    click("start", AsWidget(f->btnStart), QPoint(30, 30), true);
                else
                    tick(true);
                afterEvent();
            });
        }
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : AsWidget(f);
        note(QStringLiteral("key Ctrl+Alt+Z"));
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    }

    void fail(const QString &what)
    {
        if (failure.isEmpty())
            failure = QStringLiteral("at step %1 (event %2): %3").arg(steps).arg(events).arg(what);
    }

    bool sameSquare(const QImage &board, int x, int y, const QImage &want) const
    {
        for (int cy = 0; cy < want.height(); ++cy)
            for (int cx = 0; cx < want.width(); ++cx)
                if ((board.pixel(x + cx, y + cy) & 0xFFFFFF) != (want.pixel(cx, cy) & 0xFFFFFF))
                    return false;
        return true;
    }

    void check()
    {
        const GameState s = gameState(f, model.started);
        if (s == GameState::Inconsistent)
            return fail(QStringLiteral("controls in no state of the table: timer %1 animals %2 board %3 pause %4 bevel %5")
                            .arg(f->Timer1->Enabled()).arg(f->Image1->Enabled()).arg(f->Paintbox1->Visible())
                            .arg(f->BtnPause->Enabled()).arg(int(f->BtnPause->BevelStyle())));
        if (!model.started) {
            if (f->EntryNo != 0 || f->RowNo != 0 || f->Seconds != 0)
                return fail(QStringLiteral("state moved before the first game"));
            return;
        }
        const GameState want = model.over ? GameState::Over : model.paused ? GameState::Paused : GameState::Running;
        if (s != want)
            return fail(QStringLiteral("game %1, expected %2").arg(stateName(s), stateName(want)));
        if (f->Seconds != model.seconds)
            return fail(QStringLiteral("Seconds %1, expected %2").arg(f->Seconds).arg(model.seconds));
        const Model::Row &row = model.current();
        if (f->RowNo != int(model.rows.size()) || f->EntryNo != row.filled + 1)
            return fail(QStringLiteral("row %1 entry %2, expected row %3 entry %4")
                            .arg(f->RowNo).arg(f->EntryNo).arg(model.rows.size()).arg(row.filled + 1));
        for (int i = 0; i < row.filled; ++i)
            if (f->RowEntries[i] != row.cells[i])
                return fail(QStringLiteral("RowEntries at %1 is %2, expected %3").arg(i + 1).arg(f->RowEntries[i]).arg(row.cells[i]));
        if (!fourDifferentAnimals(f->Answer))
            return fail(QStringLiteral("answer is not four different animals"));

        const QImage board = f->Paintbox1->Picture().ToImage();
        if (board.size() != QSize(258, 255))
            return fail(QStringLiteral("board bitmap missing"));
        for (int r = 0; r < 8; ++r) {
            const Model::Row empty;
            const Model::Row &shown = r < int(model.rows.size()) ? model.rows[r] : empty;
            const int y = 2 + 32 * r;
            for (int k = 0; k < 4; ++k)
                if (!sameSquare(board, 5 + 24 * k, y, k < shown.filled ? art.cell(shown.cells[k]) : art.white16))
                    return fail(QStringLiteral("board cell row %1 entry %2").arg(r + 1).arg(k + 1));
            const int marks = shown.filled == 4 ? shown.marks.ticks + shown.marks.crosses : 0;
            if (shown.filled == 4 && (marks < 2 || marks > 4))
                return fail(QStringLiteral("row %1 has %2 marks").arg(r + 1).arg(marks));
            for (int m = 0; m < 4; ++m) {
                const QImage &mark = m < (shown.filled == 4 ? shown.marks.ticks : 0) ? art.tick : m < marks ? art.cross : art.white18;
                if (!sameSquare(board, 133 + 32 * m, y, mark))
                    return fail(QStringLiteral("mark %1 of row %2").arg(m + 1).arg(r + 1));
            }
        }
    }
};

} // namespace

class TestMonkey : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const Art art;
        QCOMPARE(art.collection.size(), QSize(96, 16));
        QCOMPARE(art.tick.size(), QSize(18, 18));
        QCOMPARE(art.cross.size(), QSize(18, 18));
    }

    void randomPlay_data()
    {
        QTest::addColumn<uint32_t>("seed");
        QList<uint32_t> seeds{1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u};
        if (qEnvironmentVariableIsSet("ZORAVEL_MONKEY_SEED"))
            seeds = {qEnvironmentVariable("ZORAVEL_MONKEY_SEED").toUInt()};
        for (uint32_t seed : seeds)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void randomPlay()
    {
        QFETCH(uint32_t, seed);
        const int budgetMs = qEnvironmentVariableIntValue("ZORAVEL_MONKEY_MS") > 0 ? qEnvironmentVariableIntValue("ZORAVEL_MONKEY_MS") : 6000;
        const int replaySteps = qEnvironmentVariableIntValue("ZORAVEL_MONKEY_STEPS");
        QTemporaryDir config; // a settings file of its own: a seed run alone goes as among the others
        QVERIFY(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        DialogRecorder dialogs;
        GameWindow w;
        TAboutBox about(w->Quennick->Picture(), w.form.get());
        w->AboutBox = &about;
        Monkey monkey(w, seed);
        dialogs.answer = IDNO;
        dialogs.onShow = [&](const DialogRequest &r) {
            if (r.kind == DialogRequest::Question)
                dialogs.answer = monkey.questionAnswer();
        };
        QElapsedTimer clock;
        clock.start();
        const auto more = [&] {
            if (replaySteps > 0)
                return monkey.steps < replaySteps;
            return clock.elapsed() < budgetMs && monkey.steps < budgetMs / 2;
        };
        while (monkey.failure.isEmpty() && more())
            monkey.step();
        qInfo("seed %u: %d steps, %d events, %zu dialogs, %d exits", seed, monkey.steps, monkey.events,
              dialogs.shown.size(), monkey.restarts);
        if (!monkey.failure.isEmpty()) {
            qWarning("seed %u failed %s", seed, qPrintable(monkey.failure));
            qWarning("replay: ZORAVEL_MONKEY_SEED=%u ZORAVEL_MONKEY_STEPS=%d tst_monkey randomPlay", seed, monkey.steps);
            qWarning("inputs sent (step: input, step> input nested in that step):");
            for (const QString &input : std::as_const(monkey.sent))
                qWarning("  %s", qPrintable(input));
        }
        QVERIFY2(monkey.failure.isEmpty(), qPrintable(monkey.failure));
        QVERIFY(replaySteps > 0 || monkey.steps > 100);
    }
};

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
