// What a screen reader reads of the game window, in the order a player meets it.
#include "platform/Accessibility.h"
#include "window/Form1.h"
#include <QStringList>

namespace {

QString animalName(int32_t n)
{
    static const char *const names[7] = {"", "Penguin", "Red bird", "Butterfly", "Snail", "Striped fish", "Rabbit"};
    return n >= 1 && n <= 6 ? QString::fromLatin1(names[n]) : QString();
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

    SetAccessibleDescription(Quennick, {R::PushButton, QStringLiteral("About Zoravel"), {}, {}, {}, click(Quennick), {}});
    SetAccessibleDescription(Label1, {R::Label, QStringLiteral("Time"), {}, {}, caption(Label1), {}, {}});
    SetAccessibleDescription(lblBestTime, {R::Label, QStringLiteral("Best time"), {}, {}, caption(lblBestTime), {}, {}});
    SetAccessibleDescription(PaintBox2, {R::ReadOnlyText, QStringLiteral("Answer"), {}, {}, [this] { return AnswerText(); }, {}, {}});

    // The legend: each mark, then its meaning once (the embossing's other copies say nothing).
    SetAccessibleDescription(Cross, {R::Graphic, QStringLiteral("Question mark"), {}, {}, {}, {}, {}});
    SetAccessibleDescription(Label5, {R::Label, Label5->Caption(), {}, {}, caption(Label5), {}, {}});
    SetAccessibleDescription(Tick, {R::Graphic, QStringLiteral("Tick"), {}, {}, {}, {}, {}});
    SetAccessibleDescription(Label4, {R::Label, Label4->Caption(), {}, {}, caption(Label4), {}, {}});
    for (TControl *copy : {Label2, Label3, Label6, Label7})
        HideFromAccessibility(copy);

    SetAccessibleDescription(btnStart, {R::PushButton, QStringLiteral("Start New"), {}, QStringLiteral("S"), {}, click(btnStart), {}});
    SetAccessibleDescription(BtnPause, {R::ToggleButton, QStringLiteral("Pause"), {}, QStringLiteral("P"), {}, click(BtnPause),
                                        [this] { return BtnPause->BevelStyle() == bbLowered; }});

    for (int n = 1; n <= 6; ++n) {
        TImage *image = AnimalImage(n);
        SetAccessibleDescription(image, {R::PushButton, animalName(n), {}, QString::number(n), {},
                                         [this, image] { Image1DblClick(image); }, {}});
    }
    SetAccessibleDescription(Paintbox1, {R::ReadOnlyText, QStringLiteral("Check board"), {}, {}, [this] { return BoardText(); }, {}, {}});
    SetAccessibleDescription(Image10, {R::PushButton, QStringLiteral("Exit"), {}, {}, {}, click(Image10), {}});
    SetAccessibleDescription(Image9, {R::Graphic, QStringLiteral("Move handle"), {}, {}, {}, {}, {}});
}
