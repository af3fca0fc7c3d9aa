// The check board and the answer strip: what is drawn where, and the reveal key.
#include "game/rules/Animals.h"
#include "game/rules/Wait.h"
#include "platform/Application.h"
#include "platform/TickCount.h"
#include "window/Form1.h"

void TForm1::ClearBoard()
{
    TCanvas &c = Paintbox1->Canvas();
    c.Brush.Color = clWhite;
    c.Brush.Style = bsSolid;
    c.FillRect(Rect(0, 0, Paintbox1->Width(), Paintbox1->Height()));
    ScoredRows.clear();
}

void TForm1::ClearStrip()
{
    TCanvas &c = PaintBox2->Canvas();
    c.Brush.Color = clWhite;
    c.Brush.Style = bsSolid;
    c.FillRect(Rect(0, 0, PaintBox2->Width(), PaintBox2->Height()));
}

void TForm1::PlaceEntry(int32_t animal)
{
    TPicture &cell = Collection->GetCell(AnimalCell(animal));
    TBitmap &bmp = cell.Bitmap();
    BitBlt(Paintbox1->Canvas(), WriteCursor.Left, WriteCursor.Top, 16, 16, bmp.Canvas(), 0, 0);
    WriteCursor.Left += 24;
}

void TForm1::CursorToNextRow()
{
    WriteCursor.Left = 5;
    WriteCursor.Top += 32;
}

void TForm1::DrawTick()
{
    m_markX += 32;
    BitBlt(Paintbox1->Canvas(), m_markX, WriteCursor.Top, 18, 18, Tick->Canvas(), 0, 0);
}

void TForm1::DrawCross()
{
    m_markX += 32;
    BitBlt(Paintbox1->Canvas(), m_markX, WriteCursor.Top, 18, 18, Cross->Canvas(), 0, 0);
}

void TForm1::ShowAnswer()
{
    if (AnswerShown)
        return;
    for (int i = 1; i <= 4; ++i) {
        auto *image = dynamic_cast<TComponent *>(FindComponent(AnimalImageName(Answer[i - 1])));
        if (!image)
            return;
        TPicture &cell = Collection->GetCell(AnimalCell(image->Tag));
        BitBlt(PaintBox2->Canvas(), 4 + 20 * (i - 1), 2, 16, 16, cell.Bitmap().Canvas(), 0, 0);
        AnswerShown = true;
    }
}

void TForm1::FormKeyDown(TObject *, Word &Key, TShiftState Shift)
{
    KeyboardPlay(Key, Shift);
    // Exactly Ctrl and Alt: with Shift held as well it is not the reveal key.
    if ((Shift & (ssShift | ssAlt | ssCtrl)) != (ssCtrl | ssAlt) || Key != 'Z')
        return;
    ShowAnswer();
    // A wait that keeps the game going: ticks, clicks and further keys run inside it. It
    // sleeps between events and wakes at 150 ms, the first moment its end rule can hold.
    const uint32_t start = GetTickCount();
    Application->WaitProcessingEvents([start] { return WaitOver(TickDiff(GetTickCount(), start), RevealWaitSteps); },
                                      start, 150);
    ClearStrip();
    AnswerShown = false;
    // Key is left as it is: the key press goes on to the focused control.
}
