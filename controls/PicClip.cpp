#include "controls/PicClip.h"

TPicClip::TPicClip(TForm *owner) : TImage(owner)
{
    SetVisible(false);
}

TPicture &TPicClip::GetCell(int32_t Index)
{
    // Outside the grid there is no cell: an empty picture, rather than a crash or the pixels
    // of the last lookup. No caller of the game gets here, so no error box is worth showing.
    if (Rows < 1 || Cols < 1 || Index < 0 || int64_t(Index) >= int64_t(Rows) * Cols) {
        m_result.Clear();
        return m_result;
    }
    const int32_t cw = Picture().Width() / Cols;
    const int32_t ch = Picture().Height() / Rows;
    const int32_t left = (Index % Cols) * cw;
    const int32_t top = (Index / Cols) * ch;
    TBitmap &result = m_result.Bitmap();
    result.SetWidth(cw);
    result.SetHeight(ch);
    // Canvas() makes an empty picture a blank bitmap of the control's size, and raises for an icon.
    TCanvas &source = Canvas();
    result.Canvas().CopyRect(Rect(0, 0, cw, ch), source, Rect(left, top, left + cw, top + ch));
    return m_result;
}
