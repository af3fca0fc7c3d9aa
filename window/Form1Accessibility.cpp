// What a screen reader reads of the game window, in the order a player meets it.
#include "game/rules/Animals.h"
#include "platform/Accessibility.h"
#include "window/Form1.h"
#include <string>
#include <vector>
#include <algorithm>
#include <utility>

namespace {

std::string animalName(int32_t n)
{
    const TAnimal *a = AnimalNumbered(n);
    return a ? std::string(a->Name) : std::string();
}

// The parts one after another, `separator` between each two.
std::string joined(const std::vector<std::string> &parts, const std::string &separator)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? separator : std::string()) + parts[i];
    return out;
}

std::string animalList(const int32_t *animals, int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(animalName(animals[i]));
    return joined(names, ", ");
}

std::string counted(int n, const char *one, const char *many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string marks(int ticks, int crosses)
{
    std::vector<std::string> parts;
    if (ticks)
        parts.push_back(counted(ticks, "tick", "ticks"));
    if (crosses)
        parts.push_back(counted(crosses, "question mark", "question marks"));
    return parts.empty() ? std::string("No marks.") : joined(parts, ", ") + '.';
}

} // namespace

std::string TForm1::BoardText() const
{
    if (!Paintbox1->Visible())
        return std::string("Paused");
    std::vector<std::string> lines;
    for (size_t r = 0; r < ScoredRows.size(); ++r) {
        const ScoredRow &row = ScoredRows[r];
        lines.push_back("Row " + std::to_string(r + 1) + ": " + animalList(row.Entries, 4) + ". " + marks(row.Ticks, row.Crosses));
    }
    // The row being filled, until it is scored.
    if (int32_t(ScoredRows.size()) < RowNo && EntryNo > 1)
        lines.push_back("Row " + std::to_string(RowNo) + ": " + animalList(RowEntries, EntryNo - 1) + ".");
    return joined(lines, "\n");
}

TForm1::Heard TForm1::hearNow() const
{
    Heard h;
    h.known = true;
    h.scored = ScoredRows.size();
    // The row just scored counts whole, before the counters move to the next.
    h.entries = EntryNo >= 1 ? int(4 * h.scored) + (int32_t(h.scored) < RowNo ? EntryNo - 1 : 0) : 0;
    std::copy(Answer, Answer + 4, h.answer);
    h.seconds = Seconds;
    h.running = Timer1->Enabled();
    h.paused = BtnPause->Enabled() && BtnPause->BevelStyle() == bbLowered;
    h.answerShown = AnswerText();
    h.asked = AskedToHear;
    return h;
}

std::string TForm1::AccessibleNews()
{
    const Heard was = std::exchange(m_heard, hearNow());
    const Heard &now = m_heard;
    std::vector<std::string> said; // without colons: a screen reader speaks them as words
    // A game that has just begun: nothing entered, no second gone, and not the same one.
    const bool newGame = now.running && now.entries == 0 && now.seconds == 0 &&
                         (!was.known || was.entries != 0 || was.seconds != 0 || !std::equal(was.answer, was.answer + 4, now.answer) ||
                          (!was.running && !was.paused));
    if (newGame) {
        said.push_back(std::string("New game, eight rows, 999 seconds."));
    } else {
        if (now.paused != was.paused)
            said.push_back((now.paused ? std::string("Paused.") : std::string("Running.")));
        if (now.asked.Refusals != was.asked.Refusals)
            said.push_back(animalName(now.asked.RefusedAnimal) + std::string(" already in this row."));
        for (int e = was.entries; e < now.entries && e >= 0; ++e) {
            const size_t row = size_t(e / 4);
            const int place = e % 4;
            const int32_t animal = row < ScoredRows.size() ? ScoredRows[row].Entries[place] : RowEntries[place];
            said.push_back(animalName(animal) + ", " + std::to_string(place + 1) + ".");
        }
        for (size_t r = was.scored; r < now.scored && now.entries > 0; ++r)
            said.push_back("Row " + std::to_string(r + 1) + ", " + marks(ScoredRows[r].Ticks, ScoredRows[r].Crosses));
        // The clock running low, once each as it passes.
        for (int32_t at : {900, 990})
            if (was.seconds < at && now.seconds >= at && now.running)
                said.push_back(std::to_string(999 - at) + " seconds left.");
    }
    if (now.asked.TimeRequests != was.asked.TimeRequests)
        said.push_back(TimesText());
    if (!now.answerShown.empty() && now.answerShown != was.answerShown)
        said.push_back("The answer is " + now.answerShown + ".");
    return joined(said, " ");
}

std::string TForm1::TimesText() const
{
    return "Time " + Label1->Caption() + ". Best time " + lblBestTime->Caption() + ".";
}

std::string TForm1::AnswerText() const
{
    // What the strip shows: the answer only while its drawing is still on the screen.
    return AnswerShown && PaintBox2->HoldsDrawing() ? animalList(Answer, 4) : std::string();
}

void TForm1::DescribeForAccessibility()
{
    using R = TAccessibleRole;
    const auto click = [](TControl *c) { return [c] { c->Click(); }; };
    const auto caption = [](TControl *c) { return [c] { return c->Caption(); }; };

    SetAccessibleDescription(Quennick, {R::PushButton, std::string("About Zoravel"), {}, {}, {}, click(Quennick), {}, {}, {}});
    SetAccessibleDescription(Label1, {R::Label, std::string("Time"), {}, {}, caption(Label1), {}, {}, {}, {}});
    SetAccessibleDescription(lblBestTime, {R::Label, std::string("Best time"), {}, {}, caption(lblBestTime), {}, {}, {}, {}});
    TAccessibleDescription answer{R::ReadOnlyText, std::string("Answer"), {}, {}, [this] { return AnswerText(); }, {}, {}, {}, {}};
    answer.LineRect = [](int) { return Bounds(4, 2, 4 * 20 - 4, 16); }; // the four cells
    SetAccessibleDescription(PaintBox2, answer);

    // The legend: each mark, then its meaning once (the embossing's other copies say nothing).
    SetAccessibleDescription(Cross, {R::Graphic, std::string("Question mark"), {}, {}, {}, {}, {}, {}, {}});
    SetAccessibleDescription(Label5, {R::Label, Label5->Caption(), {}, {}, caption(Label5), {}, {}, {}, {}});
    SetAccessibleDescription(Tick, {R::Graphic, std::string("Tick"), {}, {}, {}, {}, {}, {}, {}});
    SetAccessibleDescription(Label4, {R::Label, Label4->Caption(), {}, {}, caption(Label4), {}, {}, {}, {}});
    for (TControl *copy : {Label2, Label3, Label6, Label7})
        HideFromAccessibility(copy);

    SetAccessibleDescription(btnStart, {R::PushButton, std::string("Start New"), {}, std::string("S"), {}, click(btnStart), {}, {}, {}});
    SetAccessibleDescription(BtnPause, {R::ToggleButton, std::string("Pause"), {}, std::string("P"), {}, click(BtnPause),
                                        [this] { return BtnPause->BevelStyle() == bbLowered; }, {}, {}});

    for (const TAnimal &a : Animals) {
        const int n = a.Number;
        SetAccessibleDescription(AnimalImage(n), {R::PushButton, std::string(a.Name), {}, std::string(1, a.Key), {},
                                                  [this, n] { EnterAnimal(n); }, {}, {}, {}});
    }
    TAccessibleDescription board{R::ReadOnlyText, std::string("Check board"), {}, {}, [this] { return BoardText(); }, {}, {}, {}, {}};
    // Row n's cells and marks, as they are drawn.
    board.LineRect = [](int line) { return Bounds(5, 2 + 32 * line, 24 * 4 + 32 * 4 + 18 - 24, 18); };
    SetAccessibleDescription(Paintbox1, board);
    SetAccessibleDescription(Image10, {R::PushButton, std::string("Exit"), {}, {}, {}, click(Image10), {}, {}, {}});
    SetAccessibleDescription(Image9, {R::Graphic, std::string("Move handle"), {}, {}, {}, {}, {}, {}, {}});

    // Where Tab finds the two figures while a screen reader is active: between Pause and Start New,
    // over the two displays. A read-only text, as Orca reads its text on focus (a label: its name
    // alone).
    SetAccessibleStop(this, BtnPause, Rect(Label1->Left() - 4, Label1->Top() - 4, lblBestTime->Left() + 34, lblBestTime->Top() + 22),
                      {R::ReadOnlyText, std::string("Clock"), {}, {}, [this] { return TimesText(); }, {}, {}, {}, {}});

    m_heard = hearNow();
    SetAccessibleNews(this, [this] { return AccessibleNews(); });
}
