// The picture strip: cell geometry, the shared result picture, empty and non-bitmap pictures.
#include "controls/PicClip.h"
#include "platform/Exception.h"
#include "platform/Form.h"
#include "tests/support/NullGame.h"
#include "tests/support/PlainCheck.h"
#include <climits>

namespace {

// A strip whose pixel (x, y) has the colour (x, y, 7): a cell shows where it was cut from.
core::TPixelSurface coordinates(int w, int h)
{
    // The surface has ratio 1, so one picture pixel is one device pixel and Row(y)[x] can be
    // addressed with the picture's own coordinates.
    core::TPixelSurface s(w, h, 1);
    // Coordinates go into colour channels, so they stay distinct only below 256; the widest strip
    // in these tests is 100.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.Row(y)[x] = core::PixelOf(RGBColor(x, y, 7));
    return s;
}

// The colour of a picture's pixel (x, y): the top-left device pixel of it.
TColor pixelOf(const TPicture &p, int x, int y)
{
    const core::TPixelSurface &s = p.Surface();
    // Width() and Height() count picture pixels while At() takes device pixels, hence the scaling:
    // at ratio 2, picture pixel (3, 1) is read at device pixel (6, 2).
    const int k = s.Ratio();
    return core::ColorOf(s.At(x * k, y * k));
}

// Spells out the channels so that a failed comparison shows the source coordinates: "(64, 0, 7)"
// is a pixel cut from x = 64, y = 0.
std::string colorName(TColor c)
{
    return "(" + std::to_string(GetRValue(c)) + ", " + std::to_string(GetGValue(c)) + ", " + std::to_string(GetBValue(c)) + ")";
}

void cellsAreCutInRowMajorOrder()
{
    struct Case {
        const char *name;
        int width, height, rows, cols, index;
        TRect source;
    };
    // The expected source follows from integer division. 100 / 6 gives cells 16 wide, so cell 5
    // starts at 80 and columns 96 to 99 belong to no cell. In the 2 x 3 grid over 60 x 40, cell 4
    // is row 4 / 3 = 1, column 4 % 3 = 1, so it starts at (20, 20).
    const Case cases[] = {
        {"animal strip cell 2", 96, 16, 1, 6, 2, Bounds(32, 0, 16, 16)},
        {"logo strip cell 1", 96, 32, 1, 3, 1, Bounds(32, 0, 32, 32)},
        {"width not a multiple", 100, 16, 1, 6, 5, Bounds(80, 0, 16, 16)},
        {"second row", 60, 40, 2, 3, 4, Bounds(20, 20, 20, 20)},
    };
    for (const Case &c : cases) {
        checkContext = std::string("cellsAreCutInRowMajorOrder, ") + c.name;
        // Locals are destroyed in reverse order: the clip goes first, then its form, and the scope
        // last, so neither outlives the port it was made under.
        NullPortScope scope;
        TForm form;
        TPicClip clip(&form);
        expectTrue(!clip.Visible(), "never shown");
        clip.Picture().SetBitmap(coordinates(c.width, c.height));
        clip.Rows = c.rows;
        clip.Cols = c.cols;
        TPicture &cell = clip.GetCell(c.index);
        expectTrue(cell.IsBitmap(), "a bitmap");
        expectTrue(cell.Width() == c.source.Width() && cell.Height() == c.source.Height(),
                   "the cell's size " + std::to_string(cell.Width()) + "x" + std::to_string(cell.Height()));
        // With a wrong size the pixel loops below would read outside the cell, so the case stops
        // at the size failure.
        if (cell.Width() != c.source.Width() || cell.Height() != c.source.Height())
            continue;
        int wrong = 0;
        for (int y = 0; y < c.source.Height(); ++y)
            for (int x = 0; x < c.source.Width(); ++x)
                if (pixelOf(cell, x, y) != RGBColor(c.source.Left + x, c.source.Top + y, 7)) {
                    // The first wrong pixel alone is spelled out; the rest are just counted for
                    // the check after the loops.
                    if (wrong++ == 0)
                        fail("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + colorName(pixelOf(cell, x, y)));
                }
        expectEqual(wrong, 0, "pixels from elsewhere");
    }
}

void oneResultPictureReused()
{
    NullPortScope scope;
    TForm form;
    TPicClip clip(&form);
    clip.Picture().SetBitmap(coordinates(96, 16));
    clip.Rows = 1;
    clip.Cols = 6;
    // Both pointers are the addresses of one picture, so after the second lookup `first` shows
    // cell 4 as well. A caller that needs two cells at once has to copy the first.
    TPicture *first = &clip.GetCell(0);
    TPicture *second = &clip.GetCell(4);
    expectTrue(first == second, "the same picture");
    expectEqual(colorName(pixelOf(*second, 0, 0)), colorName(RGBColor(64, 0, 7)), "the second cell");
    // A new grid takes effect at the next lookup.
    clip.Cols = 3;
    // 96 / 3 = 32, where the earlier grid gave 96 / 6 = 16; cell 1 therefore starts at x = 32.
    expectEqual(clip.GetCell(1).Width(), 32, "the new grid's cell width");
    expectEqual(colorName(pixelOf(clip.GetCell(1), 0, 0)), colorName(RGBColor(32, 0, 7)), "the new grid's cell");
}

void lookupOutsideTheGridGivesAnEmptyPicture()
{
    struct Case {
        const char *name;
        int rows, cols, index;
    };
    // Zero rows or columns would divide by zero, and INT_MIN / -1 overflows an int, so the grid
    // has to be checked before the cell's row and column are computed. In a 2 x 3 grid the last
    // valid index is 5, which makes 6 the first one outside.
    const Case cases[] = {
        {"0 rows", 0, 6, 0},
        {"0 columns", 1, 0, 0},
        {"0 rows and columns", 0, 0, 0},
        {"negative columns", 1, -1, INT_MIN},
        {"index -1", 2, 3, -1},
        {"index = Rows x Cols", 2, 3, 6},
        {"index far out", 2, 3, INT_MAX},
    };
    const core::TPixelSurface strip = coordinates(60, 40);
    for (const Case &c : cases) {
        checkContext = std::string("lookupOutsideTheGridGivesAnEmptyPicture, ") + c.name;
        NullPortScope scope;
        TForm form;
        TPicClip clip(&form);
        clip.SetBounds(0, 0, 60, 40);
        clip.Picture().SetBitmap(strip);
        // A valid grid comes first so that the shared picture really holds pixels; otherwise a
        // lookup that forgot to clear it would pass unnoticed.
        clip.Rows = 2;
        clip.Cols = 3;
        TPicture *before = &clip.GetCell(4); // the result picture holds a cell's pixels now
        clip.Rows = c.rows;
        clip.Cols = c.cols;
        TPicture &cell = clip.GetCell(c.index);
        expectTrue(&cell == before, "the same result picture");
        expectTrue(!cell.HasGraphic(), "no pixels of an earlier lookup");
        expectTrue(cell.Width() == 0 && cell.Height() == 0, "0 x 0");
        expectTrue(cell.Surface().Empty(), "no pixels");
        const core::TPixelSurface &kept = clip.Picture().Surface();
        expectTrue(clip.Picture().IsBitmap() && kept.Width() == 60 && kept.Height() == 40 && kept.Ratio() == 1 &&
                       kept.Pixels() == strip.Pixels(),
                   "the strip itself is untouched");
        // And the strip goes on serving cells once the grid is right again.
        clip.Rows = 2;
        clip.Cols = 3;
        // Cell 5 is row 1, column 2 of cells 20 x 20, so its first pixel comes from (40, 20).
        expectEqual(colorName(pixelOf(clip.GetCell(5), 0, 0)), colorName(RGBColor(40, 20, 7)), "cell 5 again");
    }
}

void emptyPictureBecomesABlankBitmap()
{
    NullPortScope scope;
    TForm form;
    TPicClip clip(&form);
    // The picture is left unset, so these bounds are the only source for the size of the blank
    // bitmap checked below.
    clip.SetBounds(0, 0, 40, 20);
    clip.Rows = 1;
    clip.Cols = 2;
    TPicture &cell = clip.GetCell(1);
    // The first lookup cuts from an empty picture: a 0 x 0 bitmap comes back...
    expectTrue(cell.IsBitmap(), "a bitmap");
    expectEqual(cell.Width(), 0, "of no width");
    // ...and the strip itself now holds a blank bitmap of its own size.
    expectTrue(clip.Picture().IsBitmap(), "the strip a bitmap");
    expectTrue(clip.Picture().Width() == 40 && clip.Picture().Height() == 20, "of the control's size");
    // The second lookup finds the 40 x 20 bitmap left by the first, and 40 / 2 columns gives 20.
    expectEqual(clip.GetCell(1).Width(), 20, "cells cut from it");
}

void iconIsRefused()
{
    NullPortScope scope;
    TForm form;
    TPicClip clip(&form);
    clip.Picture().SetIcon(core::TPixelSurface(64, 32, 1, true, 0));
    clip.Rows = 1;
    clip.Cols = 2;
    try {
        // The lookup itself has to throw; reaching the next line means the icon was accepted.
        clip.GetCell(0);
        fail("a strip holding an icon cannot be cut");
    } catch (const Exception &e) {
        // TImage's Canvas() refuses an icon with the same words, so the two texts have to change
        // together.
        expectEqual(e.Message, std::string("Can only modify an image if it contains a bitmap"), "the error");
    }
}

} // namespace

int main()
{
    // Tests run one after another in this order, and checksResult() gives the process its exit
    // status.
    runTest("cellsAreCutInRowMajorOrder", cellsAreCutInRowMajorOrder);
    runTest("oneResultPictureReused", oneResultPictureReused);
    runTest("lookupOutsideTheGridGivesAnEmptyPicture", lookupOutsideTheGridGivesAnEmptyPicture);
    runTest("emptyPictureBecomesABlankBitmap", emptyPictureBecomesABlankBitmap);
    runTest("iconIsRefused", iconIsRefused);
    return checksResult();
}
