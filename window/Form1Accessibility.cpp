// What a screen reader reads of the game window, in the order a player meets it.
#include "game/rules/Animals.h"
#include "platform/Accessibility.h"
#include "window/Form1.h"
#include <QStringList>
#include <algorithm>
#include <utility>

namespace {

QString animalName(int32_t n)
{
    const TAnimal *a = AnimalNumbered(n);
    return a ? QString::fromLatin1(a->Name) : QString();
}

QString animalList(const int32_t *animals, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << animalName(animals[i]);
    return names.join(QStringLiteral(", "));
}

QString counted(int n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

QString marks(int ticks, int crosses)
{
    QStringList parts;
    if (ticks)
        parts << counted(ticks, "tick", "ticks");
    if (crosses)
        parts << counted(crosses, "question mark", "question marks");
    return parts.isEmpty() ? QStringLiteral("No marks.") : parts.join(QStringLiteral(", ")) + QLatin1Char('.');
}

} // namespace

QString TForm1::BoardText() const
{
    if (!Paintbox1->Visible())
        return QStringLiteral("Paused");
    QStringList lines;
    for (size_t r = 0; r < ScoredRows.size(); ++r) {
        const ScoredRow &row = ScoredRows[r];
        lines << QStringLiteral("Row %1: %2. %3").arg(r + 1).arg(animalList(row.Entries, 4), marks(row.Ticks, row.Crosses));
    }
    // The row being filled, until it is scored.
    if (int32_t(ScoredRows.size()) < RowNo && EntryNo > 1)
        lines << QStringLiteral("Row %1: %2.").arg(RowNo).arg(animalList(RowEntries, EntryNo - 1));
    return lines.join(QLatin1Char('\n'));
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

QString TForm1::AccessibleNews()
{
    const Heard was = std::exchange(m_heard, hearNow());
    const Heard &now = m_heard;
    QStringList said; // without colons: a screen reader speaks them as words
    // A game that has just begun: nothing entered, no second gone, and not the same one.
    const bool newGame = now.running && now.entries == 0 && now.seconds == 0 &&
                         (!was.known || was.entries != 0 || was.seconds != 0 || !std::equal(was.answer, was.answer + 4, now.answer) ||
                          (!was.running && !was.paused));
    if (newGame) {
        said << QStringLiteral("New game, eight rows, 999 seconds.");
    } else {
        if (now.paused != was.paused)
            said << (now.paused ? QStringLiteral("Paused.") : QStringLiteral("Running."));
        if (now.asked.Refusals != was.asked.Refusals)
            said << animalName(now.asked.RefusedAnimal) + QStringLiteral(" already in this row.");
        for (int e = was.entries; e < now.entries && e >= 0; ++e) {
            const size_t row = size_t(e / 4);
            const int place = e % 4;
            const int32_t animal = row < ScoredRows.size() ? ScoredRows[row].Entries[place] : RowEntries[place];
            said << QStringLiteral("%1, %2.").arg(animalName(animal)).arg(place + 1);
        }
        for (size_t r = was.scored; r < now.scored && now.entries > 0; ++r)
            said << QStringLiteral("Row %1, %2").arg(r + 1).arg(marks(ScoredRows[r].Ticks, ScoredRows[r].Crosses));
        // The clock running low, once each as it passes.
        for (int32_t at : {900, 990})
            if (was.seconds < at && now.seconds >= at && now.running)
                said << QStringLiteral("%1 seconds left.").arg(999 - at);
    }
    if (now.asked.TimeRequests != was.asked.TimeRequests)
        said << TimesText();
    if (!now.answerShown.isEmpty() && now.answerShown != was.answerShown)
        said << QStringLiteral("The answer is %1.").arg(now.answerShown);
    return said.join(QLatin1Char(' '));
}

QString TForm1::TimesText() const
{
    return QStringLiteral("Time %1. Best time %2.").arg(Label1->Caption(), lblBestTime->Caption());
}

QString TForm1::AnswerText() const
{
    // What the strip shows: the answer only while its drawing is still on the screen.
    return AnswerShown && PaintBox2->HoldsDrawing() ? animalList(Answer, 4) : QString();
}

void TForm1::DescribeForAccessibility()
{
    using R = TAccessibleRole;
    const auto click = [](TControl *c) { return [c] { c->Click(); }; };
    const auto caption = [](TControl *c) { return [c] { return c->Caption(); }; };

    SetAccessibleDescription(Quennick, {R::PushButton, QStringLiteral("About Zoravel"), {}, {}, {}, click(Quennick), {}, {}, {}});
    SetAccessibleDescription(Label1, {R::Label, QStringLiteral("Time"), {}, {}, caption(Label1), {}, {}, {}, {}});
    SetAccessibleDescription(lblBestTime, {R::Label, QStringLiteral("Best time"), {}, {}, caption(lblBestTime), {}, {}, {}, {}});
    TAccessibleDescription answer{R::ReadOnlyText, QStringLiteral("Answer"), {}, {}, [this] { return AnswerText(); }, {}, {}, {}, {}};
    answer.LineRect = [](int) { return Bounds(4, 2, 4 * 20 - 4, 16); }; // the four cells
    SetAccessibleDescription(PaintBox2, answer);

    // The legend: each mark, then its meaning once (the embossing's other copies say nothing).
    SetAccessibleDescription(Cross, {R::Graphic, QStringLiteral("Question mark"), {}, {}, {}, {}, {}, {}, {}});
    SetAccessibleDescription(Label5, {R::Label, Label5->Caption(), {}, {}, caption(Label5), {}, {}, {}, {}});
    SetAccessibleDescription(Tick, {R::Graphic, QStringLiteral("Tick"), {}, {}, {}, {}, {}, {}, {}});
    SetAccessibleDescription(Label4, {R::Label, Label4->Caption(), {}, {}, caption(Label4), {}, {}, {}, {}});
    for (TControl *copy : {Label2, Label3, Label6, Label7})
        HideFromAccessibility(copy);

    SetAccessibleDescription(btnStart, {R::PushButton, QStringLiteral("Start New"), {}, QStringLiteral("S"), {}, click(btnStart), {}, {}, {}});
    SetAccessibleDescription(BtnPause, {R::ToggleButton, QStringLiteral("Pause"), {}, QStringLiteral("P"), {}, click(BtnPause),
                                        [this] { return BtnPause->BevelStyle() == bbLowered; }, {}, {}});

    for (const TAnimal &a : Animals) {
        const int n = a.Number;
        SetAccessibleDescription(AnimalImage(n), {R::PushButton, QString::fromLatin1(a.Name), {}, QString(QLatin1Char(a.Key)), {},
                                                  [this, n] { EnterAnimal(n); }, {}, {}, {}});
    }
    TAccessibleDescription board{R::ReadOnlyText, QStringLiteral("Check board"), {}, {}, [this] { return BoardText(); }, {}, {}, {}, {}};
    // Row n's cells and marks, as they are drawn.
    board.LineRect = [](int line) { return Bounds(5, 2 + 32 * line, 24 * 4 + 32 * 4 + 18 - 24, 18); };
    SetAccessibleDescription(Paintbox1, board);
    SetAccessibleDescription(Image10, {R::PushButton, QStringLiteral("Exit"), {}, {}, {}, click(Image10), {}, {}, {}});
    SetAccessibleDescription(Image9, {R::Graphic, QStringLiteral("Move handle"), {}, {}, {}, {}, {}, {}, {}});

    // Where Tab finds the two figures while a screen reader is active: between Pause and Start New,
    // over the two displays. A read-only text, as Orca reads its text on focus (a label: its name
    // alone).
    SetAccessibleStop(this, BtnPause, Rect(Label1->Left() - 4, Label1->Top() - 4, lblBestTime->Left() + 34, lblBestTime->Top() + 22),
                      {R::ReadOnlyText, QStringLiteral("Clock"), {}, {}, [this] { return TimesText(); }, {}, {}, {}, {}});

    m_heard = hearNow();
    SetAccessibleNews(this, [this] { return AccessibleNews(); });
}
