// The real fonts under the Qt port: "Arial" as fontconfig gives it (Liberation Sans), the
// About window's notice against its memo's width, and the colour button's caption cells
// worked out by hand for the 12-pixel widths, found in the pixels the window shows.
#include "app/About.h"
#include "controls/ColorButton95.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/PortClient.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtPort.h"
#include "platform/qt/QtWindow.h"
#include "window/GameFont.h"
#include <QApplication>
#include <QFontInfo>
#include <QtTest>
#include <climits>
#include <memory>

namespace {

constexpr TColor kFace = 12615680;              // the game's button colour, RGB(0, 128, 192)
constexpr TColor kParent = RGBColor(90, 20, 40); // the host window's

TQtPort &qtPort() { return static_cast<TQtPort &>(PlatformPort()); }

// The leftmost column and the top row of the pixels in `area` of `image` (device pixels,
// `k` a pixel) that are not `background`.
QPoint inkCorner(const QImage &image, int k, QRect area, TColor background)
{
    int left = INT_MAX, top = INT_MAX;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (FromQColor(image.pixelColor(x * k, y * k)) != background) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    return {left, top};
}

} // namespace

class TestQtPortText : public QObject {
    Q_OBJECT

    std::unique_ptr<TApplication> app;

private slots:
    void initTestCase()
    {
        app = std::make_unique<TApplication>();
        Application->SetTitle("Zoravel");
    }
    void cleanupTestCase() { app.reset(); }

    // The notice's first line fits the memo's 264 pixels less its margins, so that "want to."
    // is the line after it as written.
    void theNoticesFirstLineFits()
    {
        TAboutBox about;
        const core::TTypeface face = about.Memo1->Font().Typeface();
        const QFontInfo info(ToQFont(face));
        QCOMPARE(info.family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(info.pixelSize(), 11);
        const std::vector<std::string> lines = TAboutBox::Notice();
        QVERIFY(!lines.empty() && !lines[0].empty());
        const int width = qtPort().MeasureText(face, lines[0]).Width;
        QVERIFY2(width > 0 && width <= 260, qPrintable(QStringLiteral("%1 px").arg(width)));
    }

    // The cell X, Y of the caption (M 6) from the alignment table, for the widths of the real
    // 12-pixel "Arial": "Start New" 53, "Pause" 36, lines 14 high.
    void captionCellsByHand_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("tw");
        QTest::addColumn<QPoint>("cell");
        // X = (116 - 12 - 53) div 2 + 6, Y = 65 - 6 - 14.
        QTest::newRow("btnStart") << 116 << 65 << int(alBottomCenter) << "&Start New" << 53 << QPoint(31, 45);
        // X = (66 - 12 - 36) div 2 + 6, Y = 56 - 6 - 14.
        QTest::newRow("BtnPause") << 66 << 56 << int(alBottomCenter) << "&Pause" << 36 << QPoint(15, 36);
        // Wider than W - 2M: X = (60 - 12 - 53) div 2 + 6 = -2 + 6, Y = (40 - 12 - 14) div 2 + 6.
        QTest::newRow("wider than the inside") << 60 << 40 << int(alMiddleCenter) << "&Start New" << 53 << QPoint(4, 13);
        // X = (101 - 12 - 36) div 2 + 6, Y = M.
        QTest::newRow("top centre, odd room") << 101 << 30 << int(alTopCenter) << "&Pause" << 36 << QPoint(32, 6);
        // X = 116 - 6 - 53, Y = (65 - 12 - 14) div 2 + 6.
        QTest::newRow("middle right") << 116 << 65 << int(alMiddleRight) << "&Start New" << 53 << QPoint(57, 25);
        QTest::newRow("middle left") << 116 << 65 << int(alMiddleLeft) << "&Start New" << 53 << QPoint(6, 25);
    }
    void captionCellsByHand()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, alignment);
        QFETCH(QString, caption);
        QFETCH(int, tw);
        QFETCH(QPoint, cell);
        const TFont font = Arial(12, clWhite);
        const core::TTypeface face = font.Typeface();
        const std::string text = caption.mid(1).toStdString();
        const core::TTextMetrics m = qtPort().MeasureText(face, text);
        QCOMPARE(QFontInfo(ToQFont(face)).family(), QStringLiteral("Liberation Sans"));
        QVERIFY2(m.Width == tw && m.Height == 14, "the font is not the one the cells were worked out for");

        // Where the ink of the text lies, drawn alone with its cell at (0, 0).
        const int k = qtPort().Density();
        core::TPixelSurface alone(200, 40, k, false, core::PixelOf(clBlack));
        qtPort().DrawText(alone, 0, 0, face, clWhite, text, Rect(0, 0, 200, 40));
        const QPoint bearing = inkCorner(ImageOf(alone), k, QRect(0, 0, 200, 40), clBlack);
        QVERIFY(bearing.x() < 200);

        // The button on a window, as the window shows it.
        TForm form;
        form.SetBorderStyle(bsNone);
        form.SetClientSize(200, 120);
        form.SetColor(kParent);
        auto *b = new TColor95Button(&form);
        b->SetBounds(10, 10, w, h);
        b->SetCaption(caption.toStdString());
        b->SetAlignment(TAlignment(alignment));
        b->SetBevelSize(1);
        b->SetColor(kFace);
        b->SetFont(font);
        b->SetSpacing(5);
        b->SetStyle(TButtonStyle{}); // no underline: only the letters are ink
        b->SetTabStop(false);        // no focus rectangle either
        form.FinishCreate();
        form.Show();
        QWidget *window = qtPort().WidgetOf(form.WindowId());
        QVERIFY(window && QTest::qWaitForWindowExposed(window));
        Application->ProcessMessages();
        const QImage shown = window->grab().toImage();
        const QPoint ink = inkCorner(shown, k, QRect(10 + 2, 10 + 2, w - 4, h - 4), kFace);
        QCOMPARE(ink - bearing - QPoint(10, 10), cell);
        form.Hide();
    }
};

QTEST_MAIN(TestQtPortText)
#include "tst_qtport_text.moc"
