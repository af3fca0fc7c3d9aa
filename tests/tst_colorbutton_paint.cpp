// Colour button painting, checked pixel by pixel on grab() of real buttons.
#include "controls/ColorButton95.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/qt/QtConvert.h"
#include <QFontMetrics>
#include <QPainter>
#include <QtTest>
#include <algorithm>
#include <climits>
#include <memory>

namespace {

constexpr TColor kFace = 12615680;               // the game's button colour, RGB(0, 128, 192)
constexpr TColor kLight = RGBColor(50, 178, 242); // worked out by hand from the face colour
constexpr TColor kDark = RGBColor(0, 64, 128);
constexpr TColor kParent = RGBColor(90, 20, 40);  // the host window, so an unpainted ring shows
constexpr TColor kIconRed = RGBColor(255, 0, 0);

TColor at(const QImage &img, int x, int y)
{
    return FromQColor(img.pixelColor(x, y));
}

TColor inverted(TColor c)
{
    return c ^ 0xFFFFFF;
}

QString name(TColor c)
{
    return QStringLiteral("(%1, %2, %3)").arg(GetRValue(c)).arg(GetGValue(c)).arg(GetBValue(c));
}

// A 32 x 32 red icon with one transparent pixel at (5, 5).
TPicture testIcon(int w = 32, int h = 32)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(QColor(255, 0, 0));
    img.setPixelColor(5, 5, QColor(0, 0, 0, 0));
    TPicture p;
    p.SetIcon(img);
    return p;
}

TFont arial12White()
{
    TFont f;
    f.Name = QStringLiteral("Arial");
    f.Height = -12;
    f.Color = clWhite;
    return f;
}

// A host window with one colour button, set up like the game's buttons unless changed.
struct Host {
    std::unique_ptr<TApplication> app;
    std::unique_ptr<TForm> form;
    TColor95Button *b = nullptr;

    Host(int w, int h, const QString &caption, bool withIcon = true)
    {
        if (!Application)
            app = std::make_unique<TApplication>();
        form = std::make_unique<TForm>();
        form->SetBorderStyle(bsNone);
        form->SetClientSize(200, 120);
        form->SetColor(kParent);
        b = new TColor95Button(form.get());
        b->SetBounds(10, 10, w, h);
        b->SetCaption(caption);
        b->SetAlignment(alBottomCenter);
        b->SetBevelSize(1);
        b->SetColor(kFace);
        b->SetFont(arial12White());
        if (withIcon)
            b->SetPicture(testIcon());
        b->SetSpacing(5);
        b->SetStyle(TButtonStyle{bsShowFocus, bsShowKey});
        form->FinishCreate();
    }
    void show()
    {
        form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(AsWidget(form.get())));
    }
    QImage grab() const { return AsWidget(b)->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// The pixels of `text` drawn with `font` with its cell's top-left corner at (x, y), and the
// accelerator underline of characters [k - 1, k) on the row below the cell, in an image of
// size `size`: the expected ink of one caption copy.
QImage captionInk(QSize size, const TFont &font, const QString &text, int x, int y, int k)
{
    QImage ink(size, QImage::Format_RGB32);
    ink.fill(Qt::black);
    QPainter p(&ink);
    const QFont qf = font.ToQFont();
    const QFontMetrics fm(qf);
    p.setFont(qf);
    p.setPen(Qt::white);
    p.drawText(QPoint(x, y + fm.ascent()), text);
    if (k > 0) {
        const int u = y + fm.height();
        const int x1 = x + fm.horizontalAdvance(text.left(k - 1));
        const int x2 = x + fm.horizontalAdvance(text.left(k));
        if (x2 > x1)
            p.fillRect(QRect(x1, u, x2 - x1, 1), Qt::white);
    }
    return ink;
}

// Every pixel inside `area` has `color` exactly where `ink` is white.
bool inkMatches(const QImage &img, const QImage &ink, TColor color, QRect area, QString *why)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const bool want = ink.pixelColor(x, y) == QColor(Qt::white);
            const bool got = at(img, x, y) == color;
            if (want != got) {
                *why = QStringLiteral("at (%1, %2): %3 expected %4, found %5")
                           .arg(x).arg(y).arg(want ? "ink" : "no ink", name(color), name(at(img, x, y)));
                return false;
            }
        }
    return true;
}

// Checks the two one-pixel rings of a button with BevelSize 1 against the 3D frame rule: the
// top-left colour on the left column and the top row except its right end, the bottom-right
// colour on the right column and the bottom row.
void checkRing(const QImage &img, int inset, TColor tl, TColor br, const char *which)
{
    const int L = inset, T = inset, R = img.width() - 1 - inset, B = img.height() - 1 - inset;
    auto expect = [&](int x, int y, TColor c, const char *where) {
        QVERIFY2(at(img, x, y) == c, qPrintable(QStringLiteral("%1 ring, %2 (%3, %4): expected %5, found %6")
                                                    .arg(which, where).arg(x).arg(y).arg(name(c), name(at(img, x, y)))));
    };
    for (int y = T + 1; y < B; ++y) {
        expect(L, y, tl, "left edge");
        expect(R, y, br, "right edge");
    }
    for (int x = L + 1; x < R; ++x) {
        expect(x, T, tl, "top edge");
        expect(x, B, br, "bottom edge");
    }
    expect(L, T, tl, "top-left corner");
    expect(R, T, br, "top-right corner");
    expect(L, B, br, "bottom-left corner");
    expect(R, B, br, "bottom-right corner");
}

// The caption's cell position from the alignment table, for the font's measured text size.
QPoint captionCell(TAlignment a, int W, int H, int M, int TW, int TH)
{
    const int col = a % 3, row = a / 3;
    const int X = col == 0 ? M : col == 1 ? (W - 2 * M - TW) / 2 + M : W - M - TW;
    const int Y = row == 0 ? M : row == 1 ? (H - 2 * M - TH) / 2 + M : H - M - TH;
    return QPoint(X, Y);
}

// The leftmost column and the top row of the pixels inside `area` that are not `background`.
QPoint inkCorner(const QImage &img, QRect area, QColor background)
{
    int left = INT_MAX, top = INT_MAX;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.pixelColor(x, y) != background) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    return QPoint(left, top);
}

} // namespace

class TestColorButtonPaint : public QObject {
    Q_OBJECT

private slots:
    void colourOperations_data()
    {
        QTest::addColumn<uint>("color");
        QTest::addColumn<uint>("light");
        QTest::addColumn<uint>("dark");
        QTest::newRow("game button") << uint(kFace) << uint(kLight) << uint(kDark);
        QTest::newRow("clamped both ways") << uint(RGBColor(230, 10, 255)) << uint(RGBColor(255, 60, 255))
                                           << uint(RGBColor(166, 0, 191));
        QTest::newRow("black") << uint(clBlack) << uint(RGBColor(50, 50, 50)) << uint(clBlack);
        QTest::newRow("white") << uint(clWhite) << uint(clWhite) << uint(RGBColor(191, 191, 191));
    }
    void colourOperations()
    {
        QFETCH(uint, color);
        QFETCH(uint, light);
        QFETCH(uint, dark);
        QCOMPARE(uint(TColor95Button::LightenColor(color)), light);
        QCOMPARE(uint(TColor95Button::DarkenColor(color)), dark);
    }

    void systemColourIsResolvedFirst()
    {
        const TColor face = ColorToRGB(clBtnFace);
        QCOMPARE(TColor95Button::LightenColor(clBtnFace) & clSystemColor, 0u);
        QCOMPARE(TColor95Button::LightenColor(clBtnFace), TColor95Button::LightenColor(face));
        QCOMPARE(TColor95Button::DarkenColor(clBtnFace), TColor95Button::DarkenColor(face));
    }

    // The bevel table, on the worked example's btnStart (116 x 65, BevelSize 1).
    void bevels_data()
    {
        QTest::addColumn<int>("bevel");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<uint>("innerTL");
        QTest::addColumn<uint>("innerBR");
        QTest::addColumn<uint>("outerTL");
        QTest::addColumn<uint>("outerBR");
        QTest::newRow("raised, up") << int(bbRaised) << false << true << uint(kLight) << uint(kDark) << uint(kFace) << uint(clBlack);
        QTest::newRow("raised, down") << int(bbRaised) << true << true << uint(kDark) << uint(kLight) << uint(clBlack) << uint(kFace);
        QTest::newRow("raised, disabled") << int(bbRaised) << false << false << uint(kLight) << uint(kDark) << uint(kFace) << uint(clBlack);
        QTest::newRow("lowered, up") << int(bbLowered) << false << true << uint(kDark) << uint(kLight) << uint(clBlack) << uint(kFace);
        QTest::newRow("lowered, down") << int(bbLowered) << true << true << uint(kLight) << uint(kDark) << uint(kFace) << uint(clBlack);
        QTest::newRow("lowered, disabled") << int(bbLowered) << false << false << uint(kDark) << uint(kLight) << uint(clBlack) << uint(kFace);
        // No frames: the face fills the inside and the outer ring keeps the parent's colour.
        QTest::newRow("none, up") << int(bbNone) << false << true << uint(kFace) << uint(kFace) << uint(kParent) << uint(kParent);
        QTest::newRow("none, down") << int(bbNone) << true << true << uint(kFace) << uint(kFace) << uint(kParent) << uint(kParent);
        QTest::newRow("none, disabled") << int(bbNone) << false << false << uint(kFace) << uint(kFace) << uint(kParent) << uint(kParent);
    }
    void bevels()
    {
        QFETCH(int, bevel);
        QFETCH(bool, pressed);
        QFETCH(bool, enabled);
        QFETCH(uint, innerTL);
        QFETCH(uint, innerBR);
        QFETCH(uint, outerTL);
        QFETCH(uint, outerBR);
        Host h(116, 65, QStringLiteral("&Start New"));
        h.show();
        h.b->SetBevelStyle(TButtonBevel(bevel));
        h.b->SetEnabled(enabled);
        const QPoint mid(58, 30);
        if (pressed) {
            // The right button presses without clicking.
            QTest::mousePress(AsWidget(h.b), Qt::RightButton, Qt::NoModifier, mid);
            QCOMPARE(h.b->PressState(), prDown);
        }
        const QImage img = h.grab();
        QCOMPARE(h.b->PressState(), enabled ? (pressed ? prDown : prUp) : prDisabled);
        if (pressed)
            QTest::mouseRelease(AsWidget(h.b), Qt::RightButton, Qt::NoModifier, mid);
        checkRing(img, 0, outerTL, outerBR, "outer");
        checkRing(img, 1, innerTL, innerBR, "inner");
        // Just inside the bevel the face begins.
        QCOMPARE(name(at(img, 2, 2)), name(kFace));
        QCOMPARE(name(at(img, 113, 62)), name(kFace));
        if (pressed) {
            const QImage after = h.grab();
            QCOMPARE(h.b->PressState(), prUp);
            QCOMPARE(name(at(after, 0, 0)), name(bevel == bbLowered ? clBlack : bevel == bbNone ? kParent : kFace));
        }
    }

    // A wider bevel: each of its rings follows the same rule.
    void bevelOfThree()
    {
        Host h(60, 40, QString(), false);
        h.b->SetBevelSize(3);
        const QImage img = h.grab();
        checkRing(img, 0, kFace, clBlack, "outer");
        for (int i = 1; i <= 3; ++i)
            checkRing(img, i, kLight, kDark, "inner");
        QCOMPARE(name(at(img, 4, 4)), name(kFace));
    }

    // The worked example: icon corner, caption cell, underline and focus rectangle.
    void workedExample_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QPoint>("icon");
        QTest::addColumn<QRect>("focus"); // left, top, right, bottom exclusive
        QTest::newRow("btnStart") << 116 << 65 << QStringLiteral("&Start New") << QPoint(42, 6) << QRect(QPoint(6, 6), QPoint(110, 59));
        QTest::newRow("BtnPause") << 66 << 56 << QStringLiteral("&Pause") << QPoint(17, 6) << QRect(QPoint(6, 6), QPoint(60, 50));
    }
    void workedExample()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(QString, caption);
        QFETCH(QPoint, icon);
        QFETCH(QRect, focus);
        Host host(w, h, caption);
        const QImage img = host.grab(); // not yet shown, so without the focus

        // Icon: top-left and bottom-right corners, and its transparent pixel shows the face.
        QCOMPARE(name(at(img, icon.x(), icon.y())), name(kIconRed));
        QCOMPARE(name(at(img, icon.x() - 1, icon.y())), name(kFace));
        QCOMPARE(name(at(img, icon.x(), icon.y() - 1)), name(kFace));
        QCOMPARE(name(at(img, icon.x() + 31, icon.y() + 31)), name(kIconRed));
        QCOMPARE(name(at(img, icon.x() + 32, icon.y() + 10)), name(kFace));
        QCOMPARE(name(at(img, icon.x() + 5, icon.y() + 5)), name(kFace));

        // Caption: T measured in the drawing font, X = (W - 12 - TW) div 2 + 6, Y = H - 6 - TH.
        const TFont font = arial12White();
        const QString text = QString(caption).remove(0, 1);
        const QFontMetrics fm(font.ToQFont());
        const int X = (w - 12 - fm.horizontalAdvance(text)) / 2 + 6;
        const int Y = h - 6 - fm.height();
        const QImage ink = captionInk(img.size(), font, text, X, Y, 1);
        QString why;
        QVERIFY2(inkMatches(img, ink, clWhite, QRect(2, 2, w - 4, h - 4), &why), qPrintable(why));
        // The underline: row Y + height of "ABC", from X to X + width of the first letter.
        const int U = Y + fm.height();
        const int end = X + fm.horizontalAdvance(text.left(1));
        QCOMPARE(name(at(img, X, U)), name(clWhite));
        QCOMPARE(name(at(img, end - 1, U)), name(clWhite));
        QCOMPARE(name(at(img, X - 1, U)), name(kFace));
        QCOMPARE(name(at(img, end, U)), name(kFace));

        // Focused, the dotted rectangle inverts what lies beneath it.
        QVERIFY(!host.b->HasFocus());
        host.show();
        AsWidget(host.b)->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(host.b->HasFocus());
        const QImage focused = host.grab();
        const int L = focus.left(), T = focus.top(), R = focus.right(), B = focus.bottom();
        int checked = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool onOutline = x >= L && x < R && y >= T && y < B && (x == L || x == R - 1 || y == T || y == B - 1);
                const TColor before = at(img, x, y);
                const TColor want = onOutline && ((x - L) + (y - T)) % 2 == 0 ? inverted(before) : before;
                // The icon is drawn after the rectangle and covers it.
                const bool underIcon = x >= icon.x() && x < icon.x() + 32 && y >= icon.y() && y < icon.y() + 32;
                if (underIcon)
                    continue;
                QVERIFY2(at(focused, x, y) == want, qPrintable(QStringLiteral("focus at (%1, %2): expected %3, found %4")
                                                                    .arg(x).arg(y).arg(name(want), name(at(focused, x, y)))));
                checked += onOutline;
            }
        QVERIFY(checked > 100);
        QCOMPARE(name(at(focused, L, T)), name(inverted(kFace)));
        QCOMPARE(name(at(focused, R - 1, B - 1)), name((R - 1 - L + B - 1 - T) % 2 ? kFace : inverted(kFace)));
    }

    // Disabled: bevel at rest, no focus, the caption twice: Light one pixel right and down, Dark
    // at the normal place over it, each with its underline.
    void disabledCaptionIsEmbossed()
    {
        Host host(116, 65, QStringLiteral("&Start New"));
        host.show();
        AsWidget(host.b)->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(host.b->HasFocus());
        host.b->SetEnabled(false);
        QVERIFY(!host.b->HasFocus());
        const QImage img = host.grab();
        QCOMPARE(host.b->PressState(), prDisabled);
        const TFont font = arial12White();
        const QString text = QStringLiteral("Start New");
        const QFontMetrics fm(font.ToQFont());
        const int X = (104 - fm.horizontalAdvance(text)) / 2 + 6;
        const int Y = 59 - fm.height();
        const QImage darkInk = captionInk(img.size(), font, text, X, Y, 1);
        QImage lightInk = captionInk(img.size(), font, text, X + 1, Y + 1, 1);
        for (int y = 0; y < lightInk.height(); ++y) // the dark copy lies over the light one
            for (int x = 0; x < lightInk.width(); ++x)
                if (darkInk.pixelColor(x, y) == QColor(Qt::white))
                    lightInk.setPixelColor(x, y, Qt::black);
        const QRect inside(2, 2, 112, 61);
        QString why;
        QVERIFY2(inkMatches(img, darkInk, kDark, inside, &why), qPrintable(why));
        QVERIFY2(inkMatches(img, lightInk, kLight, inside, &why), qPrintable(why));
        QCOMPARE(name(at(img, X + 1, Y + fm.height() + 1)), name(kLight));
        QCOMPARE(name(at(img, 6, 6)), name(kFace)); // no focus rectangle
        // The button's own font keeps its colour.
        QCOMPARE(name(host.b->Font().Color), name(clWhite));
    }

    void bbNoneFocusRectangle()
    {
        Host host(66, 56, QString(), false);
        host.b->SetBevelStyle(bbNone);
        host.show();
        AsWidget(host.b)->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(host.b->HasFocus());
        const QImage img = host.grab();
        // (S, S, W - S, H - S) with Spacing 5.
        QCOMPARE(name(at(img, 5, 5)), name(inverted(kFace)));
        QCOMPARE(name(at(img, 6, 5)), name(kFace));
        QCOMPARE(name(at(img, 7, 5)), name(inverted(kFace)));
        QCOMPARE(name(at(img, 4, 5)), name(kFace));
        QCOMPARE(name(at(img, 5, 4)), name(kFace));
        QCOMPARE(name(at(img, 5, 50)), name(kFace)); // bottom row 50: (0 + 45) is odd
        QCOMPARE(name(at(img, 6, 50)), name(inverted(kFace)));
        QCOMPARE(name(at(img, 60, 6)), name(inverted(kFace))); // right column 60
        QCOMPARE(name(at(img, 61, 6)), name(kFace));
        QCOMPARE(name(at(img, 6, 51)), name(kFace));
        QCOMPARE(name(at(img, 0, 0)), name(kParent)); // no frame: the parent's colour
    }

    void spacingZeroFocusRunsOverBevel()
    {
        Host host(40, 30, QString(), false);
        host.b->SetSpacing(0);
        host.show();
        AsWidget(host.b)->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(host.b->HasFocus());
        const QImage img = host.grab();
        // (B, B, W - B, H - B): the inner bevel's ring, inverted at every other pixel.
        QCOMPARE(name(at(img, 1, 1)), name(inverted(kLight)));
        QCOMPARE(name(at(img, 2, 1)), name(kLight));
        QCOMPARE(name(at(img, 3, 1)), name(inverted(kLight)));
        QCOMPARE(name(at(img, 38, 28)), name(inverted(kDark))); // (37 + 27) even
        QCOMPARE(name(at(img, 0, 0)), name(kFace));
    }

    // Picture placement: the side away from the caption, or centred, or stretched.
    void picturePlacement_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("extraStyle"); // -1: none
        QTest::addColumn<QPoint>("topLeft");
        // W 100, H 80, B 2, S 3 (M 5), icon 20 x 16.
        QTest::newRow("top left") << int(alTopLeft) << -1 << QPoint(40, 59);
        QTest::newRow("top center") << int(alTopCenter) << -1 << QPoint(40, 59);
        QTest::newRow("top right") << int(alTopRight) << -1 << QPoint(40, 59);
        QTest::newRow("middle left") << int(alMiddleLeft) << -1 << QPoint(75, 32);
        QTest::newRow("middle center") << int(alMiddleCenter) << -1 << QPoint(40, 32);
        QTest::newRow("middle right") << int(alMiddleRight) << -1 << QPoint(5, 32);
        QTest::newRow("bottom left") << int(alBottomLeft) << -1 << QPoint(40, 5);
        QTest::newRow("bottom center") << int(alBottomCenter) << -1 << QPoint(40, 5);
        QTest::newRow("bottom right") << int(alBottomRight) << -1 << QPoint(40, 5);
        QTest::newRow("center wins over alignment") << int(alMiddleRight) << int(bsCenter) << QPoint(40, 32);
        QTest::newRow("icon with stretch stays its size at M, M") << int(alBottomCenter) << int(bsStretch) << QPoint(5, 5);
    }
    void picturePlacement()
    {
        QFETCH(int, alignment);
        QFETCH(int, extraStyle);
        QFETCH(QPoint, topLeft);
        Host host(100, 80, QString(), false);
        host.b->SetBevelSize(2);
        host.b->SetSpacing(3);
        host.b->SetAlignment(TAlignment(alignment));
        TButtonStyle style{bsShowFocus, bsShowKey};
        if (extraStyle >= 0)
            style.Bits |= uint8_t(1u << extraStyle);
        host.b->SetStyle(style);
        host.b->SetPicture(testIcon(20, 16));
        const QImage img = host.grab();
        const int x = topLeft.x(), y = topLeft.y();
        QCOMPARE(name(at(img, x, y)), name(kIconRed));
        QCOMPARE(name(at(img, x + 19, y + 15)), name(kIconRed));
        QCOMPARE(name(at(img, x + 5, y + 5)), name(kFace)); // transparent pixel
        QCOMPARE(name(at(img, x - 1, y)), name(kFace));
        QCOMPARE(name(at(img, x, y - 1)), name(kFace));
        QCOMPARE(name(at(img, x + 20, y + 15)), name(kFace));
        QCOMPARE(name(at(img, x + 19, y + 16)), name(kFace));
    }

    // A bitmap is scaled into the stretch rectangle (M, M, W - M, H - M); its four quarters land
    // in the four quarters of that rectangle.
    void bitmapIsStretched()
    {
        Host host(100, 80, QString(), false);
        host.b->SetBevelSize(2);
        host.b->SetSpacing(3);
        host.b->SetStyle(TButtonStyle{bsStretch, bsCenter});
        QImage q(2, 2, QImage::Format_RGB32);
        q.setPixelColor(0, 0, QColor(255, 0, 0));
        q.setPixelColor(1, 0, QColor(0, 255, 0));
        q.setPixelColor(0, 1, QColor(255, 255, 0));
        q.setPixelColor(1, 1, QColor(255, 0, 255));
        TPicture bmp;
        bmp.SetBitmap(q);
        host.b->SetPicture(bmp);
        const QImage img = host.grab();
        QCOMPARE(name(at(img, 5, 5)), name(RGBColor(255, 0, 0)));
        QCOMPARE(name(at(img, 49, 39)), name(RGBColor(255, 0, 0)));
        QCOMPARE(name(at(img, 94, 5)), name(RGBColor(0, 255, 0)));
        QCOMPARE(name(at(img, 5, 74)), name(RGBColor(255, 255, 0)));
        QCOMPARE(name(at(img, 94, 74)), name(RGBColor(255, 0, 255)));
        QCOMPARE(name(at(img, 95, 74)), name(kFace));
        QCOMPARE(name(at(img, 94, 75)), name(kFace));
        QCOMPARE(name(at(img, 4, 5)), name(kFace));
        // Without stretch the same bitmap is a plain copy at its own size, centred.
        host.b->SetStyle(TButtonStyle{bsCenter});
        const QImage plain = host.grab();
        QCOMPARE(name(at(plain, 49, 39)), name(RGBColor(255, 0, 0)));
        QCOMPARE(name(at(plain, 50, 40)), name(RGBColor(255, 0, 255)));
        QCOMPARE(name(at(plain, 51, 40)), name(kFace));
    }

    void autoSize()
    {
        Host host(116, 65, QStringLiteral("&Start New"));
        host.b->SetStyle(TButtonStyle{bsAutoSize, bsCenter});
        host.grab();
        QCOMPARE(host.b->Width(), 34);
        QCOMPARE(host.b->Height(), 34);
        const QImage img = host.grab();
        QCOMPARE(img.size(), QSize(34, 34));
        QCOMPARE(name(at(img, 33, 33)), name(clBlack));
        QCOMPARE(name(at(img, 1, 1)), name(kIconRed)); // centred: ((34 - 32) div 2, (34 - 32) div 2)
        QCOMPARE(name(at(img, 32, 32)), name(kIconRed));

        Host empty(116, 65, QStringLiteral("&Start New"), false);
        empty.b->SetStyle(TButtonStyle{bsAutoSize});
        empty.grab();
        QCOMPARE(empty.b->Width(), 116);
        QCOMPARE(empty.b->Height(), 65);
    }

    // The caption's place for every alignment, measured in the drawing font.
    void captionPlacement_data()
    {
        QTest::addColumn<int>("alignment");
        for (int a = alTopLeft; a <= alBottomRight; ++a)
            QTest::newRow(qPrintable(QStringLiteral("alignment %1").arg(a))) << a;
    }
    void captionPlacement()
    {
        QFETCH(int, alignment);
        Host host(100, 80, QStringLiteral("W&ig"), false);
        host.b->SetBevelSize(2);
        host.b->SetSpacing(3);
        host.b->SetAlignment(TAlignment(alignment));
        const QImage img = host.grab();
        const TFont font = arial12White();
        const QFontMetrics fm(font.ToQFont());
        const QPoint cell = captionCell(TAlignment(alignment), 100, 80, 5, fm.horizontalAdvance("Wig"), fm.height());
        const QImage ink = captionInk(img.size(), font, QStringLiteral("Wig"), cell.x(), cell.y(), 2);
        QString why;
        QVERIFY2(inkMatches(img, ink, clWhite, QRect(3, 3, 94, 74), &why), qPrintable(why));
    }

    // The caption's cell worked out by hand (M 6) for the 12 px Arial text widths, and found in
    // the grab from the caption's leftmost and top ink, less where that ink lies when the same
    // text is drawn alone with its cell at (0, 0).
    void captionPositionByHand_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("tw"); // the width the positions were worked out for; TH is 14
        QTest::addColumn<QPoint>("cell");
        // X = (116 - 12 - 53) div 2 + 6, Y = 65 - 6 - 14.
        QTest::newRow("btnStart") << 116 << 65 << int(alBottomCenter) << QStringLiteral("&Start New") << 53 << QPoint(31, 45);
        // X = (66 - 12 - 36) div 2 + 6, Y = 56 - 6 - 14.
        QTest::newRow("BtnPause") << 66 << 56 << int(alBottomCenter) << QStringLiteral("&Pause") << 36 << QPoint(15, 36);
        // Wider than W - 2M: X = (60 - 12 - 53) div 2 + 6 = -2 + 6, Y = (40 - 12 - 14) div 2 + 6.
        QTest::newRow("wider than the inside") << 60 << 40 << int(alMiddleCenter) << QStringLiteral("&Start New") << 53 << QPoint(4, 13);
        // X = (101 - 12 - 36) div 2 + 6, Y = M.
        QTest::newRow("top centre, odd room") << 101 << 30 << int(alTopCenter) << QStringLiteral("&Pause") << 36 << QPoint(32, 6);
        // X = 116 - 6 - 53, Y = (65 - 12 - 14) div 2 + 6.
        QTest::newRow("middle right") << 116 << 65 << int(alMiddleRight) << QStringLiteral("&Start New") << 53 << QPoint(57, 25);
        QTest::newRow("middle left") << 116 << 65 << int(alMiddleLeft) << QStringLiteral("&Start New") << 53 << QPoint(6, 25);
    }
    void captionPositionByHand()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, alignment);
        QFETCH(QString, caption);
        QFETCH(int, tw);
        QFETCH(QPoint, cell);
        const TFont font = arial12White();
        const QString text = QString(caption).remove(0, 1);
        const QFontMetrics fm(font.ToQFont());
        QVERIFY2(fm.horizontalAdvance(text) == tw && fm.height() == 14, "the font is not the one the cells were worked out for");

        // The text alone, its cell at (0, 0).
        QImage alone(200, 40, QImage::Format_RGB32);
        alone.fill(Qt::black);
        {
            QPainter p(&alone);
            p.setFont(font.ToQFont());
            p.setPen(Qt::white);
            p.drawText(QPoint(0, fm.ascent()), text);
        }
        const QPoint bearing = inkCorner(alone, alone.rect(), Qt::black);

        Host host(w, h, caption, false);
        host.b->SetAlignment(TAlignment(alignment));
        host.b->SetStyle(TButtonStyle{}); // no underline: only the letters are ink
        const QImage img = host.grab();
        const QPoint ink = inkCorner(img, QRect(2, 2, w - 4, h - 4), ToQColor(kFace));
        QCOMPARE(ink - bearing, cell);
    }

    void captionEdgeCases_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("showKey");
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<int>("underlined"); // 1-based position in the drawn text; 0 none
        QTest::newRow("ampersand last") << QStringLiteral("Ab&") << true << QStringLiteral("Ab") << 0;
        QTest::newRow("double ampersand") << QStringLiteral("A&&b") << true << QStringLiteral("A&b") << 2;
        QTest::newRow("no ampersand") << QStringLiteral("Abc") << true << QStringLiteral("Abc") << 0;
        QTest::newRow("without bsShowKey") << QStringLiteral("&Start") << false << QStringLiteral("Start") << 0;
        QTest::newRow("empty") << QString() << true << QString() << 0;
        // Wider than W - 2M: the difference is halved toward zero and the rest is clipped.
        QTest::newRow("too wide") << QStringLiteral("&Much too long a caption") << true
                                  << QStringLiteral("Much too long a caption") << 1;
    }
    void captionEdgeCases()
    {
        QFETCH(QString, caption);
        QFETCH(bool, showKey);
        QFETCH(QString, drawn);
        QFETCH(int, underlined);
        Host host(60, 40, caption, false);
        host.b->SetAlignment(alMiddleCenter);
        host.b->SetStyle(showKey ? TButtonStyle{bsShowKey} : TButtonStyle{});
        const QImage img = host.grab();
        const TFont font = arial12White();
        const QFontMetrics fm(font.ToQFont());
        const QPoint cell = captionCell(alMiddleCenter, 60, 40, 6, fm.horizontalAdvance(drawn), fm.height());
        const QImage ink = captionInk(img.size(), font, drawn, cell.x(), cell.y(), underlined);
        QString why;
        QVERIFY2(inkMatches(img, ink, clWhite, QRect(2, 2, 56, 36), &why), qPrintable(why));
    }
};

QTEST_MAIN(TestColorButtonPaint)
#include "tst_colorbutton_paint.moc"
#include "platform/QtAccess.h"
