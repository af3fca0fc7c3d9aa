#pragma once
#include "platform/Brush.h"
#include "platform/Pen.h"
#include "platform/Rect.h"
#include <QImage>
#include <QPoint>

// The canvas as the game drew with QPainter before it had a software one, kept here as the
// oracle its pixels are checked against: every operation but text, on an image of its ratio.
// Pictures are images: one with alpha is an icon, drawn at its own size.
class TQtCanvas {
public:
    explicit TQtCanvas(QImage *image) : m_image(image) {}

    TBrush Brush;
    TPen Pen;
    QPoint PenPos;

    void FillRect(const TRect &r);
    void Rectangle(int l, int t, int r, int b);
    void Frame3D(TRect &r, TColor topLeft, TColor bottomRight, int width);
    void CopyRect(const TRect &dest, const TQtCanvas &source, const TRect &src);
    void Draw(int x, int y, const QImage &picture);
    void StretchDraw(const TRect &r, const QImage &picture);
    void MoveTo(int x, int y) { PenPos = QPoint(x, y); }
    void LineTo(int x, int y);
    void DrawFocusRect(const TRect &r);
    void SetPixel(int x, int y, TColor c);
    QImage *Image() const { return m_image; }

private:
    template <class F> void paint(F &&f);
    QImage *m_image;
};

void BitBlt(TQtCanvas &dest, int x, int y, int w, int h, const TQtCanvas &src, int sx, int sy);

// Reads a picture file with Qt's own reader of the format its name ends with: guessing the
// format would load every image plugin on the machine to probe the data.
QImage ReadResourceImage(const QString &path);
