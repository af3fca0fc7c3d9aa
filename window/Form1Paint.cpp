// The game window's own painting beneath its controls: the tiled background, the rim and the
// frames around the board, the legend marks, the logo and the animals.
#include "window/Form1.h"

void TForm1::FormPaint(TObject *)
{
    TCanvas &canvas = *Canvas();
    const TColor dark = Label6->Font().Color;
    const TColor light = Label2->Font().Color;
    const int winW = ClientWidth(), winH = ClientHeight(); // no frame: the window is its client area

    // Tiles row by row from the top-left corner; the last column and row are cut at the edge.
    const TPicture &tile = Image11->Picture();
    const int tileW = Image11->Width(), tileH = Image11->Height();
    if (tileW > 0 && tileH > 0) {
        // Only the tiles that meet the part being painted are drawn: a tick repaints two small places.
        const TRect clip = canvas.Clip();
        int x = 0, y = 0;
        while (y < winH && x < winW) {
            if (x < clip.Right && y < clip.Bottom && x + tile.Width() > clip.Left && y + tile.Height() > clip.Top)
                canvas.Draw(x, y, tile);
            x += tileW;
            if (x >= winW) {
                x = 0;
                y += tileH;
            }
        }
    }

    TRect rim = Rect(0, 0, winW, winH);
    canvas.Frame3D(rim, light, dark, 2);

    FrameControl(Paintbox1, 2);
    FrameControl(Cross, 1);
    FrameControl(Tick, 1);
    FrameControl(Image8, 1);
    for (int n = 1; n <= 6; ++n)
        FrameAndFillWhite(AnimalImage(n), 2, 2);
}

void TForm1::FrameControl(TControl *control, int w)
{
    TRect r = Bounds(control->Left() - w, control->Top() - w, control->Width() + 2 * w, control->Height() + 2 * w);
    Canvas()->Frame3D(r, Label6->Font().Color, Label2->Font().Color, w);
}

void TForm1::FrameAndFillWhite(TControl *control, int w, int m)
{
    const int d = w + m;
    TRect r = Bounds(control->Left() - d, control->Top() - d, control->Width() + 2 * d, control->Height() + 2 * d);
    TCanvas &canvas = *Canvas();
    canvas.Frame3D(r, Label6->Font().Color, Label2->Font().Color, w);
    canvas.Brush.Color = clWhite;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(r);
}
