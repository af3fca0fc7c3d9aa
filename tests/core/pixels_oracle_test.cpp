// The toolkit-free canvas and decoders against Qt's: the same operations drawn with QPainter
// on an image (the canvas the game had before) and with the software canvas on a surface, at
// 1x, 2x and 3x, must give the same device pixels; every embedded picture decoded by Qt's
// readers and by ours must give the same pixels.
#include "platform/Picture.h"
#include "tests/core/QtCanvasOracle.h"
#include "platform/core/Canvas.h"
#include "platform/core/Decode.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

int failures = 0;

// Counts and reports without stopping, so one run shows the failures of all groups and pictures.
void fail(const std::string &what)
{
    ++failures;
    std::fprintf(stderr, "FAIL: %s\n", what.c_str());
}

QString assetPath(const char *name) { return QStringLiteral(ASSETS_DIR "/") + QLatin1String(name); }

// A file that can't be opened gives an empty vector, the same as an empty file; callers notice it
// when the decoder returns no picture.
std::vector<uint8_t> bytesOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::vector<uint8_t>(b.begin(), b.end());
}

// One picture for both sides.
struct Pic {
    QImage qt;
    core::TPixelSurface own;
};

// Loads one asset through both decoders with the same density, taken from its name, so that both
// sides draw it at the same logical size. If our decoder fails, that is counted and the picture
// goes back with an empty own side.
Pic loadPic(const char *name)
{
    const QString path = assetPath(name);
    const int density = core::DensityOfName(name);
    QImage img = ReadResourceImage(path);
    img.setDevicePixelRatio(density);
    Pic p;
    // Bitmaps become opaque and the rest premultiplied, the form in which our surfaces hold their
    // pixels too.
    p.qt = img.convertToFormat(path.endsWith(QLatin1String(".bmp")) ? QImage::Format_RGB32
                                                                    : QImage::Format_ARGB32_Premultiplied);
    const std::vector<uint8_t> b = bytesOf(path);
    if (auto s = core::DecodePicture(b.data(), b.size(), density))
        p.own = *s;
    else
        fail(std::string("no picture decoded from ") + name);
    return p;
}

// The pen's walk for lines and focus rectangles, the same on both sides.
struct Walk {
    // The fixed seed gives both canvases the same numbers. It must not be zero, since shifts and
    // exclusive ors would then yield zero forever.
    uint32_t s = 12345;
    // Both ends are included: next(0, 3) can give 0, 1, 2 or 3. hi must not be below lo, as hi =
    // lo - 1 would divide by zero.
    int next(int lo, int hi)
    {
        s ^= s << 13; s ^= s >> 17; s ^= s << 5;
        return lo + int(s % uint32_t(hi - lo + 1));
    }
};

constexpr int W = 64, H = 48;

// These overloads let the shared template read the pen, whose coordinates are methods on the Qt
// side and fields on ours.
int penX(const TQtCanvas &c) { return c.PenPos.x(); }
int penY(const TQtCanvas &c) { return c.PenPos.y(); }
int penX(const core::TPixelCanvas &c) { return c.PenPos.X; }
int penY(const core::TPixelCanvas &c) { return c.PenPos.Y; }

// The operations, written once for either canvas: the canvas, its rectangle maker, its clear
// brush style, and the pictures as that side holds them.
template <class C, class MkRect, class Style, class P, class Src>
void run(const std::string &group, C &c, MkRect mk, Style clear, const std::vector<const P *> &pics, Src &source)
{
    if (group == "fill") {
        c.Brush.Color = 0x00336699;
        c.FillRect(mk(3, 4, 20, 30));
        c.Brush.Color = 0x000000FF;
        // This rectangle sticks out at the top left and the next at the bottom right of the 64 x
        // 48 area, so both canvases have to cut.
        c.FillRect(mk(-5, -5, 4, 6));
        c.FillRect(mk(60, 40, 80, 90));
        c.FillRect(mk(10, 10, 10, 20)); // empty
    } else if (group == "rectangle") {
        c.Pen.Color = 0x0000FF00;
        c.Brush.Color = 0x00FF0000;
        c.Rectangle(2, 2, 30, 20);
        c.Pen.Width = 3;
        c.Brush.Style = clear;
        c.Rectangle(20, 10, 50, 40);
        c.Pen.Width = 4;
        c.Rectangle(40, 5, 45, 9); // the pen wider than half the rectangle
        c.Pen.Width = 0;
        c.Rectangle(0, 30, 10, 47);
    } else if (group == "frame3d") {
        // Frame3D shrinks the rectangle it is given, so r must be a variable: after two rings it
        // is 3,3 to 28,23, and the second call draws inside the first.
        auto r = mk(1, 1, 30, 25);
        c.Frame3D(r, 0x00FFFFFF, 0x00808080, 2);
        c.Frame3D(r, 0x00000000, 0x00C0C0C0, 1);
        auto s = mk(35, 5, 38, 7);
        // Five rings are asked of a rectangle 3 wide and 2 high, so the space runs out before the
        // rings do.
        c.Frame3D(s, 0x000000FF, 0x00FF0000, 5);
        auto t = mk(40, 20, 63, 47);
        c.Frame3D(t, 0x0000FF00, 0x00FF00FF, 4);
    } else if (group == "lines") {
        Walk w;
        c.MoveTo(w.next(-5, W + 5), w.next(-5, H + 5));
        for (int i = 0; i < 60; ++i) {
            c.Pen.Color = uint32_t(w.next(0, 0xFFFFFF));
            c.LineTo(w.next(-5, W + 5), w.next(-5, H + 5));
        }
        c.LineTo(penX(c), penY(c)); // a line of no length
    } else if (group == "focus") {
        Walk w;
        c.Brush.Color = 0x00204080;
        // Filling the left half first makes the inverted dots fall on a coloured ground as well as
        // on white.
        c.FillRect(mk(0, 0, W / 2, H));
        for (int i = 0; i < 25; ++i) {
            const int l = w.next(-3, W), t = w.next(-3, H);
            c.DrawFocusRect(mk(l, t, l + w.next(1, 30), t + w.next(1, 20)));
        }
        c.DrawFocusRect(mk(5, 5, 6, 20)); // one pixel wide
        c.DrawFocusRect(mk(8, 5, 30, 6)); // one pixel high
    } else if (group == "pixels") {
        Walk w;
        for (int i = 0; i < 200; ++i)
            c.SetPixel(w.next(-2, W + 2), w.next(-2, H + 2), uint32_t(w.next(0, 0xFFFFFF)));
    } else if (group == "draw") {
        // The first picture starts at -4,-2 and is cut at the top left; the sixth starts at x 61,
        // three pixels before the right edge.
        int x = -4;
        for (const P *p : pics) {
            c.Draw(x, x / 2, *p);
            x += 13;
        }
    } else if (group == "stretch") {
        // the opaque pictures only; icons are drawn at their size
        c.StretchDraw(mk(0, 0, 36, 36), *pics[0]);
        c.StretchDraw(mk(36, 0, 43, 7), *pics[0]);
        // The indices rely on compareCanvases loading the three opaque pictures before the icons.
        c.StretchDraw(mk(40, 10, 64, 25), *pics[1]);
        c.StretchDraw(mk(30, 30, 47, 48), *pics[1]);
        c.StretchDraw(mk(50, 30, 60, 40), *pics[2]);
    } else if (group == "copy") {
        c.CopyRect(mk(0, 0, 20, 10), source, mk(3, 2, 23, 12));
        c.CopyRect(mk(10, 20, 50, 40), source, mk(0, 0, 20, 10)); // doubled
        BitBlt(c, 50, 2, 16, 16, source, 16, 0);
        // Cut on two sides: four columns lie left of the surface, and of the rows 40 to 55 the
        // last eight lie below its height of 48.
        BitBlt(c, -4, 40, 16, 16, source, 32, 0);
    }
}

void compareCanvases()
{
    // Each name must match a branch in run; a misspelt one would draw nothing on either side, and
    // two white images would pass as equal.
    const std::vector<std::string> groups = {"fill", "rectangle", "frame3d", "lines", "focus", "pixels", "draw", "stretch", "copy"};
    const char *opaque[] = {"cross.bmp", "cross@2x.bmp", "logo@3x.bmp"};
    const char *icons[] = {"penguin.png", "penguin@2x.png", "fish@3x.png", "exit_door.png"};
    for (int ratio : {1, 2, 3}) {
        std::vector<Pic> loaded;
        for (const char *n : opaque)
            loaded.push_back(loadPic(n));
        for (const char *n : icons)
            loaded.push_back(loadPic(n));
        std::vector<const QImage *> qtPics;
        std::vector<const core::TPixelSurface *> ownPics;
        // The pointers are taken once loaded is complete, because a later push_back could move its
        // elements and leave them dangling.
        for (const Pic &p : loaded) {
            qtPics.push_back(&p.qt);
            ownPics.push_back(&p.own);
        }
        // the copies' source: the collection strip at this ratio
        const std::string strip = ratio == 1 ? "collection.bmp" : "collection@" + std::to_string(ratio) + "x.bmp";
        Pic src = loadPic(strip.c_str());
        QImage qtSourceImage = src.qt;
        TQtCanvas qtSource(&qtSourceImage);
        core::TPixelCanvas ownSource(&src.own);

        for (const std::string &g : groups) {
            QImage img(W * ratio, H * ratio, QImage::Format_RGB32);
            img.setDevicePixelRatio(ratio);
            // A new QImage holds undefined pixels, while our surface starts out white, so the Qt
            // side has to be filled to match.
            img.fill(Qt::white);
            core::TPixelSurface surface(W, H, ratio);
            {
                // The inner block ends the Qt canvas before the image's pixels are read below.
                TQtCanvas qc(&img);
                run(g, qc, [](int l, int t, int r, int b) { return Rect(l, t, r, b); }, bsClear, qtPics, qtSource);
            }
            core::TPixelCanvas oc(&surface);
            run(g, oc, [](int l, int t, int r, int b) { return core::Rect(l, t, r, b); }, core::bsClear, ownPics, ownSource);
            int wrong = 0;
            std::string first;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    // The mask drops the top byte, so colours alone are compared here; x and y are
                    // device pixels, up to 192 x 144 at 3x.
                    const uint32_t q = img.pixel(x, y) & 0xFFFFFF, o = surface.At(x, y) & 0xFFFFFF;
                    // The increment runs for each differing pixel, but the text is built for the
                    // first one alone.
                    if (q != o && wrong++ == 0)
                        first = " first at device " + std::to_string(x) + "," + std::to_string(y) + ": Qt " +
                                std::to_string(q) + " ours " + std::to_string(o);
                }
            if (wrong)
                fail(g + " at " + std::to_string(ratio) + "x: " + std::to_string(wrong) + " device pixels differ;" + first);
        }
    }
}

void compareDecoders()
{
    const QStringList names = QDir(QStringLiteral(ASSETS_DIR)).entryList({"*.bmp", "*.png"}, QDir::Files, QDir::Name);
    // Without this a wrong directory would give an empty list, and the loop would pass having
    // compared nothing.
    if (names.size() < 40)
        fail("the embedded pictures not found");
    for (const QString &name : names) {
        const QString path = assetPath(name.toUtf8().constData());
        const bool bmp = name.endsWith(QLatin1String(".bmp"));
        const QImage q = ReadResourceImage(path).convertToFormat(bmp ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        const std::vector<uint8_t> b = bytesOf(path);
        const auto own = core::DecodePicture(b.data(), b.size());
        const std::string n = name.toStdString();
        // Has to come before anything reads own, which holds no picture when decoding failed.
        if (!own || q.isNull()) {
            fail(n + ": not decoded");
            continue;
        }
        // The last test fails when alpha and bitmap agree: a BMP must come out without alpha and a
        // PNG with it. Equal sizes are needed before the loop, which uses Qt's dimensions to index
        // our surface.
        if (own->DeviceWidth() != q.width() || own->DeviceHeight() != q.height() || own->HasAlpha() == bmp) {
            fail(n + ": size or kind differs");
            continue;
        }
        int wrong = 0;
        // Whole 32-bit values are compared, alpha included. They are read from the raw scan lines
        // because QImage::pixel would undo the premultiplication.
        for (int y = 0; y < q.height(); ++y)
            for (int x = 0; x < q.width(); ++x)
                wrong += reinterpret_cast<const uint32_t *>(q.constScanLine(y))[x] != own->At(x, y);
        if (wrong)
            fail(n + ": " + std::to_string(wrong) + " pixels differ");
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The application object must exist before Qt does any drawing and lives until main returns.
    QApplication app(argc, argv);
    compareDecoders();
    compareCanvases();
    if (failures)
        std::fprintf(stderr, "%d failures\n", failures);
    // The count itself is not returned, since a system that keeps eight bits of the exit status
    // would turn 256 failures into success.
    return failures ? 1 : 0;
}
