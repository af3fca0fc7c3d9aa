// The component layer: timer rhythm, 3D frames, pixel copies, pictures, colours, tick counter.
#include "platform/Application.h"
#include "platform/Bitmap.h"
#include "platform/Form.h"
#include "platform/Dialogs.h"
#include "platform/Image.h"
#include "platform/IniFile.h"
#include "platform/MemoryStatus.h"
#include "platform/NumberFormat.h"
#include "platform/SystemTime.h"
#include "platform/null/NullPort.h"
#include "platform/Picture.h"
#include "platform/TickCount.h"
#include "platform/Timer.h"
#include "platform/core/Canvas.h"
#include "platform/qt/QtConvert.h"
#include "support/GameFixture.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QPalette>
#include <QtTest>
#include <new>
#include <stdexcept>

// Tests the component layer piece by piece: timers, the services behind the port, canvas drawing,
// pictures, palette colours, fonts and the handling of errors thrown by event handlers. Drawing
// tests convert a QImage to a pixel surface, draw on it through a canvas and convert the surface
// back before they look at pixels. Timer tests run against the real clock with some tolerance,
// except where a TNullPort supplies a clock that moves by Advance(). SetPort() replaces the port
// for the code outside the test too, so the test that uses it puts the former one back.
class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void enablingARunningTimerKeepsItsRhythm()
    {
        TTimer t;
        t.SetEnabled(false);
        t.SetInterval(300);
        QElapsedTimer clock;
        qint64 tickAt = -1;
        t.OnTimer = [&](TObject *) {
            if (tickAt < 0)
                tickAt = clock.elapsed();
        };
        clock.start();
        t.SetEnabled(true);
        QTest::qWait(150);
        t.SetEnabled(true); // must not restart the period
        QTRY_VERIFY_WITH_TIMEOUT(tickAt >= 0, 2000);
        QVERIFY2(tickAt < 420, qPrintable(QString::number(tickAt))); // a restart would tick at ~450
        // The 10 ms below the interval allow for a timer that fires a little early.
        QVERIFY(tickAt >= 290);
    }

    void enablingAStoppedTimerBeginsAFullPeriod()
    {
        TTimer t;
        t.SetInterval(300);
        int ticks = 0;
        t.OnTimer = [&](TObject *) { ++ticks; };
        // Half a period passes before the restart. If the stop kept that time, the tick would come
        // about 150 ms after the restart and miss the 290 ms bound below.
        QTest::qWait(150);
        t.SetEnabled(false);
        t.SetEnabled(true);
        QElapsedTimer clock;
        clock.start();
        QTRY_VERIFY_WITH_TIMEOUT(ticks > 0, 2000);
        QVERIFY2(clock.elapsed() >= 290, qPrintable(QString::number(clock.elapsed())));
    }

    // The services are the port's: a port set for a while answers every one of them, and the
    // build's own comes back after it.
    void servicesGoThroughThePort()
    {
        core::TNullPort null;
        null.Now = core::TSystemTime{2001, 2, 6, 3, 4, 5, 6, 7};
        null.Memory = core::TMemoryStatus{3ull << 30, 42};
        null.GroupSeparator = "'";
        null.Settings = "/nowhere/settings";
        null.Answers = {IDNO};
        // Moves the fake clock before the port is installed, so the tick counter stands at 123456
        // when the timer below is created.
        null.Advance(123456);
        core::TPort *before = core::SetPort(&null);
        {
            // The timer lives in a block of its own, so it is destroyed while the port it was
            // created under is still installed.
            TTimer t;
            t.SetInterval(250);
            int ticks = 0;
            t.OnTimer = [&](TObject *) { ++ticks; };
            null.Advance(999);
            // Fake time of 999 ms holds the ticks at 250, 500 and 750; the fourth would need 1000.
            // No event loop runs here, so Advance() itself has to fire them.
            QCOMPARE(ticks, 3);
            QCOMPARE(GetTickCount(), 123456u + 999u);
            const TSystemTime now = GetSystemTime();
            QCOMPARE(now.Year, 2001);
            QCOMPARE(now.Milliseconds, 7);
            TMemoryStatus ms;
            GlobalMemoryStatus(ms);
            QCOMPARE(ms.dwTotalPhys, 3ull << 30);
            QCOMPARE(ms.dwMemoryLoad, 42u);
            QCOMPARE(FormatKB(1234567.0), std::string("1'234'567 KB"));
            QCOMPARE(TIniFile(std::string("Zoravel.Ini")).FileName(), std::string("/nowhere/settings/Zoravel.Ini"));
            // The one reply queued in Answers comes back as the result, and the request is
            // recorded as the first entry of Boxes.
            QCOMPARE(MessageBox(nullptr, std::string("Again?"), std::string("Exit"), MB_YESNO | MB_ICONQUESTION), int(IDNO));
            ShowErrorBox(std::string("Unable to write to Zoravel.Ini."));
            QCOMPARE(null.Boxes.size(), size_t(2));
            QCOMPARE(null.Boxes[0].Caption, std::string("Exit"));
            QVERIFY(null.Boxes[0].Kind == core::TMessageKind::Question);
            QCOMPARE(null.Boxes[1].Text, std::string("Unable to write to Zoravel.Ini."));
            QVERIFY(null.Boxes[1].Kind == core::TMessageKind::Error);
        }
        // SetPort() hands back the port it replaces, which shows that the fake was still the
        // installed one.
        QCOMPARE(core::SetPort(before), &null);
        QVERIFY(GetTickCount() != 123456u + 999u);
    }

    void frame3DFollowsTheRingOrder()
    {
        // 6 x 5 rectangle, width 2: the top-right and bottom-left corners take the bottom-right
        // colour; the rectangle comes back shrunk by 2 on every side.
        QImage img(8, 7, QImage::Format_RGB32);
        img.fill(Qt::black);
        core::TPixelSurface surface = SurfaceOf(img, false);
        TCanvas c(&surface);
        TRect r = Rect(1, 1, 7, 6);
        // The rectangle covers x 1 to 6 and y 1 to 5, its right and bottom edges being exclusive.
        // Two rings leave x 3 to 4 at y 3, which is Rect(3, 3, 5, 4).
        c.Frame3D(r, RGBColor(255, 0, 0), RGBColor(0, 0, 255), 2);
        img = ImageOf(surface);
        QCOMPARE(r, Rect(3, 3, 5, 4));
        // One string for a row of pixels, top to bottom: T is the first colour (red), B the second
        // (blue) and a dot a pixel left black.
        const char *expected[7] = {
            "........",
            ".TTTTTB.",
            ".TTTTBB.",
            ".TT..BB.", // inside the second ring is left alone
            ".TBBBBB.",
            ".BBBBBB.",
            "........",
        };
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 8; ++x) {
                const QRgb p = img.pixel(x, y);
                const char want = expected[y][x];
                const char got = p == qRgb(255, 0, 0) ? 'T' : p == qRgb(0, 0, 255) ? 'B' : '.';
                QVERIFY2(got == want, qPrintable(QStringLiteral("pixel %1,%2: %3 instead of %4").arg(x).arg(y).arg(got).arg(want)));
            }
    }

    void plainCopyReplacesPixels()
    {
        QImage src(4, 4, QImage::Format_RGB32);
        src.fill(qRgb(10, 20, 30));
        src.setPixel(1, 2, qRgb(200, 100, 50));
        QImage dst(6, 6, QImage::Format_RGB32);
        dst.fill(Qt::white);
        core::TPixelSurface srcPixels = SurfaceOf(src, false), dstPixels = SurfaceOf(dst, false);
        TCanvas s(&srcPixels), d(&dstPixels);
        // Copies 3 x 3 pixels from (1, 1) to (2, 1), so a source pixel lands one column to the
        // right in the same row. The target covers x 2 to 4 and y 1 to 3; the checks take its
        // bottom-right corner and neighbours just outside its left, right and bottom edges.
        BitBlt(d, 2, 1, 3, 3, s, 1, 1);
        dst = ImageOf(dstPixels);
        QCOMPARE(dst.pixel(2, 2), qRgb(200, 100, 50)); // (1,2) of the source lands at (2,2)
        QCOMPARE(dst.pixel(4, 3), qRgb(10, 20, 30));
        QCOMPARE(dst.pixel(1, 1), qRgb(255, 255, 255));
        QCOMPARE(dst.pixel(5, 1), qRgb(255, 255, 255));
        QCOMPARE(dst.pixel(2, 4), qRgb(255, 255, 255));
    }

    void lineLeavesOutItsEndPoint()
    {
        QImage img(10, 3, QImage::Format_RGB32);
        img.fill(Qt::white);
        core::TPixelSurface surface = SurfaceOf(img, false);
        TCanvas c(&surface);
        c.Pen.Color = clBlack;
        c.MoveTo(2, 1);
        c.LineTo(6, 1);
        img = ImageOf(surface);
        // Compares both ways: x 2 to 5 must be black and the other pixels of the row must not, so
        // a line that is too long fails as well as one that is too short.
        for (int x = 0; x < 10; ++x)
            QCOMPARE(img.pixel(x, 1) == qRgb(0, 0, 0), x >= 2 && x < 6);
    }

    void picturesAreCopiedOnAssignment()
    {
        QImage icon(4, 4, QImage::Format_ARGB32);
        icon.fill(Qt::transparent);
        TPicture a;
        a.SetIcon(icon);
        TPicture b = a;
        QVERIFY(b.IsIcon());
        QCOMPARE(b.Width(), 4);
        b.Bitmap().SetSize(2, 3); // making b a bitmap leaves a alone
        QVERIFY(a.IsIcon());
        QVERIFY(b.IsBitmap());
        QCOMPARE(b.Height(), 3);
        TPicture empty;
        QVERIFY(!empty.HasGraphic());
        QCOMPARE(empty.Width(), 0);
    }

    void imageCanvasMakesABitmapOfItsOwnSize()
    {
        TForm form;
        TImage *im = new TImage(&form);
        im->SetBounds(0, 0, 12, 9);
        QVERIFY(!im->Picture().HasGraphic());
        // Asking for the canvas is enough to create the bitmap: just the pen colour is set here
        // and nothing is drawn.
        im->Canvas().Pen.Color = clBlack;
        QVERIFY(im->Picture().IsBitmap());
        QCOMPARE(im->Picture().Width(), 12);
        QCOMPARE(im->Picture().Height(), 9);
        // Replaces the bitmap by an icon. Canvas() then has to throw instead of exchanging the
        // icon for a blank bitmap.
        im->Picture().SetIcon(QImage(3, 3, QImage::Format_ARGB32));
        try {
            im->Canvas();
            QFAIL("an icon has no canvas");
        } catch (const Exception &e) {
            QCOMPARE(QString::fromStdString(e.Message), QStringLiteral("Can only modify an image if it contains a bitmap"));
        }
    }

    void systemColoursResolveFromThePalette()
    {
        QPalette pal = QApplication::palette();
        pal.setColor(QPalette::Button, QColor(1, 2, 3));
        QApplication::setPalette(pal);
        QCOMPARE(ColorToRGB(clBtnFace), RGBColor(1, 2, 3));
        QCOMPARE(ColorToRGB(12615680), TColor(12615680)); // a plain colour is unchanged
        // 12615680 is 0xC08000. The low byte is red, so it reads as red 0, green 0x80 = 128 and
        // blue 0xC0 = 192.
        QCOMPARE(ToQColor(12615680), QColor(0, 128, 192));
        // The core's canvas paints the palette's colours too.
        QCOMPARE(core::ColorToRGB(clBtnFace), RGBColor(1, 2, 3));
        core::TPixelSurface surface(2, 2, 1);
        core::TPixelCanvas canvas(&surface);
        canvas.Brush.Color = clBtnFace;
        canvas.FillRect(Rect(0, 0, 2, 2));
        QCOMPARE(canvas.Pixel(1, 1), RGBColor(1, 2, 3));
    }

    void fontsAreValuesOfFamilySizeAndStyle()
    {
        // The size is the height without its sign, so -11 gives 11 and 13 stays 13; a height of 0
        // falls back to 11.
        struct Case { int height; uint8_t style; int size; } cases[] = {
            {-11, 0, 11}, {-16, fsBold, 16}, {13, fsItalic | fsUnderline, 13}, {0, 0, 11}};
        for (const Case &c : cases) {
            TFont f;
            f.Height = c.height;
            f.Style = c.style;
            f.Color = clRed; // the drawing's, not the typeface's
            QCOMPARE(f.Typeface(), (core::TTypeface{"Arial", c.size, c.style}));
            const QFont q = f.ToQFont();
            QCOMPARE(q.pixelSize(), c.size);
            QCOMPARE(q.bold(), bool(c.style & fsBold));
            QCOMPARE(q.italic(), bool(c.style & fsItalic));
            QCOMPARE(q.underline(), bool(c.style & fsUnderline));
        }
    }

    void tickDifferenceWrapsAround()
    {
        // The subtraction is modulo 2^32: from 0xFFFFFFF0 there are 16 ticks to the wrap and 5
        // after it, 21 in total.
        QCOMPARE(TickDiff(5u, 0xFFFFFFF0u), 21u);
        QCOMPARE(TickDiff(1000u, 850u), 150u);
        const uint32_t a = GetTickCount();
        QTest::qWait(20);
        QVERIFY(TickDiff(GetTickCount(), a) >= 19);
    }

    void componentsAreFoundByNameWithoutCase()
    {
        TForm form;
        auto *im = new TImage(&form);
        im->Name = "Image3";
        QCOMPARE(form.FindComponent("image3"), static_cast<TComponent *>(im));
        QCOMPARE(form.FindComponent("IMAGE3"), static_cast<TComponent *>(im));
        QVERIFY(!form.FindComponent("Image0"));
    }

    void everyErrorOfAHandlerGoesToTheErrorBox_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("text");
        // Three ways in and three errors give nine rows. The expected text is the error's own
        // message with a full stop added, so "Out of paper" becomes "Out of paper."
        for (const char *path : {"click", "timer", "close"}) {
            QTest::addRow("%s, the layer's error", path) << path << "layer" << "Unable to write to Zoravel.Ini.";
            QTest::addRow("%s, out of memory", path) << path << "bad_alloc" << "std::bad_alloc.";
            QTest::addRow("%s, a library's error", path) << path << "runtime" << "Out of paper.";
        }
    }
    void everyErrorOfAHandlerGoesToTheErrorBox()
    {
        // Whatever a handler throws: the error box, the handler's remaining steps skipped, and
        // the next event handled as usual.
        QFETCH(QString, path);
        QFETCH(QString, error);
        QFETCH(QString, text);
        TApplication app;
        app.SetTitle("Zoravel");
        DialogRecorder dialogs;
        // runs goes up before the throw and finished after the handler returns. The handler throws
        // in all three cases, so finished must still be 0 at the end.
        int runs = 0, finished = 0;
        const auto handler = [&] {
            ++runs;
            if (error == "bad_alloc")
                throw std::bad_alloc();
            if (error == "runtime")
                throw std::runtime_error("Out of paper");
            throw Exception(QStringLiteral("Unable to write to Zoravel.Ini"));
        };
        TForm form;
        form.SetClientSize(40, 40);
        auto *im = new TImage(&form);
        im->SetBounds(0, 0, 20, 20);
        im->OnClick = [&](TObject *) { handler(); ++finished; };
        form.OnClose = [&](TObject *, TCloseAction &) { handler(); ++finished; };
        TTimer timer;
        timer.SetEnabled(false);
        timer.SetInterval(5);
        // The timer stops itself before the throw. Otherwise it would fire again after another 5
        // ms and runs could pass the number of the round.
        timer.OnTimer = [&](TObject *) { timer.SetEnabled(false); handler(); ++finished; };
        form.Show();
        QVERIFY(QTest::qWaitForWindowExposed(AsWidget(&form)));

        // The second round shows that an error in the first has not blocked the next event.
        for (int round = 1; round <= 2; ++round) {
            if (path == "click") {
                QTest::mouseClick(AsWidget(im), Qt::LeftButton, {}, QPoint(5, 5));
            } else if (path == "timer") {
                timer.SetEnabled(true);
                QTRY_VERIFY_WITH_TIMEOUT(runs == round, 2000);
            } else {
                QVERIFY(!AsWidget(&form)->close()); // the window system's close request: abandoned
                QVERIFY(AsWidget(&form)->isVisible());
            }
            QCOMPARE(runs, round);
            QCOMPARE(dialogs.shown.size(), size_t(round));
            const DialogRequest &box = dialogs.shown.back();
            QCOMPARE(box.kind, DialogRequest::Error);
            QCOMPARE(QString::fromStdString(box.caption), QStringLiteral("Zoravel"));
            QCOMPARE(box.flags, unsigned(MB_OK | MB_ICONSTOP));
            QCOMPARE(QString::fromStdString(box.text), text);
        }
        QCOMPARE(finished, 0);
        QVERIFY(!app.Terminated());
    }
};

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
