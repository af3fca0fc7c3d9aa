// The application shell: the splash window and its timing, its close request, and the About
// window with its notice, memory figures and keyboard handling.
#include "app/About.h"
#include "app/Splash.h"
#include "game/rules/Wait.h"
#include "platform/MemoryStatus.h"
#include "platform/NumberFormat.h"
#include "platform/qt/QtConvert.h"
#include "support/FakeTicks.h"
#include "support/GameFixture.h"
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

namespace {

// Records the moment a widget is first shown.
struct ShowWatch : QObject {
    QElapsedTimer clock;
    // Stays -1 until the first Show event, so a later hide and show does not overwrite the time.
    qint64 shownAt = -1;
    // The clock starts here, so shownAt counts from the creation of the watch and not from the
    // start of the test. Create it before the widget shows, or that event is missed.
    explicit ShowWatch(QWidget *w) { w->installEventFilter(this); clock.start(); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Show && shownAt < 0)
            shownAt = clock.elapsed();
        // The event is just observed: false passes it on to the widget, while true would keep it
        // back.
        return false;
    }
};

QPoint centred(QSize size)
{
    // Takes the whole screen, task bars included. The max keeps a window larger than the screen at
    // 0 instead of a negative corner.
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    return QPoint(std::max(0, (g.width() - size.width()) / 2), std::max(0, (g.height() - size.height()) / 2));
}

// Memory figures handed to the About window instead of the machine's.
struct FakeMemory {
    // Create it before the About window, whose captions are filled in while it is constructed. The
    // figures are captured by value, so the function held by Seams() does not depend on the
    // constructor's arguments staying alive.
    explicit FakeMemory(uint64_t total, uint32_t load)
    {
        Seams().MemoryStatus = [total, load](TMemoryStatus &s) {
            s.dwTotalPhys = total;
            s.dwMemoryLoad = load;
        };
    }
    ~FakeMemory() { Seams().MemoryStatus = nullptr; }
};

// Closes the modal window from inside its own loop, after `ms`.
void closeModalLater(TForm *form, int ms, std::function<void()> before = {})
{
    // Queue this before ShowModal() or the click that leads to it: those do not return until the
    // window closes, and the timer fires from the modal loop. The widget as context drops the call
    // if the window is destroyed first. The before function runs while the window is still open,
    // which is the moment to read its state.
    QTimer::singleShot(ms, AsWidget(form), [form, before] {
        if (before)
            before();
        if (AsWidget(form)->isVisible())
            form->SetModalResult(mrOk);
    });
}

// The splash as the program makes it, handed the game window that it shows.
TForm *makeSplash(TForm *game)
{
    return new TFormSplash(game);
}

TFormSplash *splashOf(const TForm1 &form)
{
    // The cast is unchecked, so use it just on a form made with makeSplash; with another maker the
    // pointer could be of a different type.
    return static_cast<TFormSplash *>(form.FormSplash);
}

} // namespace

// Covers start-up, number and memory figures and the About window on real widgets. Splash tests
// that need the game window build TForm1 with makeSplash, which opens the splash during
// construction; the About tests attach a TAboutBox to a GameWindow. Qt runs init() before each
// test and each data row, which gives it an empty settings folder and the US English locale, so a
// test may change the locale without putting it back.
class TestShell : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> config;

    // Looks in the folder that init() hands out through XDG_CONFIG_HOME, so a file there comes
    // from the current test.
    bool settingsWritten() const { return QFile::exists(config->path() + QStringLiteral("/Zoravel.Ini")); }

private slots:
    void init()
    {
        config = std::make_unique<QTemporaryDir>();
        QVERIFY(config->isValid());
        // Has to be set before a form is created, because creating TForm1 already reads the best
        // time from the settings.
        qputenv("XDG_CONFIG_HOME", config->path().toUtf8());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // --- the splash ---


    void splashWaitEndsAtTheFirstCheckFrom350Ticks_data()
    {
        QTest::addColumn<uint>("start");
        QTest::addColumn<QList<uint>>("events"); // after the tick, when an event wakes the wait
        QTest::addColumn<QList<uint>>("woke");   // after the tick, where each of its sleeps ended
        QTest::newRow("nothing happening: one sleep, to 350") << 1000u << QList<uint>{} << QList<uint>{350};
        // 349 ticks are one short of 350, so the wait must go back to sleep for the last tick
        // instead of taking the event as its end.
        QTest::newRow("an event at 349 does not end it") << 1000u << QList<uint>{349} << QList<uint>{349, 350};
        QTest::newRow("events at 250 and 349") << 1000u << QList<uint>{250, 349} << QList<uint>{250, 349, 350};
        // The start lies 128 ticks below 2^32, so the wait ends when the counter reads 350 - 128 =
        // 222. Comparing raw counter values would go wrong here; the difference modulo 2^32 does
        // not.
        QTest::newRow("across the wrap") << 0xFFFFFF80u << QList<uint>{349} << QList<uint>{349, 350};
    }
    void splashWaitEndsAtTheFirstCheckFrom350Ticks()
    {
        // The tick counter is the test's and a sleep lasts what the wait asks for: the game
        // window shows at the first check at which 350 ticks have passed, not a tick later.
        QFETCH(uint, start);
        QFETCH(QList<uint>, events);
        QFETCH(QList<uint>, woke);
        TApplication app;
        TForm1 form(makeSplash);
        TFormSplash *splash = splashOf(form);
        std::vector<uint32_t> at;
        // Turns offsets into counter values. The unsigned sum wraps as the counter does:
        // 0xFFFFFF80 + 349 gives 221.
        for (uint e : events)
            at.push_back(start + e);
        FakeTicks ticks(start, at);
        QList<bool> waiting;
        // Called in the middle of the wait: during each sleep the splash has to show and the game
        // window has to stay hidden.
        ticks.onSleep = [&] { waiting.append(!AsWidget(&form)->isVisible() && AsWidget(splash)->isVisible()); };
        // Calls the timer's handler directly instead of waiting a second for it. The whole wait
        // runs inside this call, so woke is complete when it returns.
        splash->FormShow(splash->Timer1); // the timer's first tick
        QList<uint> wokeAfter;
        for (uint32_t t : ticks.woke)
            wokeAfter.append(TickDiff(t, start));
        QCOMPARE(wokeAfter, woke);
        QCOMPARE(waiting, QList<bool>(woke.size(), true));
        QVERIFY(AsWidget(&form)->isVisible());
        QVERIFY(!AsWidget(splash)->isVisible());
        QVERIFY(!splash->Timer1->Enabled());
        delete splash;
    }

    void splashLayout()
    {
        TApplication app;
        TFormSplash s;
        QCOMPARE(AsWidget(&s)->size(), QSize(243, 167));
        QVERIFY(AsWidget(&s)->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(AsWidget(&s)->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(AsWidget(&s)->windowType(), Qt::SplashScreen); // no task-list entry of its own
        QCOMPARE(s.Color(), clWhite);
        // Back to front.
        const char *order[] = {"Image1", "Shape1", "Label1", "Label2", "Label3", "Timer1"};
        // Checked before the loop, which would otherwise read past the end of a shorter list and
        // overlook an extra component.
        QCOMPARE(s.Components().size(), std::size(order));
        for (size_t i = 0; i < std::size(order); ++i)
            QCOMPARE(s.Components()[i]->Name, std::string(order[i]));
        // One pixel wider than the 243-pixel window, so the banner's last column falls outside it.
        QCOMPARE(s.Image1->BoundsRect(), Bounds(0, 0, 244, 114));
        QCOMPARE(s.Image1->Picture().GraphicKind(), TPicture::BitmapKind);
        QCOMPARE(QSize(s.Image1->Picture().Width(), s.Image1->Picture().Height()), QSize(244, 114));
        QCOMPARE(s.Shape1->BoundsRect(), Bounds(0, 0, 243, 167));
        QCOMPARE(s.Shape1->Pen.Width, 2);
        QCOMPARE(s.Shape1->Pen.Color, clBtnShadow);
        // Shape1 lies in front of the banner. With a clear brush it draws just its frame and the
        // banner shows through.
        QCOMPARE(s.Shape1->Brush.Style, bsClear);
        const TLabel *labels[] = {s.Label1, s.Label2, s.Label3};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(labels[i]->BoundsRect(), Bounds(17, 114 + 14 * i, 210, 14));
            QCOMPARE(labels[i]->Alignment(), taCenter);
            QVERIFY(!labels[i]->Transparent());
            QCOMPARE(labels[i]->Color(), clWhite);
            QCOMPARE(labels[i]->Font().Name, QStringLiteral("Arial"));
            QCOMPARE(labels[i]->Font().Height, -11);
            QCOMPARE(labels[i]->Font().Color, clWindowText);
        }
        QCOMPARE(s.Label1->Caption(), QStringLiteral("by Quennick"));
        QCOMPARE(s.Label2->Caption(), QStringLiteral("Version 1.10"));
        QVERIFY(s.Label3->Caption().startsWith(QLatin1String("E-mail : ")));
        QVERIFY(s.Label3->Caption().contains(QLatin1Char('@')));
        QCOMPARE(s.Timer1->Interval(), 1000);
        QVERIFY(s.Timer1->Enabled());

        s.Show();
        QVERIFY(QTest::qWaitForWindowExposed(AsWidget(&s)));
        QCOMPARE(AsWidget(&s)->pos(), centred(AsWidget(&s)->size()));
        const QImage shot = AsWidget(&s)->grab().toImage();
        const QColor shadow = ToQColor(clBtnShadow);
        // A 2-pixel frame on the 243 x 167 window fills x 0 to 1 and 241 to 242, and y 0 to 1 and
        // 165 to 166. The points are the four corners and three on the frame's inner pixel line.
        for (QPoint p : {QPoint(0, 0), QPoint(1, 1), QPoint(242, 0), QPoint(241, 60), QPoint(0, 166), QPoint(120, 165),
                         QPoint(242, 166)})
            QVERIFY2(shot.pixelColor(p) == shadow, qPrintable(QStringLiteral("border at %1, %2").arg(p.x()).arg(p.y())));
        // The first pixel inside the frame. Image1 starts at (0, 0), so window and banner
        // coordinates agree.
        QCOMPARE(shot.pixelColor(2, 2), QImage(QStringLiteral(":/assets/splash_banner.bmp")).pixelColor(2, 2));
        QCOMPARE(shot.pixelColor(18, 115), QColor(Qt::white)); // an opaque label's box
        QCOMPARE(shot.pixelColor(8, 140), QColor(Qt::white));  // the window beside the labels
    }

    void splashGivesWayToTheGameWindow()
    {
        TApplication app;
        app.SetTitle("Zoravel");
        QElapsedTimer clock;
        clock.start();
        TForm1 form(makeSplash); // its creation opens the splash and reads the best time
        TFormSplash *splash = splashOf(form);
        QVERIFY(splash);
        QVERIFY(AsWidget(splash)->isVisible()); // before any event has been processed
        QVERIFY(!AsWidget(&form)->isVisible());
        QCOMPARE(form.lblBestTime->Caption(), QStringLiteral("999"));
        ShowWatch watch(AsWidget(&form));
        // The watch starts its clock later than this test does. Adding the offset puts its time on
        // the scale that began before the form was created.
        const qint64 offset = clock.elapsed();

        QTRY_VERIFY_WITH_TIMEOUT(AsWidget(&form)->isVisible(), 4000);
        const qint64 shownAt = watch.shownAt + offset;
        // The timer's 1000 ms plus the wait of 350, less 1 ms for rounding. The upper bound rules
        // out a second full interval before the game window shows.
        QVERIFY2(shownAt >= 1349, qPrintable(QString::number(shownAt)));
        QVERIFY2(shownAt < 2000, qPrintable(QString::number(shownAt)));
        QVERIFY(!AsWidget(splash)->isVisible());
        QVERIFY(!splash->Timer1->Enabled());
        QCOMPARE(AsWidget(&form)->pos(), centred(AsWidget(&form)->size()));

        // The sequence never runs again: a hidden game window stays hidden.
        form.Hide();
        // Longer than the 1000 ms interval, so a timer still running would tick and show the
        // window within this time.
        QTest::qWait(1200);
        QVERIFY(!AsWidget(&form)->isVisible());
        QVERIFY(!AsWidget(splash)->isVisible());
        delete splash;
    }

    void slowStartStillWaitsItsFull350ms()
    {
        TApplication app;
        TForm1 form(makeSplash);
        // Blocks without handling events, so the splash timer is overdue and can fire as soon as
        // the loop runs.
        QThread::msleep(1300); // start-up took longer than the splash interval
        ShowWatch watch(AsWidget(&form));
        QTRY_VERIFY_WITH_TIMEOUT(AsWidget(&form)->isVisible(), 3000);
        // The watch was created after the sleep and measures the wait alone, about 350 ms. Had the
        // slow start counted towards the wait, the window would show almost at once; a timer begun
        // anew would need 1350 ms.
        QVERIFY2(watch.shownAt >= 349 && watch.shownAt < 900, qPrintable(QString::number(watch.shownAt)));
        delete splashOf(form);
    }

    void splashIgnoresInput()
    {
        TApplication app;
        TForm1 form(makeSplash);
        TFormSplash *splash = splashOf(form);
        QVERIFY(QTest::qWaitForWindowExposed(AsWidget(splash)));
        QTest::keyClick(AsWidget(splash), Qt::Key_S);
        QTest::keyClick(AsWidget(splash), Qt::Key_Return);
        QTest::keyClick(AsWidget(splash), Qt::Key_Escape);
        QTest::mouseClick(AsWidget(splash), Qt::LeftButton, {}, QPoint(120, 60));
        realDoubleClick(AsWidget(splash), QPoint(120, 130));
        QVERIFY(AsWidget(splash)->isVisible());
        QVERIFY(!AsWidget(&form)->isVisible());
        QVERIFY(!app.Terminated());
        // The game's clock is checked too, since a key or click that got through to the game could
        // have started it.
        QVERIFY(!form.Timer1->Enabled());
        delete splash;
    }

    void splashCloseEndsTheRunWithoutSaving_data()
    {
        QTest::addColumn<int>("closeAfterMs");
        // The tick comes at 1000 ms and the game window would show at about 1350. 200 ms falls
        // before the tick; 1150 falls inside the wait, so the close has to be handled while the
        // timer's handler is still running.
        QTest::newRow("before its first tick") << 200;
        QTest::newRow("during the wait after the tick") << 1150;
    }
    void splashCloseEndsTheRunWithoutSaving()
    {
        QFETCH(int, closeAfterMs);
        TApplication app;
        TForm1 *form = nullptr;
        app.CreateForm(form, makeSplash);
        TFormSplash *splash = splashOf(*form);
        QTimer::singleShot(closeAfterMs, AsWidget(splash), [splash] { AsWidget(splash)->close(); });
        QTRY_VERIFY_WITH_TIMEOUT(app.Terminated(), 3000);
        QVERIFY(!AsWidget(splash)->isVisible());
        QTest::qWait(1500); // past the moment the game window would have shown
        QVERIFY(!AsWidget(form)->isVisible());
        QVERIFY(!splash->Timer1->Enabled() || !AsWidget(splash)->isVisible());
        // init() gave this run an empty folder, so the file exists if the settings were saved.
        QVERIFY(!settingsWritten());
        delete splash;
        delete form;
    }

    // --- number formats ---

    void kilobytes_data()
    {
        QTest::addColumn<double>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("64 MB") << 67108864.0 << "65,536 KB";
        QTest::newRow("97,656.25") << 100000000.0 << "97,656 KB";
        QTest::newRow("1,000.5 rounds up") << 1024512.0 << "1,001 KB";
        // The separator depends on the rounded value: 1023488 / 1024 = 999.5 becomes 1000 and
        // needs one, although the figure before rounding has three digits before the point.
        QTest::newRow("999.5 rounds up") << 1023488.0 << "1,000 KB";
        QTest::newRow("999.49") << 1023477.76 << "999 KB";
        QTest::newRow("below a thousand") << 512000.0 << "500 KB";
        QTest::newRow("16 GB") << 17179869184.0 << "16,777,216 KB";
        // 2560 / 1024 is exactly 2.5. Rounding halves to the even number would give 2, so this row
        // tells the two rules apart.
        QTest::newRow("2.5 rounds away from zero") << 2560.0 << "3 KB";
    }
    void kilobytes()
    {
        QFETCH(double, bytes);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(FormatKB(bytes / 1024.0)), text); // the pinned locale: English (United States)
    }

    void kilobytesTakeTheLocaleSeparator()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(QString::fromStdString(FormatKB(65536.0)), QStringLiteral("65.536 KB"));
        QCOMPARE(QString::fromStdString(FormatKB(16777216.0)), QStringLiteral("16.777.216 KB"));
        QCOMPARE(QString::fromStdString(FormatKB(999.0)), QStringLiteral("999 KB"));
    }


    void memInfoIsRead()
    {
        TMemoryStatus s;
        QVERIFY(ParseMemInfo("MemTotal:       16000000 kB\nMemFree:         1000000 kB\n"
                             "MemAvailable:   12000000 kB\nBuffers:          100 kB\n",
                             s));
        QCOMPARE(s.dwTotalPhys, uint64_t(16000000) * 1024);
        // MemAvailable decides when it is there: (16000000 - 12000000) / 16000000 is 25 %.
        // Counting just MemFree as available would give 94.
        QCOMPARE(s.dwMemoryLoad, 25u);
        // Older kernels have no MemAvailable: free, buffers and cache count as available.
        QVERIFY(ParseMemInfo("MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 50 kB\nCached: 45 kB\n", s));
        // Available is 100 + 50 + 45 = 195 of 1000, which leaves 805 in use.
        QCOMPARE(s.dwMemoryLoad, 81u); // 80.5 rounds to nearest
        QVERIFY(!ParseMemInfo("MemFree: 100 kB\n", s));
        QCOMPARE(MemoryLoadPercent(1000, 0), 100u);
        QCOMPARE(MemoryLoadPercent(1000, 1000), 0u);
        // The machine's own figures are plausible.
        Seams().MemoryStatus = nullptr;
        GlobalMemoryStatus(s);
        QVERIFY(s.dwTotalPhys > 0);
        QVERIFY(s.dwMemoryLoad <= 100);
    }

    // --- the About window ---

    void aboutLayout()
    {
        GameWindow w(false);
        TAboutBox about(w->Quennick->Picture(), w.form.get());
        w->AboutBox = &about;
        QCOMPARE(about.Caption(), QStringLiteral("About Zoravel"));
        QCOMPARE(AsWidget(&about)->size(), QSize(291, 238));
        QCOMPARE(AsWidget(&about)->windowType(), Qt::Dialog);
        QVERIFY(!(AsWidget(&about)->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(AsWidget(&about)->windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(about.Color(), clBtnFace);
        struct Row {
            const char *name;
            TRect bounds;
        };
        const Row rows[] = {
            {"Label5", Bounds(144, 11, 140, 48)}, {"ProgramIcon", Bounds(15, 11, 123, 39)},
            {"Label1", Bounds(143, 10, 140, 48)}, {"Bevel1", Bounds(18, 146, 265, 3)},
            {"Label3", Bounds(51, 158, 129, 13)}, {"PhysMem", Bounds(183, 159, 95, 13)},
            {"Label4", Bounds(51, 179, 84, 13)},  {"FreeRes", {}},
            {"Image1", Bounds(16, 159, 32, 32)},  {"OKButton", Bounds(206, 206, 75, 25)},
            {"Memo1", Bounds(18, 67, 264, 70)},
        };
        QCOMPARE(about.Components().size(), std::size(rows));
        for (size_t i = 0; i < std::size(rows); ++i) {
            QCOMPARE(about.Components()[i]->Name, std::string(rows[i].name));
            // An empty rectangle in the table means that the bounds are not compared. FreeRes has
            // one because its width follows its text and font; aboutFigures() checks its right
            // edge instead.
            if (rows[i].bounds.Right > 0)
                QCOMPARE(dynamic_cast<TControl *>(about.Components()[i])->BoundsRect(), rows[i].bounds);
        }
        QCOMPARE(about.Label1->Caption(), QStringLiteral("Quennick Zoravel."));
        QCOMPARE(about.Label5->Caption(), QStringLiteral("Quennick Zoravel."));
        QCOMPARE(about.Label1->Font().Color, clBlack);
        // Label5 carries the same text in grey, one pixel further right and down and behind
        // Label1, which makes it the shadow of the black title.
        QCOMPARE(about.Label5->Font().Color, RGBColor(128, 128, 128));
        QVERIFY(about.Label1->Font().Style & fsBold);
        QCOMPARE(about.Label1->Font().Height, -13);
        QVERIFY(about.Label1->Transparent() && about.Label5->Transparent());
        QVERIFY(!about.PhysMem->Transparent() && !about.FreeRes->Transparent());
        QCOMPARE(about.PhysMem->Alignment(), taRightJustify);
        QCOMPARE(about.Label3->Caption(), QStringLiteral("Physical Memory Available to Windows:"));
        QCOMPARE(about.Label4->Caption(), QStringLiteral("Memory in Use:"));
        QCOMPARE(about.Image1->Picture().GraphicKind(), TPicture::IconKind);
        QCOMPARE(about.Image1->Picture().Width(), 32);
        QCOMPARE(about.Bevel1->Shape, bsTopLine);

        QCOMPARE(about.OKButton->Caption(), QStringLiteral("OK"));
        QVERIFY(about.OKButton->Default());
        // Default and Cancel together make both Enter and Esc press this button, so either key
        // ends the window with mrOk.
        QVERIFY(about.OKButton->Cancel);
        QCOMPARE(about.OKButton->ModalResult, int(mrOk));
        QVERIFY(about.Memo1->ReadOnly());
        QVERIFY(about.Memo1->WordWrap());
        QVERIFY(!about.Memo1->Border());
        QCOMPARE(about.Memo1->Color(), clBtnFace);
        const QStringList lines = about.Memo1->Lines();
        QCOMPARE(lines.size(), 5);
        QVERIFY(!lines[0].isEmpty());
        QCOMPARE(lines[1], QStringLiteral("want to."));
        QCOMPARE(lines[2], QString());
        // The prefix is 9 characters long, so a longer line has a name after it.
        QVERIFY(lines[3].startsWith(QLatin1String("Author : ")) && lines[3].size() > 9);
        QVERIFY(lines[4].startsWith(QLatin1String("Email : ")) && lines[4].contains(QLatin1Char('@')));
        // The first line fits the memo's width, so "want to." follows it on the next line.
        QVERIFY(QFontMetrics(about.Memo1->Font().ToQFont()).horizontalAdvance(lines[0]) < 264 - 4);

        // The banner is a copy of the game window's, independent of it.
        const QImage banner = w->Quennick->Picture().ToImage();
        QCOMPARE(about.ProgramIcon->Picture().ToImage(), banner);
        QCOMPARE(about.ProgramIcon->BoundsRect(), Bounds(15, 11, 123, 39));
        // Changes the game window's picture after banner was taken. The About window must still
        // hold the old pixels, which it would not if the two shared one bitmap.
        w->Quennick->Picture().Bitmap().Canvas().SetPixel(0, 0, clRed);
        QCOMPARE(about.ProgramIcon->Picture().ToImage(), banner);
    }

    void aboutFigures_data()
    {
        QTest::addColumn<qulonglong>("bytes");
        QTest::addColumn<int>("load");
        QTest::addColumn<QString>("physMem");
        QTest::addColumn<QString>("freeRes");
        QTest::newRow("64 MB") << 67108864ull << 37 << "65,536 KB" << "37 %";
        QTest::newRow("100,000,000 bytes") << 100000000ull << 0 << "97,656 KB" << "0 %";
        QTest::newRow("1,000.5 KB") << 1024512ull << 100 << "1,001 KB" << "100 %";
        QTest::newRow("999.5 KB") << 1023488ull << 5 << "1,000 KB" << "5 %";
    }
    void aboutFigures()
    {
        QFETCH(qulonglong, bytes);
        QFETCH(int, load);
        QFETCH(QString, physMem);
        QFETCH(QString, freeRes);
        FakeMemory memory(bytes, uint32_t(load));
        GameWindow w(false);
        TAboutBox about(w->Quennick->Picture(), w.form.get());
        w->AboutBox = &about;
        QCOMPARE(about.PhysMem->Caption(), physMem);
        QCOMPARE(about.FreeRes->Caption(), freeRes);
        // FreeRes fits its text and keeps its right edge level with PhysMem's.
        QCOMPARE(about.FreeRes->Left() + about.FreeRes->Width(), 278);
        QCOMPARE(about.PhysMem->Left() + about.PhysMem->Width(), 278);
        QCOMPARE(about.FreeRes->Width(), QFontMetrics(about.FreeRes->Font().ToQFont()).horizontalAdvance(freeRes));
    }

    void aboutFiguresUseTheLocaleSeparator()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        FakeMemory memory(67108864, 12);
        GameWindow w(false);
        TAboutBox about(w->Quennick->Picture(), w.form.get());
        w->AboutBox = &about;
        QCOMPARE(about.PhysMem->Caption(), QStringLiteral("65.536 KB"));
    }

    void aboutFiguresAreTakenOnce()
    {
        DialogRecorder dialogs;
        std::unique_ptr<FakeMemory> memory = std::make_unique<FakeMemory>(67108864, 37);
        GameWindow w;
        TAboutBox about(w->Quennick->Picture(), w.form.get());
        w->AboutBox = &about;
        memory = std::make_unique<FakeMemory>(2147483648ull, 90);
        for (int i = 0; i < 2; ++i) {
            closeModalLater(&about, 30);
            QTest::mouseClick(AsWidget(w->Quennick), Qt::LeftButton, {}, QPoint(20, 20));
            QCOMPARE(about.PhysMem->Caption(), QStringLiteral("65,536 KB"));
            QCOMPARE(about.FreeRes->Caption(), QStringLiteral("37 %"));
        }
    }

    void aboutOpensModallyAndTheClockGoesOn()
    {
        DialogRecorder dialogs;
        GameWindow w;
        TAboutBox about(w->Quennick->Picture(), w.form.get());
        w->AboutBox = &about;
        QTest::mouseClick(AsWidget(w->btnStart), Qt::LeftButton, {}, QPoint(30, 30));
        w->Timer1->SetInterval(40); // a quicker clock, the same handler
        // Filled inside the modal loop and checked after it: a failed QVERIFY in the lambda would
        // just leave the lambda, not the test.
        bool modal = false, open = false;
        int secondsAtClose = 0;
        closeModalLater(&about, 400, [&] {
            open = AsWidget(&about)->isVisible();
            modal = AsWidget(&about)->isModal();
            secondsAtClose = w->Seconds;
        });
        QTest::mouseClick(AsWidget(w->Quennick), Qt::LeftButton, {}, QPoint(20, 20)); // returns when it closes
        QVERIFY(open);
        QVERIFY(modal);
        QVERIFY(!AsWidget(&about)->isVisible());
        // At 40 ms a tick, 400 ms have room for about 10 counts of the game's clock; 4 are enough
        // to show that it ran on and leave slack for a slow machine.
        QVERIFY2(secondsAtClose >= 4, qPrintable(QString::number(secondsAtClose)));
        // The label shows the seconds padded to three digits, so 7 becomes 007.
        QCOMPARE(w->Label1->Caption(), QStringLiteral("%1").arg(w->Seconds, 3, 10, QLatin1Char('0')));
        QVERIFY(w->Timer1->Enabled()); // not paused
    }

    void aboutKeysAndCloseBox_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter") << "enter" << int(mrOk);
        QTest::newRow("Esc") << "esc" << int(mrOk);
        QTest::newRow("Space") << "space" << int(mrOk);
        QTest::newRow("click") << "click" << int(mrOk);
        // The close box is the one way out here that does not press OKButton, so it gives mrCancel
        // instead of the button's mrOk.
        QTest::newRow("close box") << "close" << int(mrCancel);
    }
    void aboutKeysAndCloseBox()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        GameWindow w(false);
        TAboutBox about(w->Quennick->Picture(), w.form.get());
        w->AboutBox = &about;
        QWidget *focusAtOpen = nullptr;
        // Runs from the loop of ShowModal() below. The focus is read before the input, as the
        // window may be gone afterwards.
        QTimer::singleShot(50, AsWidget(&about), [&] {
            focusAtOpen = QApplication::focusWidget();
            if (how == QLatin1String("enter"))
                QTest::keyClick(focusAtOpen, Qt::Key_Return);
            else if (how == QLatin1String("esc"))
                QTest::keyClick(focusAtOpen, Qt::Key_Escape);
            else if (how == QLatin1String("space"))
                QTest::keyClick(focusAtOpen, Qt::Key_Space);
            else if (how == QLatin1String("click"))
                QTest::mouseClick(AsWidget(about.OKButton), Qt::LeftButton, {}, QPoint(30, 12));
            else
                AsWidget(&about)->close();
        });
        // 99 matches neither expected result, so a window that the input did not close fails the
        // comparison below.
        QTimer::singleShot(2000, AsWidget(&about), [&] { about.SetModalResult(99); }); // never hang
        const int r = about.ShowModal();
        QCOMPARE(focusAtOpen, AsWidget(about.OKButton));
        QCOMPARE(r, result);
        QVERIFY(!AsWidget(&about)->isVisible());
    }

    void aboutTabGoesToTheNoticeAndEscStillCloses()
    {
        GameWindow w(false);
        TAboutBox about(w->Quennick->Picture(), w.form.get());
        w->AboutBox = &about;
        QWidget *afterTab = nullptr;
        QString textAfterTyping;
        QTimer::singleShot(50, AsWidget(&about), [&] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            afterTab = QApplication::focusWidget();
            QTest::keyClicks(afterTab, QStringLiteral("xyz")); // read-only: nothing changes
            // Comes before the text is read, so a line break added by the key would show up as
            // well.
            QTest::keyClick(afterTab, Qt::Key_Return);
            textAfterTyping = about.Memo1->Text();
            // The focus is on the notice now, so Esc has to reach the Cancel button from there.
            QTest::keyClick(afterTab, Qt::Key_Escape);
        });
        QTimer::singleShot(2000, AsWidget(&about), [&] { about.SetModalResult(99); });
        QCOMPARE(about.ShowModal(), int(mrOk));
        QCOMPARE(afterTab, static_cast<QWidget *>(about.Memo1->Editor()));
        QCOMPARE(textAfterTyping, TAboutBox::Notice().join(QLatin1Char('\n')));

        // Reopened, the focus is where it was left: on the notice.
        QWidget *focusAtReopen = nullptr;
        QTimer::singleShot(50, AsWidget(&about), [&] {
            focusAtReopen = AsWidget(&about)->focusWidget(); // the window's focus, whether or not it is active yet
            about.SetModalResult(mrOk);
        });
        about.ShowModal();
        QCOMPARE(focusAtReopen, static_cast<QWidget *>(about.Memo1->Editor()));
    }

    void aboutCentredFirstThenWhereLeft()
    {
        GameWindow w(false);
        TAboutBox about(w->Quennick->Picture(), w.form.get());
        w->AboutBox = &about;
        QPoint first;
        QTimer::singleShot(30, AsWidget(&about), [&] {
            first = AsWidget(&about)->geometry().topLeft(); // the client area; a frame goes around it
            // Moved while the window is open; the next ShowModal() must keep this place and not
            // centre the window again.
            AsWidget(&about)->move(40, 50); // the player drags it by its title bar
            about.SetModalResult(mrOk);
        });
        about.ShowModal();
        QCOMPARE(first, centred(AsWidget(&about)->size()));
        QPoint second;
        QTimer::singleShot(30, AsWidget(&about), [&] {
            // pos() and move() both count the window frame, so the two positions can be compared
            // as they are.
            second = AsWidget(&about)->pos();
            about.SetModalResult(mrOk);
        });
        about.ShowModal();
        QCOMPARE(second, QPoint(40, 50));
    }
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
