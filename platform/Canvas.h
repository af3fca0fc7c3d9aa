#pragma once
#include "platform/Brush.h"
#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Pen.h"
#include "platform/Rect.h"
#include <QImage>
#include <QPoint>
#include <QString>
#include <functional>

class QPainter;
class TPicture;


// How TextRect lays text out: one horizontal alignment, with word breaks and tab stops or not.
enum TTextFormatFlag : int { tfLeft = 0, tfRight = 1, tfCenter = 2, tfWordBreak = 4, tfExpandTabs = 8 };
using TTextFormat = int;


// A drawing surface: either a bitmap (drawn on at once) or a widget inside its paint event.
class TCanvas {
public:
    explicit TCanvas(QImage *image);    // bitmap surface
    explicit TCanvas(QPainter *painter); // surface of a control being painted
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    TBrush Brush;
    TPen Pen;
    TFont Font;
    QPoint PenPos;
    std::function<void()> OnChange; // called after every drawing operation

    void FillRect(const TRect &r);
    void Rectangle(int l, int t, int r, int b);
    // The 3D frame: `width` one-pixel rings inward from `r`'s edge; hands back `r` shrunk by `width`.
    void Frame3D(TRect &r, TColor topLeft, TColor bottomRight, int width);
    // Plain pixel copy (source over destination, no blending), same size when the rectangles agree.
    void CopyRect(const TRect &dest, const TCanvas &source, const TRect &src);
    void Draw(int x, int y, const TPicture &picture);
    void StretchDraw(const TRect &r, const TPicture &picture);
    void TextOut(int x, int y, const QString &text);
    // Text laid out in a box from its top, cut at the box, no background: aligned left, right or
    // centred, with tfWordBreak broken at word boundaries within the width, with tfExpandTabs
    // tabs stopping every eight average character widths. Lines follow each other at TextHeight.
    void TextRect(const TRect &r, const QString &text, TTextFormat format);
    int TextWidth(const QString &text) const;
    int TextHeight(const QString &text) const;
    void MoveTo(int x, int y) { PenPos = QPoint(x, y); }
    void LineTo(int x, int y); // the end point itself is not drawn
    void DrawFocusRect(const TRect &r); // dotted, by inverting the pixels beneath
    void SetPixel(int x, int y, TColor c);
    TColor Pixel(int x, int y) const;

    QImage *Image() const { return m_image; }

private:
    template <class F> void paint(F &&f);
    void changed();
    QImage *m_image = nullptr;
    QPainter *m_painter = nullptr;
};

// BitBlt with SRCCOPY: copies a w x h block from (sx, sy) of `src` to (x, y) of `dest`.
void BitBlt(TCanvas &dest, int x, int y, int w, int h, const TCanvas &src, int sx, int sy);
