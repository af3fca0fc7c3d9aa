// Long random sequences of player input against the real game window, checked after every
// event against a model that the test keeps itself: the rows that its double-clicks entered,
// its own count of ticks and marks, the seconds it ticked, the starts and pauses it clicked, and
// the board's cells and marks compared by pixels with the pictures of the asset files.
//
// A run is reproducible from its seed and its number of steps. Every choice comes from the
// seeded generator, drawn before the input is sent; after each start the answer (which the game
// draws from the system time) is replaced by one drawn from the seed; the game timer's own ticks
// are kept out, the test ticking the clock itself through the timer's handler; events nested in
// a reveal wait or in the About window are due before that wait can end, and what has not run
// when it ends is dropped; each run has a settings file of its own. Only the time budget
// (ZORAVEL_MONKEY_MS, 6000 ms a seed) depends on the machine: it decides how many steps a run
// gets. A failure prints the seed, the step count and every input sent, and
// ZORAVEL_MONKEY_SEED=n ZORAVEL_MONKEY_STEPS=k replays that run.
#include "app/About.h"
#include "platform/CustomControl.h"
#include "tests/support/BmpFile.h"
#include "tests/support/NullGame.h"
#include "tests/support/PlainCheck.h"
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <vector>

namespace {

// The pictures as the asset files hold them.
struct Art {
    BmpFile collection = BmpFile::asset("collection.bmp"), tick = BmpFile::asset("tick.bmp"), cross = BmpFile::asset("cross.bmp");
    // A square of `side` pixels: animal a is the a-th 16 x 16 square of the strip, left to right.
    struct Square {
        const BmpFile *from = nullptr; // none: white
        int x = 0, side = 0;
        TColor at(int cx, int cy) const { return from ? from->at(x + cx, cy) : clWhite; }
    };
    Square cell(int animal) const { return {&collection, 16 * (animal - 1), 16}; }
    Square mark(const BmpFile &m) const { return {&m, 0, 18}; }
    static Square white(int side) { return {nullptr, 0, side}; }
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
    Monkey(NullGame &window, uint32_t seed) : w(window), f(window.get()), rng(seed) { wire(); }

    int steps = 0;  // the monkey's own inputs
    int events = 0; // those and the inputs nested inside them
    int restarts = 0;
    std::string failure;
    std::vector<std::string> sent; // every input, in the order it was sent

    void step()
    {
        if (!failure.empty())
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
            click("start", f->btnStart, 30, 30);
        else if (k < 75)
            click("pause", f->BtnPause, 20, 20);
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
            click("pause", f->BtnPause, 20, 20);
        else if (k < 92)
            revealWithNestedEvents();
        else
            wait();
    }

    NullGame &w;
    TForm1 *f;
    std::mt19937 rng;
    Model model;
    Art art;
    int answerTo = IDNO;
    bool ticking = false;
    bool calm = false; // the game in progress is played to its end

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    std::pair<int, int> somewhereOn32()
    {
        const int x = 1 + pick(30);
        return {x, 1 + pick(30)};
    }

    void note(const std::string &what, bool nested = false)
    {
        sent.push_back(std::to_string(steps) + (nested ? "> " : ": ") + what);
    }

    // The model follows what reaches the window's handlers; the handlers themselves run as wired.
    void wire()
    {
        for (int n = 1; n <= 6; ++n) {
            TImage *im = f->AnimalImage(n);
            im->OnDblClick = [this, n, handler = im->OnDblClick](TObject *s) {
                if (!model.started || model.over || model.paused)
                    fail("a double-click reached Image" + std::to_string(n) + " while no game ran");
                model.enter(n, f->Answer);
                handler(s);
            };
        }
        f->btnStart->OnClick = [this, handler = f->btnStart->OnClick](TObject *s) {
            model.start();
            calm = pick(8) == 0;
            handler(s);
            if (!fourDifferentAnimals(f->Answer))
                fail("the answer drawn is not four different animals");
            // The game draws its answer from the system time; a run that replays draws its own.
            std::array<int, 6> animals{1, 2, 3, 4, 5, 6};
            for (int i = 0; i < 4; ++i)
                std::swap(animals[i], animals[i + pick(6 - i)]);
            w.setAnswer({animals[0], animals[1], animals[2], animals[3]});
        };
        f->BtnPause->OnClick = [this, handler = f->BtnPause->OnClick](TObject *s) {
            if (!model.started || model.over)
                fail("the Pause button was clicked while no game ran");
            model.paused = !model.paused;
            handler(s);
        };
        f->Timer1->OnTimer = [this, handler = f->Timer1->OnTimer](TObject *s) {
            if (!ticking)
                return; // the timer's own ticks: kept out, so that a run depends on its steps alone
            if (!model.started || model.over || model.paused)
                fail("the clock ticked while no game ran");
            model.over = model.over || ++model.seconds == 999;
            handler(s);
        };
    }

    // Nested events (inside a wait or a modal window) check without restarting the window.
    void afterEvent(bool topLevel = false)
    {
        ++events;
        if (!f->Visible()) {
            if (!topLevel)
                return;
            // Left through the exit image: the next run of the game.
            ++restarts;
            w.form.reset();
            w.form = std::make_unique<TForm1>();
            w.form->Show();
            w.settle();
            f = w.form.get();
            model = Model{};
            calm = false;
            wire();
        }
        check();
    }

    void doubleClickAnimal(int n, std::pair<int, int> at, bool nested = false)
    {
        note("double-click Image" + std::to_string(n) + " at " + std::to_string(at.first) + "," + std::to_string(at.second), nested);
        w.doubleClick(f->AnimalImage(n), at.first, at.second);
    }

    void click(const char *what, TControl *target, int x, int y, bool nested = false)
    {
        note(what, nested);
        w.click(target, mbLeft, x, y);
    }

    bool opensALoop(const TControl *c) const { return c == f->Image9 || c == f->Quennick || c == f->Image10; }

    void clickAnywhere(bool twice)
    {
        const int x = pick(f->ClientWidth());
        const int y = pick(f->ClientHeight());
        const TControl *shown = f->ControlAt(x, y, false), *taking = f->ControlAt(x, y, true);
        if (opensALoop(shown) || opensALoop(taking))
            return; // these open nested loops; driven by their own events below
        note(std::string(twice ? "double-click" : "click") + " at " + std::to_string(x) + "," + std::to_string(y) + " (" +
             (shown ? shown->Name : f->Name) + ")");
        if (twice)
            w.doubleClickAt(f, x, y);
        else
            w.clickAt(f, x, y);
    }

    void key()
    {
        static const Word keys[] = {Word('S'), Word('P'), VK_SPACE, VK_RETURN, VK_TAB, Word('A'), Word('Z')};
        static const char *const names[] = {"S", "P", "Space", "Return", "Tab", "A", "Z"};
        const int k = pick(7);
        const TShiftState mods = pick(3) == 0 ? TShiftState(ssAlt) : TShiftState(0);
        const TCustomControl *focus = f->ActiveControl();
        note(std::string("key ") + (mods ? "Alt+" : "") + names[k] + " to " + (focus ? focus->Name : f->Name));
        // A opens the About window, as the maker banner does: closed like it below.
        LaterCalls inside;
        closeAboutLater(inside, 5 + pick(20), false);
        w.key(keys[k], mods);
    }

    void tick(bool nested = false)
    {
        if (!f->Timer1->Enabled()) // a tick only arrives while the clock runs
            return;
        note("tick", nested);
        ticking = true;
        f->Timer1->OnTimer(f->Timer1);
        ticking = false;
    }

    void wait()
    {
        note("wait 1 ms"); // repaints and posted events run
        w.run(1);
    }

    void nearTimeOut()
    {
        if (f->Timer1->Enabled() && f->Seconds < 990) {
            f->Seconds = model.seconds = 997 + pick(2);
            note("clock set to " + std::to_string(f->Seconds));
            tick();
        }
    }

    void exitQuestion()
    {
        answerTo = pick(2) ? IDYES : IDNO;
        note(std::string("exit, answering ") + (answerTo == IDYES ? "yes" : "no"));
        w.click(f->Image10, mbLeft, 10, 10);
    }

    // The About window, should it open, closed after `ms`; the clock ticking inside it.
    void closeAboutLater(LaterCalls &inside, int ms, bool tickInside)
    {
        inside.at(uint32_t(ms), [this] {
            if (f->AboutBox && f->AboutBox->Visible())
                f->AboutBox->SetModalResult(mrOk);
        });
        if (tickInside) // the clock goes on inside
            inside.at(2, [this] {
                tick(true);
                afterEvent();
            });
    }

    void about()
    {
        const int closeAfter = 5 + pick(20);
        const bool tickInside = pick(2);
        note("About window, closed after " + std::to_string(closeAfter) + " ms");
        LaterCalls inside; // what has not run by the time the window has closed is dropped
        closeAboutLater(inside, closeAfter, tickInside);
        w.click(f->Quennick, mbLeft, 20, 20);
    }

    void revealWithNestedEvents()
    {
        // Events that arrive while the reveal key waits (150 ms): they run inside its wait, and
        // what has not run when the key press returns is dropped.
        LaterCalls inside;
        for (int i = 0, n = pick(4); i < n; ++i) {
            const int due = pick(140);
            const int kind = pick(6); // 0-2 double-click, 3 start, 4-5 tick
            const int animal = 1 + pick(6);
            const std::pair<int, int> at = somewhereOn32();
            inside.at(uint32_t(due), [this, kind, animal, at] {
                if (kind < 3)
                    doubleClickAnimal(animal, at, true);
                else if (kind == 3 && !calm)
                    click("start", f->btnStart, 30, 30, true);
                else
                    tick(true);
                afterEvent();
            });
        }
        note("key Ctrl+Alt+Z");
        w.key('Z', TShiftState(ssCtrl | ssAlt));
    }

    void fail(const std::string &what)
    {
        if (failure.empty())
            failure = "at step " + std::to_string(steps) + " (event " + std::to_string(events) + "): " + what;
    }

    bool sameSquare(const core::TPixelSurface &board, int x, int y, const Art::Square &want) const
    {
        const int k = board.Ratio();
        for (int cy = 0; cy < want.side; ++cy)
            for (int cx = 0; cx < want.side; ++cx)
                if (core::ColorOf(board.At((x + cx) * k, (y + cy) * k)) != want.at(cx, cy))
                    return false;
        return true;
    }

    void check()
    {
        const GameState s = gameState(f, model.started);
        if (s == GameState::Inconsistent)
            return fail("controls in no state of the table: timer " + std::to_string(f->Timer1->Enabled()) + " animals " +
                        std::to_string(f->Image1->Enabled()) + " board " + std::to_string(f->Paintbox1->Visible()) + " pause " +
                        std::to_string(f->BtnPause->Enabled()) + " bevel " + std::to_string(int(f->BtnPause->BevelStyle())));
        if (!model.started) {
            if (f->EntryNo != 0 || f->RowNo != 0 || f->Seconds != 0)
                return fail("state moved before the first game");
            return;
        }
        const GameState want = model.over ? GameState::Over : model.paused ? GameState::Paused : GameState::Running;
        if (s != want)
            return fail("game " + stateName(s) + ", expected " + stateName(want));
        if (f->Seconds != model.seconds)
            return fail("Seconds " + std::to_string(f->Seconds) + ", expected " + std::to_string(model.seconds));
        const Model::Row &row = model.current();
        if (f->RowNo != int(model.rows.size()) || f->EntryNo != row.filled + 1)
            return fail("row " + std::to_string(f->RowNo) + " entry " + std::to_string(f->EntryNo) + ", expected row " +
                        std::to_string(model.rows.size()) + " entry " + std::to_string(row.filled + 1));
        for (int i = 0; i < row.filled; ++i)
            if (f->RowEntries[i] != row.cells[size_t(i)])
                return fail("RowEntries at " + std::to_string(i + 1) + " is " + std::to_string(f->RowEntries[i]) + ", expected " +
                            std::to_string(row.cells[size_t(i)]));
        if (!fourDifferentAnimals(f->Answer))
            return fail("answer is not four different animals");

        const core::TPixelSurface &board = f->Paintbox1->Picture().Surface();
        if (board.Width() != 258 || board.Height() != 255)
            return fail("board bitmap missing");
        for (int r = 0; r < 8; ++r) {
            const Model::Row empty;
            const Model::Row &shown = r < int(model.rows.size()) ? model.rows[size_t(r)] : empty;
            const int y = 2 + 32 * r;
            for (int k = 0; k < 4; ++k)
                if (!sameSquare(board, 5 + 24 * k, y, k < shown.filled ? art.cell(shown.cells[size_t(k)]) : Art::white(16)))
                    return fail("board cell row " + std::to_string(r + 1) + " entry " + std::to_string(k + 1));
            const int marks = shown.filled == 4 ? shown.marks.ticks + shown.marks.crosses : 0;
            if (shown.filled == 4 && (marks < 2 || marks > 4))
                return fail("row " + std::to_string(r + 1) + " has " + std::to_string(marks) + " marks");
            for (int m = 0; m < 4; ++m) {
                const Art::Square mark = m < (shown.filled == 4 ? shown.marks.ticks : 0) ? art.mark(art.tick)
                                         : m < marks                                      ? art.mark(art.cross)
                                                                                          : Art::white(18);
                if (!sameSquare(board, 133 + 32 * m, y, mark))
                    return fail("mark " + std::to_string(m + 1) + " of row " + std::to_string(r + 1));
            }
        }
    }
};

int envInt(const char *name)
{
    const char *v = std::getenv(name);
    return v ? std::atoi(v) : 0;
}

void artIsRead()
{
    const Art art;
    expectTrue(art.collection.width == 96 && art.collection.height == 16, "the animal strip, 96 x 16");
    expectTrue(art.tick.width == 18 && art.tick.height == 18, "the tick, 18 x 18");
    expectTrue(art.cross.width == 18 && art.cross.height == 18, "the cross, 18 x 18");
}

void randomPlay()
{
    std::vector<uint32_t> seeds{1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u};
    if (const char *seed = std::getenv("ZORAVEL_MONKEY_SEED"))
        seeds = {uint32_t(std::strtoul(seed, nullptr, 10))};
    const int budgetMs = envInt("ZORAVEL_MONKEY_MS") > 0 ? envInt("ZORAVEL_MONKEY_MS") : 6000;
    const int replaySteps = envInt("ZORAVEL_MONKEY_STEPS");
    for (uint32_t seed : seeds) {
        checkContext = "randomPlay, seed " + std::to_string(seed);
        DialogRecorder dialogs;
        NullGame w; // a settings file of its own: a seed run alone goes as among the others
        TAboutBox about(w->Quennick->Picture(), w.get());
        w->AboutBox = &about;
        Monkey monkey(w, seed);
        dialogs.answer = IDNO;
        dialogs.onShow = [&](const DialogRequest &r) {
            if (r.kind == DialogRequest::Question)
                dialogs.answer = monkey.questionAnswer();
        };
        const auto started = std::chrono::steady_clock::now();
        const auto more = [&] {
            if (replaySteps > 0)
                return monkey.steps < replaySteps;
            const auto gone = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
            return gone.count() < budgetMs && monkey.steps < budgetMs / 2;
        };
        while (monkey.failure.empty() && more())
            monkey.step();
        std::printf("seed %u: %d steps, %d events, %zu dialogs, %d exits\n", seed, monkey.steps, monkey.events,
                    dialogs.shown.size(), monkey.restarts);
        if (!monkey.failure.empty()) {
            std::fprintf(stderr, "seed %u failed %s\n", seed, monkey.failure.c_str());
            std::fprintf(stderr, "replay: ZORAVEL_MONKEY_SEED=%u ZORAVEL_MONKEY_STEPS=%d tst_monkey\n", seed, monkey.steps);
            std::fprintf(stderr, "inputs sent (step: input, step> input nested in that step):\n");
            for (const std::string &input : monkey.sent)
                std::fprintf(stderr, "  %s\n", input.c_str());
        }
        expectTrue(monkey.failure.empty(), monkey.failure);
        expectTrue(replaySteps > 0 || monkey.steps > 100, "more than 100 steps");
    }
}

} // namespace

int main()
{
    runTest("artIsRead", artIsRead);
    runTest("randomPlay", randomPlay);
    return checksResult();
}
