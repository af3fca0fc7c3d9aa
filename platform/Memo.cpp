#include "platform/Memo.h"

namespace {

// The margin between the frame (or the edge) and the text.
constexpr int TextMargin = 1;

} // namespace

TMemo::TMemo(TForm *owner) : TCustomControl(owner)
{
    SetColor(clWindow);
}

std::vector<std::string> TMemo::Lines() const
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = m_text.find('\n', start);
        lines.push_back(m_text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

void TMemo::SetLines(const std::vector<std::string> &lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\n" : "") + lines[i];
    if (text == m_text)
        return;
    m_text = text;
    Invalidate();
}

void TMemo::Paint(TCanvas &canvas)
{
    TRect r = ClientRect();
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = Color();
    canvas.FillRect(r);
    if (m_border) {
        canvas.Frame3D(r, clBtnShadow, clBtnHighlight, 1);
        canvas.Frame3D(r, clBlack, clBtnFace, 1);
    }
    r = Rect(r.Left + TextMargin, r.Top + TextMargin, r.Right - TextMargin, r.Bottom - TextMargin);
    canvas.Font = Font();
    canvas.Brush.Style = bsClear;
    canvas.TextRect(r, m_text, tfLeft | (m_wordWrap ? tfWordBreak : 0));
}

bool TMemo::HandleKeyDown(Word key, TShiftState shift, bool repeat)
{
    // Enter stays with the memo (it takes returns); the rest go on to the form (Esc for its
    // cancel button).
    TCustomControl::HandleKeyDown(key, shift, repeat);
    return key == VK_RETURN;
}
