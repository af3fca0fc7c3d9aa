// The game window's own surface (tiles, rim, frames, wells), moving it by its handle, and
// leaving it through the exit image or a close request, with and without a running game.
#include "support/GameFixture.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

namespace {

const QColor Light(0, 159, 236);
const QColor Dark(0, 74, 111);

// A 3D frame as the window draws it: `width` rings inward; per ring the left column and top
// row take the top-left colour, the right column and bottom row (and so the top-right and
// bottom-left corners) the bottom-right colour.
void frame3D(QImage &img, QRect outer, QColor tl, QColor br, int width)
{
    int L = outer.left(), T = outer.top(), R = outer.right(), B = outer.bottom(); // inclusive
    for (int n = 0; n < width; ++n, ++L, ++T, --R, --B) {
        for (int y = T; y <= B; ++y)
            img.setPixelColor(L, y, tl);
        for (int x = L; x < R; ++x)
            img.setPixelColor(x, T, tl);
        for (int y = T; y <= B; ++y)
            img.setPixelColor(R, y, br);
        for (int x = L; x <= R; ++x)
            img.setPixelColor(x, B, br);
    }
}

QRect ltrb(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); }

struct Framed {
    QRect outer;
    int width;
    QRect white; // empty when the frame has no well
};

// The frames and wells for the window's layout, left, top, right, bottom with right and bottom
// exclusive, in drawing order.
const Framed Frames[] = {
    {ltrb(178, 44, 440, 303), 2, {}}, // Paintbox1
    {ltrb(9, 58, 29, 78), 1, {}},     // Cross
    {ltrb(9, 110, 29, 130), 1, {}},   // Tick
    {ltrb(307, 4, 341, 38), 1, {}},   // Image8
    {ltrb(135, 42, 175, 82), 2, ltrb(137, 44, 173, 80)},    // Image1
    {ltrb(135, 87, 175, 127), 2, ltrb(137, 89, 173, 125)},  // Image2
    {ltrb(135, 132, 175, 172), 2, ltrb(137, 134, 173, 170)}, // Image3
    {ltrb(135, 176, 175, 216), 2, ltrb(137, 178, 173, 214)}, // Image4
    {ltrb(135, 221, 175, 261), 2, ltrb(137, 223, 173, 259)}, // Image5
    {ltrb(135, 266, 175, 306), 2, ltrb(137, 268, 173, 304)}, // Image6
};

QImage tileImage()
{
    QImage t(QStringLiteral(":/assets/background.bmp"));
    return t.convertToFormat(QImage::Format_RGB32);
}

// What the window's own paint must leave, built from the tile and the table above.
QImage expectedSurface()
{
    const QImage tile = tileImage();
    QImage img(447, 315, QImage::Format_RGB32);
    for (int y = 0; y < 315; ++y)
        for (int x = 0; x < 447; ++x)
            img.setPixel(x, y, tile.pixel(x % 72, y % 72));
    frame3D(img, QRect(0, 0, 447, 315), Light, Dark, 2);
    for (const Framed &f : Frames) {
        frame3D(img, f.outer, Dark, Light, f.width);
        if (!f.white.isEmpty())
            for (int y = f.white.top(); y <= f.white.bottom(); ++y)
                for (int x = f.white.left(); x <= f.white.right(); ++x)
                    img.setPixelColor(x, y, Qt::white);
    }
    return img;
}

// The window's own paint alone, without its controls.
QImage ownSurface(TForm1 *f)
{
    QImage img(AsWidget(f)->size(), QImage::Format_RGB32);
    img.fill(Qt::magenta);
    AsWidget(f)->render(&img, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return img;
}

QString firstDifference(const QImage &got, const QImage &want, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((got.pixel(x, y) & 0xFFFFFF) != (want.pixel(x, y) & 0xFFFFFF))
                return QStringLiteral("(%1, %2): got %3, want %4")
                    .arg(x).arg(y)
                    .arg(got.pixelColor(x, y).name(), want.pixelColor(x, y).name());
    return {};
}

QString settingsText(const QTemporaryDir &dir)
{
    QFile f(dir.path() + QStringLiteral("/Zoravel.Ini"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

} // namespace

class TestWindowPaint : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> config;

private slots:
    void init()
    {
        config = std::make_unique<QTemporaryDir>();
        QVERIFY(config->isValid());
        qputenv("XDG_CONFIG_HOME", config->path().toUtf8());
    }

    void surfaceMatchesTheTable()
    {
        GameWindow w;
        const QImage got = ownSurface(w.form.get());
        QCOMPARE(got.size(), QSize(447, 315));
        const QString diff = firstDifference(got, expectedSurface(), got.rect());
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void tilesLineUpFromTheTopLeftAndAreCut()
    {
        GameWindow w;
        const QImage got = ownSurface(w.form.get());
        const QImage tile = tileImage();
        // Inside the rim and clear of every frame: the tile's own pixel at (x mod 72, y mod 72).
        const QPoint probes[] = {{2, 2}, {71, 40}, {72, 40}, {100, 200}, {431, 30}, {432, 30}, {444, 30}, {444, 2},
                                 {60, 287}, {60, 288}, {300, 312}, {444, 312}, {2, 312}};
        for (QPoint p : probes)
            QVERIFY2((got.pixel(p) & 0xFFFFFF) == (tile.pixel(p.x() % 72, p.y() % 72) & 0xFFFFFF),
                     qPrintable(QStringLiteral("tile at %1, %2").arg(p.x()).arg(p.y())));
        // The last column of tiles starts at 432 and shows its left 15 columns (432..446); the
        // last row starts at 288 and shows its top 27 rows: the rim takes the outermost two.
        QCOMPARE(got.pixelColor(446, 100), Dark);
        QCOMPARE(got.pixelColor(100, 314), Dark);
    }

    void rimIsRaisedAndFramesSunken()
    {
        GameWindow w;
        const QImage got = ownSurface(w.form.get());
        QCOMPARE(got.pixelColor(0, 100), Light);   // left
        QCOMPARE(got.pixelColor(1, 100), Light);
        QCOMPARE(got.pixelColor(200, 0), Light);   // top
        QCOMPARE(got.pixelColor(446, 100), Dark);  // right
        QCOMPARE(got.pixelColor(445, 100), Dark);
        QCOMPARE(got.pixelColor(200, 314), Dark);  // bottom
        QCOMPARE(got.pixelColor(446, 0), Dark);    // the top-right corner takes the bottom-right colour
        QCOMPARE(got.pixelColor(0, 314), Dark);    // and so does the bottom-left corner
        QCOMPARE(got.pixelColor(178, 100), Dark);  // check board: dark on the left
        QCOMPARE(got.pixelColor(439, 100), Light); // light on the right
        QCOMPARE(got.pixelColor(9, 68), Dark);     // the question mark's frame
        QCOMPARE(got.pixelColor(28, 68), Light);
        QCOMPARE(got.pixelColor(150, 42), Dark);   // a well's frame, then its white
        QCOMPARE(got.pixelColor(150, 44), Qt::white);
        QCOMPARE(got.pixelColor(150, 81), Light);
    }

    void frameColoursAreReadAtEveryPaint()
    {
        GameWindow w;
        TFont dark = w->Label6->Font(), light = w->Label2->Font();
        dark.Color = RGBColor(200, 0, 0);
        light.Color = RGBColor(0, 200, 0);
        w->Label6->SetFont(dark);
        w->Label2->SetFont(light);
        const QImage got = ownSurface(w.form.get());
        QCOMPARE(got.pixelColor(0, 100), QColor(0, 200, 0));  // rim light side
        QCOMPARE(got.pixelColor(446, 100), QColor(200, 0, 0)); // rim dark side
        QCOMPARE(got.pixelColor(178, 100), QColor(200, 0, 0)); // sunken frame, top-left side
        QCOMPARE(got.pixelColor(135, 50), QColor(200, 0, 0));
        QCOMPARE(got.pixelColor(174, 50), QColor(0, 200, 0));
    }

    void framesStayAroundHiddenAndDisabledControls_data()
    {
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("paused");
        QTest::newRow("before the first game") << false << false;
        QTest::newRow("game running") << true << false;
        QTest::newRow("game paused") << true << true;
    }
    void framesStayAroundHiddenAndDisabledControls()
    {
        QFETCH(bool, started);
        QFETCH(bool, paused);
        DialogRecorder dialogs;
        GameWindow w;
        if (started)
            QTest::mouseClick(AsWidget(w->btnStart), Qt::LeftButton, {}, QPoint(30, 30));
        if (paused)
            QTest::mouseClick(AsWidget(w->BtnPause), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(w->Paintbox1->Visible(), !paused);
        QCOMPARE(w->Image1->Enabled(), started && !paused);
        const QImage shot = AsWidget(w.form.get())->grab().toImage();
        const QImage want = expectedSurface();
        // Every frame ring and the well margins around the icons show in the window as drawn.
        for (const Framed &f : Frames) {
            const QRect inner = f.outer.adjusted(f.width, f.width, -f.width, -f.width);
            for (int y = f.outer.top(); y <= f.outer.bottom(); ++y)
                for (int x = f.outer.left(); x <= f.outer.right(); ++x) {
                    const bool ring = !inner.contains(x, y);
                    const bool margin = !f.white.isEmpty() && f.white.contains(x, y) &&
                                        !f.white.adjusted(2, 2, -2, -2).contains(x, y);
                    if (ring || margin)
                        QVERIFY2((shot.pixel(x, y) & 0xFFFFFF) == (want.pixel(x, y) & 0xFFFFFF),
                                 qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
                }
        }
        // Inside the check board's frame: the tiles before the first game and while paused,
        // the white board otherwise.
        const QRect board = ltrb(180, 46, 438, 301);
        const QImage tile = tileImage();
        for (QPoint p : {QPoint(181, 47), QPoint(300, 150), QPoint(437, 300)}) {
            const QRgb expect = (!started || paused) ? tile.pixel(p.x() % 72, p.y() % 72) : qRgb(255, 255, 255);
            QVERIFY(board.contains(p));
            QCOMPARE(shot.pixel(p) & 0xFFFFFF, expect & 0xFFFFFF);
        }
    }

    void leavingWithoutARunningGame_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("before the first game") << "idle";
        QTest::newRow("paused") << "paused";
        QTest::newRow("after a game") << "over";
    }
    void leavingWithoutARunningGame()
    {
        QFETCH(QString, state);
        DialogRecorder dialogs;
        GameWindow w;
        if (state != QLatin1String("idle"))
            QTest::mouseClick(AsWidget(w->btnStart), Qt::LeftButton, {}, QPoint(30, 30));
        if (state == QLatin1String("paused"))
            QTest::mouseClick(AsWidget(w->BtnPause), Qt::LeftButton, {}, QPoint(20, 20));
        if (state == QLatin1String("over")) {
            for (int i = 0; i < 4; ++i)
                realDoubleClick(AsWidget(w->AnimalImage(w->Answer[i])));
            QVERIFY(!w->Timer1->Enabled());
        }
        w->BestTime = 123;
        dialogs.shown.clear();
        QTest::mouseClick(AsWidget(w->Image10), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(dialogs.shown.empty()); // no question
        QVERIFY(!AsWidget(w.form.get())->isVisible());
        QVERIFY(Application->Terminated());
        QVERIFY2(settingsText(*config).contains(QLatin1String("Best=123")), qPrintable(settingsText(*config)));
    }

    void leavingARunningGame_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(IDYES);
        QTest::newRow("no") << int(IDNO);
    }
    void leavingARunningGame()
    {
        QFETCH(int, answer);
        DialogRecorder dialogs;
        dialogs.answer = answer;
        GameWindow w;
        QTest::mouseClick(AsWidget(w->btnStart), Qt::LeftButton, {}, QPoint(30, 30));
        QVERIFY(w->Timer1->Enabled());
        w->Seconds = 41;
        w->BestTime = 77;
        bool clockRanDuringQuestion = true;
        dialogs.onShow = [&](const DialogRequest &) { clockRanDuringQuestion = w->Timer1->Enabled(); };
        QTest::mouseClick(AsWidget(w->Image10), Qt::LeftButton, {}, QPoint(10, 10));

        QCOMPARE(dialogs.shown.size(), size_t(1));
        const DialogRequest &q = dialogs.shown.front();
        QCOMPARE(q.kind, DialogRequest::Question);
        QCOMPARE(QString::fromStdString(q.caption), QStringLiteral("Exit"));
        QCOMPARE(QString::fromStdString(q.text), QStringLiteral("Do you really want to leave?, \r\nthe game have not finished yet!"));
        QCOMPARE(q.flags & 0xF, unsigned(MB_YESNO));
        QVERIFY(q.flags & MB_ICONQUESTION);
        QCOMPARE(q.flags & 0xF00, 0u); // Yes is the default button
        QVERIFY(q.owner == w.form.get());
        QVERIFY(!clockRanDuringQuestion);

        if (answer == IDYES) {
            QVERIFY(!AsWidget(w.form.get())->isVisible());
            QVERIFY(Application->Terminated());
            QVERIFY(settingsText(*config).contains(QLatin1String("Best=77")));
        } else {
            QVERIFY(AsWidget(w.form.get())->isVisible());
            QVERIFY(!Application->Terminated());
            QVERIFY(w->Timer1->Enabled());
            QCOMPARE(w->Seconds, 41); // the game goes on from the same second
            QVERIFY(settingsText(*config).isEmpty()); // nothing saved
        }
    }

    void failedSaveKeepsTheWindowOpen()
    {
        // A regular file where the settings directory should be: the save cannot succeed.
        const QString blocker = config->path() + QStringLiteral("/not-a-directory");
        {
            QFile f(blocker);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        qputenv("XDG_CONFIG_HOME", blocker.toUtf8());
        DialogRecorder dialogs;
        dialogs.answer = IDYES;
        GameWindow w;
        QTest::mouseClick(AsWidget(w->btnStart), Qt::LeftButton, {}, QPoint(30, 30));
        QTest::mouseClick(AsWidget(w->Image10), Qt::LeftButton, {}, QPoint(10, 10));

        QCOMPARE(dialogs.shown.size(), size_t(2));
        QCOMPARE(dialogs.shown[0].kind, DialogRequest::Question);
        const DialogRequest &err = dialogs.shown[1];
        QCOMPARE(err.kind, DialogRequest::Error);
        QCOMPARE(QString::fromStdString(err.caption), QStringLiteral("Zoravel"));
        QVERIFY(err.flags & MB_ICONSTOP);
        QVERIFY2(QString::fromStdString(err.text).startsWith(QLatin1String("Unable to write to")) && QString::fromStdString(err.text).endsWith(QLatin1Char('.')),
                 qPrintable(QString::fromStdString(err.text)));
        QVERIFY(AsWidget(w.form.get())->isVisible());
        QVERIFY(!Application->Terminated());
        QVERIFY(!w->Timer1->Enabled()); // the Yes stopped the clock for good

        // So a second click leaves without asking, and fails the same way.
        dialogs.shown.clear();
        QTest::mouseClick(AsWidget(w->Image10), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(dialogs.shown.size(), size_t(1));
        QCOMPARE(dialogs.shown[0].kind, DialogRequest::Error);
        QVERIFY(AsWidget(w.form.get())->isVisible());

        // Once the settings can be written again, leaving works.
        qputenv("XDG_CONFIG_HOME", config->path().toUtf8());
        dialogs.shown.clear();
        QTest::mouseClick(AsWidget(w->Image10), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(dialogs.shown.empty());
        QVERIFY(!AsWidget(w.form.get())->isVisible());
        QVERIFY(Application->Terminated());
    }

    void closeRequestSavesLikeTheExitImage()
    {
        // The window system's close (Alt+F4, the task list) arrives as a close event.
        DialogRecorder dialogs;
        GameWindow w;
        Application->MainForm = w.form.get();
        QTest::mouseClick(AsWidget(w->btnStart), Qt::LeftButton, {}, QPoint(30, 30));
        w->BestTime = 55;
        AsWidget(w.form.get())->close();
        QVERIFY(dialogs.shown.empty());
        QVERIFY(!AsWidget(w.form.get())->isVisible());
        QVERIFY(Application->Terminated());
        QVERIFY(settingsText(*config).contains(QLatin1String("Best=55")));
    }

    void enterThatDismissedAMessageDoesNotStartANewGame()
    {
        // A message box closes on the press of Enter; the release then reaches the focused
        // Start button. Only a press and release that both reach it click it.
        DialogRecorder dialogs;
        GameWindow w;
        AsWidget(w->btnStart)->setFocus();
        QTest::mouseClick(AsWidget(w->btnStart), Qt::LeftButton, {}, QPoint(30, 30));
        for (int i = 0; i < 4; ++i)
            realDoubleClick(AsWidget(w->AnimalImage(w->Answer[i])));
        QCOMPARE(stateName(gameState(w.form.get(), true)), "over");
        QCOMPARE(w->RowNo, 2);
        const QImage board = w->Paintbox1->Picture().ToImage();
        QVERIFY(QApplication::focusWidget() == AsWidget(w->btnStart));
        QTest::keyRelease(AsWidget(w->btnStart), Qt::Key_Return);
        QCOMPARE(stateName(gameState(w.form.get(), true)), "over");
        QCOMPARE(w->RowNo, 2);
        QCOMPARE(w->Paintbox1->Picture().ToImage(), board);
        // Enter pressed and released on the button still starts a game.
        QTest::keyClick(AsWidget(w->btnStart), Qt::Key_Return);
        QCOMPARE(stateName(gameState(w.form.get(), true)), "running");
        QCOMPARE(w->RowNo, 1);
    }

    void onlyTheLeftButtonMovesTheWindow_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }
    void onlyTheLeftButtonMovesTheWindow()
    {
        QFETCH(int, button);
        GameWindow w;
        QWindow *win = AsWidget(w.form.get())->windowHandle();
        const QPoint start = AsWidget(w.form.get())->pos();
        const QPoint press(420, 20); // on Image9
        QTest::mousePress(win, Qt::MouseButton(button), {}, press);
        QTest::mouseMove(win, press + QPoint(-50, 30));
        QTest::mouseRelease(win, Qt::MouseButton(button), {}, press + QPoint(-50, 30));
        QCOMPARE(AsWidget(w.form.get())->pos(), start);
    }

    void leftDragMovesTheWindowUntilRelease()
    {
        // Offscreen, like Xvfb without a window manager, the system refuses to move the window:
        // the game follows the pointer itself while the handler waits for the release.
        GameWindow w;
        QWindow *win = AsWidget(w.form.get())->windowHandle();
        AsWidget(w.form.get())->move(100, 100);
        QTRY_COMPARE(win->position(), QPoint(100, 100));
        const QPoint press(420, 20);
        const QPoint pressGlobal = win->mapToGlobal(press);
        std::vector<QPoint> seen;
        bool moved = false;
        auto to = [&](QPoint global) { return global - win->position(); }; // window coordinates now
        QTimer::singleShot(20, [&] {
            QTest::mouseMove(win, to(pressGlobal + QPoint(20, 40)));
            seen.push_back(AsWidget(w.form.get())->pos());
        });
        QTimer::singleShot(40, [&] {
            QTest::mouseMove(win, to(pressGlobal + QPoint(-60, 10)));
            seen.push_back(AsWidget(w.form.get())->pos());
        });
        QTimer::singleShot(60, [&] {
            QTest::mouseRelease(win, Qt::LeftButton, {}, to(pressGlobal + QPoint(-60, 10)));
            moved = true;
        });
        QTest::mousePress(win, Qt::LeftButton, {}, press); // returns when the move has ended
        QVERIFY(moved);
        QCOMPARE(seen.size(), size_t(2));
        QCOMPARE(seen[0], QPoint(120, 140));
        QCOMPARE(seen[1], QPoint(40, 110));
        QCOMPARE(AsWidget(w.form.get())->pos(), QPoint(40, 110));
        // After the release the pointer no longer drags it.
        QTest::mouseMove(win, QPoint(5, 5));
        QCOMPARE(AsWidget(w.form.get())->pos(), QPoint(40, 110));
    }

    void dragEndsWhenTheReleaseWentElsewhere()
    {
        // The release reached another window, so the next move comes with no button held: it
        // ends the drag, and neither it nor any later move takes the window along.
        GameWindow w;
        QWindow *win = AsWidget(w.form.get())->windowHandle();
        AsWidget(w.form.get())->move(100, 100);
        QTRY_COMPARE(win->position(), QPoint(100, 100));
        const QPoint press(420, 20);
        const QPoint pressGlobal = win->mapToGlobal(press);
        auto to = [&](QPoint global) { return global - win->position(); };
        QObject steps; // its timers go with it
        int step = 0;
        bool pressReturned = false;
        QTimer::singleShot(20, &steps, [&] {
            QTest::mouseMove(win, to(pressGlobal + QPoint(20, 40)));
            step = 1;
        });
        QTimer::singleShot(40, &steps, [&] {
            QTestPrivate::qtestMouseButtons = Qt::NoButton; // the button state the next move reports
            QTest::mouseMove(win, to(pressGlobal + QPoint(-60, 10)));
            step = 2;
        });
        QTimer::singleShot(1000, &steps, [&] { // a drag that went on: end it, so the test fails rather than hangs
            if (pressReturned)
                return;
            QTest::mouseMove(win, to(pressGlobal + QPoint(-80, 30)));
            QTestPrivate::qtestMouseButtons = Qt::LeftButton;
            QTest::mouseRelease(win, Qt::LeftButton, {}, to(pressGlobal + QPoint(-80, 30)));
            step = 3;
        });
        QTest::mousePress(win, Qt::LeftButton, {}, press); // returns when the move has ended
        pressReturned = true;
        QCOMPARE(step, 2);
        QCOMPARE(AsWidget(w.form.get())->pos(), QPoint(120, 140));
        QTest::mouseMove(win, QPoint(5, 5));
        QTest::mouseMove(win, QPoint(200, 150));
        QCOMPARE(AsWidget(w.form.get())->pos(), QPoint(120, 140));
    }
};

QTEST_MAIN(TestWindowPaint)
#include "tst_window_paint.moc"
