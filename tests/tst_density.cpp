// The game on a screen of two or three device pixels a pixel (QT_SCALE_FACTOR; 2 unless the
// environment sets it): the window keeps its 1x layout, each of its 1x pixels covering a
// block of device pixels; its rim, frames and wells are the 1x ones in those blocks, and every
// picture shows the art drawn for that density, not the 1x art enlarged.
#include "app/About.h"
#include "app/Splash.h"
#include "platform/Density.h"
#include "platform/qt/QtConvert.h"
#include "support/GameFixture.h"
#include <QApplication>
#include <QtTest>
#include <cstdlib>

namespace {

int ratio() { return qRound(qApp->devicePixelRatio()); }

// A picture file as the generator wrote it, read with Qt's own loader: "tick.bmp" at 2 is
// the embedded copy of assets/tick@2x.bmp.
QImage artFile(const char *name, int density)
{
    QString file = QString::fromLatin1(name);
    if (density > 1)
        file.insert(file.lastIndexOf(QLatin1Char('.')), QStringLiteral("@%1x").arg(density));
    QImage img(QStringLiteral(":/assets/") + file);
    img.setDevicePixelRatio(1);
    return img.convertToFormat(QImage::Format_ARGB32);
}

// Each pixel repeated k x k times.
QImage enlarged(const QImage &img, int k)
{
    QImage out(img.width() * k, img.height() * k, QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, img.pixel(x / k, y / k));
    return out;
}

QImage filled(QSize size, QColor c)
{
    QImage img(size, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

// The background tile as the window lays it from its top-left corner, for the device
// rectangle `area`.
QImage tiled(const QRect &area, int density)
{
    const QImage tile = artFile("background.bmp", density);
    QImage out(area.size(), QImage::Format_ARGB32);
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            out.setPixel(x, y, tile.pixel((area.x() + x) % tile.width(), (area.y() + y) % tile.height()));
    return out;
}

// The device pixels of a window picture, without its ratio.
QImage devicePixels(const QPixmap &shot)
{
    QImage img = shot.toImage().convertToFormat(QImage::Format_ARGB32);
    img.setDevicePixelRatio(1);
    return img;
}

int channelGap(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Whether `shown` is `picture` laid over `beneath`: fully opaque and fully clear pixels
// exactly, the partly clear edges of icons within the rounding of premultiplied blending.
// Says where it is not.
QString differenceFromPicture(const QImage &shown, const QImage &picture, const QImage &beneath)
{
    if (shown.size() != picture.size())
        return QStringLiteral("size %1x%2, the picture is %3x%4")
            .arg(shown.width()).arg(shown.height()).arg(picture.width()).arg(picture.height());
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb p = picture.pixel(x, y), b = beneath.pixel(x, y), s = shown.pixel(x, y);
            const int a = qAlpha(p);
            auto mix = [a](int c, int d) { return (c * a + d * (255 - a) + 127) / 255; };
            const QRgb want = qRgb(mix(qRed(p), qRed(b)), mix(qGreen(p), qGreen(b)), mix(qBlue(p), qBlue(b)));
            const int allowed = (a == 0 || a == 255) ? 0 : 2;
            if (channelGap(s, want) > allowed)
                return QStringLiteral("device pixel (%1, %2): shown %3, the art gives %4")
                    .arg(x).arg(y).arg(QColor(s).name(), QColor(want).name());
        }
    return {};
}

// How many pixels of `shown` are not what the 1x art enlarged over `beneath` would give.
int pixelsOtherThanEnlarged(const QImage &shown, const QImage &oneX, const QImage &beneath, int k)
{
    const QImage big = enlarged(oneX, k);
    int n = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb p = big.pixel(x, y), b = beneath.pixel(x, y);
            const int a = qAlpha(p);
            auto mix = [a](int c, int d) { return (c * a + d * (255 - a) + 127) / 255; };
            if (channelGap(shown.pixel(x, y), qRgb(mix(qRed(p), qRed(b)), mix(qGreen(p), qGreen(b)),
                                                   mix(qBlue(p), qBlue(b)))) > 2)
                ++n;
        }
    return n;
}

// The window's own surface, without its controls, painted 1x: its frames are those of a 1x
// screen, its tile the dense one reduced.
QImage oneXSurface(QWidget *window)
{
    QImage one(447, 315, QImage::Format_ARGB32);
    one.fill(Qt::magenta);
    window->render(&one, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return one;
}

// The rim, the frames and the wells are drawn in these three colours, which the blue tile
// never holds; in this process the 1x surface shows the dense tile reduced.
bool isFramePixel(QRgb c)
{
    return c == qRgb(0, 159, 236) || c == qRgb(0, 74, 111) || c == qRgb(255, 255, 255);
}

QRect deviceRect(const QRect &r, int k) { return QRect(r.topLeft() * k, r.size() * k); }

enum Beneath { Opaque, White, Tile, Face };

QImage beneathOf(Beneath kind, const QRect &area, int k)
{
    switch (kind) {
    case White: return filled(area.size(), Qt::white);
    case Tile: return tiled(area, k);
    case Face: return filled(area.size(), QColor(0, 128, 192)); // the buttons' colour
    default: return filled(area.size(), Qt::magenta); // never seen through a bitmap
    }
}

// What `shot` shows at the 1x rectangle `at` is `art`, of density k, over what lies beneath
// it, and a good part of it is other than the 1x picture `oneX` enlarged.
void expectArt(const QImage &shot, const QRect &at, const QImage &art, const QImage &oneX, Beneath kind, int k)
{
    const QRect area = deviceRect(at, k);
    const QImage shown = shot.copy(area);
    const QImage beneath = beneathOf(kind, area, k);
    const QString diff = differenceFromPicture(shown, art, beneath);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    // Its own detail: a good part of it is not the 1x art's pixels repeated.
    const int own = pixelsOtherThanEnlarged(shown, oneX, beneath, k);
    QVERIFY2(own * 10 >= area.width() * area.height(),
             qPrintable(QStringLiteral("only %1 of %2 device pixels differ from the 1x art enlarged")
                            .arg(own).arg(area.width() * area.height())));
}

void expectFile(const QImage &shot, const QRect &at, const char *file, Beneath kind)
{
    const int k = ratio();
    expectArt(shot, at, artFile(file, k), artFile(file, 1), kind, k);
}

} // namespace

class TestDensity : public QObject {
    Q_OBJECT

private slots:
    void theScreenIsDense()
    {
        QVERIFY2(ratio() == 2 || ratio() == 3, "run with QT_SCALE_FACTOR 2 or 3");
        QCOMPARE(qApp->devicePixelRatio(), qreal(ratio()));
        QCOMPARE(PictureDensity(), ratio());
    }

    void windowKeepsItsLayoutInDevicePixels()
    {
        const int k = ratio();
        GameWindow w;
        const QPixmap shot = AsWidget(w.form.get())->grab();
        QCOMPARE(shot.devicePixelRatio(), qreal(k));
        QCOMPARE(shot.size(), QSize(447, 315) * k); // 894 x 630 at 2, 1341 x 945 at 3
        // The game's own numbers stay 1x numbers.
        QCOMPARE(QSize(w->ClientWidth(), w->ClientHeight()), QSize(447, 315));
        QCOMPARE(ToQRect(w->Paintbox1->BoundsRect()), QRect(180, 46, 258, 255));
        QCOMPARE(QSize(w->Image1->Width(), w->Image1->Height()), QSize(32, 32));
        QCOMPARE(QSize(w->Collection->Picture().Width(), w->Collection->Picture().Height()), QSize(96, 16));
        TPicture &cell = w->Collection->GetCell(2);
        QCOMPARE(QSize(cell.Width(), cell.Height()), QSize(16, 16));
        // Their pixels are the device's.
        QCOMPARE(w->Image1->Picture().ToImage().size(), QSize(32, 32) * k);
        QCOMPARE(cell.Bitmap().Image().size(), QSize(16, 16) * k);
        QCOMPARE(cell.Bitmap().PixelRatio(), k);
    }

    // Where the 1x surface is not the tile (the rim, the frames, the wells), each of its pixels
    // is a k x k block of the window's; everywhere else the window shows the dense tile.
    void ownSurfaceIsTheOneXSurfaceInBlocks()
    {
        const int k = ratio();
        GameWindow w;
        const QImage one = oneXSurface(AsWidget(w.form.get()));
        // The 1x surface is the one of the layout: raised rim, sunken frames, white wells.
        const QColor light(0, 159, 236), dark(0, 74, 111);
        QCOMPARE(one.pixelColor(1, 100), light);
        QCOMPARE(one.pixelColor(445, 100), dark);
        QCOMPARE(one.pixelColor(178, 100), dark);
        QCOMPARE(one.pixelColor(439, 100), light);
        QCOMPARE(one.pixelColor(150, 43), dark);
        QCOMPARE(one.pixelColor(150, 44), QColor(Qt::white));

        QImage dense(QSize(447, 315) * k, QImage::Format_ARGB32);
        dense.setDevicePixelRatio(k);
        dense.fill(Qt::magenta);
        AsWidget(w.form.get())->render(&dense, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        dense.setDevicePixelRatio(1);
        const QImage tileK = tiled(dense.rect(), k);
        int drawn = 0;
        for (int y = 0; y < dense.height(); ++y)
            for (int x = 0; x < dense.width(); ++x) {
                const bool tilePixel = !isFramePixel(one.pixel(x / k, y / k));
                const QRgb want = tilePixel ? tileK.pixel(x, y) : one.pixel(x / k, y / k);
                drawn += !tilePixel;
                QVERIFY2(dense.pixel(x, y) == want,
                         qPrintable(QStringLiteral("device pixel (%1, %2): %3, want %4")
                                        .arg(x).arg(y).arg(dense.pixelColor(x, y).name(), QColor(want).name())));
            }
        QVERIFY(drawn > 3000 * k * k); // the rim alone covers 3032 1x pixels
    }

    // The same in the window as the player sees it, controls and all: every rim, frame and
    // well pixel that no control covers.
    void grabShowsRimFramesAndWellsInBlocks()
    {
        const int k = ratio();
        GameWindow w;
        const QImage one = oneXSurface(AsWidget(w.form.get()));
        const QImage shot = devicePixels(AsWidget(w.form.get())->grab());
        QCOMPARE(shot.size(), QSize(447, 315) * k);
        QList<QRect> covered;
        for (QObject *o : AsWidget(w.form.get())->children())
            if (auto *c = qobject_cast<QWidget *>(o); c && c->isVisible())
                covered << c->geometry();
        int checked = 0;
        for (int y = 0; y < 315; ++y)
            for (int x = 0; x < 447; ++x) {
                if (!isFramePixel(one.pixel(x, y)))
                    continue;
                if (std::any_of(covered.begin(), covered.end(), [&](const QRect &r) { return r.contains(x, y); }))
                    continue;
                ++checked;
                for (int dy = 0; dy < k; ++dy)
                    for (int dx = 0; dx < k; ++dx)
                        QVERIFY2(shot.pixel(x * k + dx, y * k + dy) == one.pixel(x, y),
                                 qPrintable(QStringLiteral("1x pixel (%1, %2)").arg(x).arg(y)));
            }
        QVERIFY(checked > 5000);
    }

    void picturesAreTheArtOfTheDensity_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QRect>("at");
        QTest::addColumn<int>("beneath");
        QTest::newRow("maker banner") << "quennick.bmp" << QRect(9, 9, 123, 39) << int(Opaque);
        QTest::newRow("tick") << "tick.bmp" << QRect(10, 111, 18, 18) << int(Opaque);
        QTest::newRow("cross") << "cross.bmp" << QRect(10, 59, 18, 18) << int(Opaque);
        const char *const animals[] = {"penguin.png", "redbird.png", "butterfly.png", "snail.png", "fish.png", "rabbit.png"};
        const int tops[] = {46, 91, 136, 180, 225, 270};
        for (int i = 0; i < 6; ++i)
            QTest::newRow(animals[i]) << animals[i] << QRect(139, tops[i], 32, 32) << int(White);
        QTest::newRow("move handle") << "move_handle.png" << QRect(405, 4, 32, 32) << int(Tile);
        QTest::newRow("exit door") << "exit_door.png" << QRect(17, 272, 32, 32) << int(Tile);
        QTest::newRow("logo mark") << "logo_mark.png" << QRect(308, 5, 32, 32) << int(Tile);
        QTest::newRow("pause mug") << "mug.png" << QRect(62 + 17, 248 + 6, 32, 32) << int(Face);
        QTest::newRow("start block") << "block.png" << QRect(12 + 42, 169 + 6, 32, 32) << int(Face);
    }
    void picturesAreTheArtOfTheDensity()
    {
        QFETCH(QString, file);
        QFETCH(QRect, at);
        QFETCH(int, beneath);
        GameWindow w;
        // The focus rectangle of the Start button would show through the clear pixels of its icon.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        expectFile(devicePixels(AsWidget(w.form.get())->grab()), at, qPrintable(file), Beneath(beneath));
    }

    // Across the tiles' edges, in two places the controls leave free: the dense tile repeats
    // from the window's corner, so the tiles meet without a seam.
    void tilesMeetWithoutSeam()
    {
        const int k = ratio();
        GameWindow w;
        const QImage shot = devicePixels(AsWidget(w.form.get())->grab());
        for (const QRect &at : {QRect(440, 40, 5, 261), QRect(3, 155, 129, 13)}) {
            const QRect area = deviceRect(at, k);
            QCOMPARE(shot.copy(area), tiled(area, k));
            QVERIFY(pixelsOtherThanEnlarged(shot.copy(area), tiled(at, 1), filled(area.size(), Qt::black), k) * 4 >
                    area.width() * area.height());
        }
    }

    void boardAndStripHoldTheDenseCells()
    {
        const int k = ratio();
        DialogRecorder dialogs;
        GameWindow w;
        QTest::mouseClick(AsWidget(w->btnStart), Qt::LeftButton, {}, QPoint(30, 30));
        w->Timer1->SetEnabled(false); // no tick while the rows go in
        setAnswer(w.form.get(), {1, 2, 3, 4});
        enterRow(w.form.get(), {1, 2, 4, 3}); // two ticks, two question marks
        QCOMPARE(w->Paintbox1->Picture().Bitmap().PixelRatio(), k);
        QCOMPARE(w->Paintbox1->Picture().Bitmap().Image().size(), QSize(258, 255) * k);
        const QImage strip = artFile("collection.bmp", k), strip1 = artFile("collection.bmp", 1);
        auto cell = [&](const QImage &s, int animal, int d) { return s.copy(16 * d * (animal - 1), 0, 16 * d, 16 * d); };
        QImage shot = devicePixels(AsWidget(w.form.get())->grab());
        const int row[] = {1, 2, 4, 3};
        const int cellX[] = {5, 29, 53, 77};
        for (int e = 0; e < 4; ++e)
            expectArt(shot, QRect(180 + cellX[e], 46 + 2, 16, 16), cell(strip, row[e], k), cell(strip1, row[e], 1), Opaque, k);
        const char *const marks[] = {"tick.bmp", "tick.bmp", "cross.bmp", "cross.bmp"};
        for (int m = 0; m < 4; ++m)
            expectFile(shot, QRect(180 + 133 + 32 * m, 46 + 2, 18, 18), marks[m], Opaque);

        // The winning row: the answer goes onto the strip, cell by cell. What the strip shows
        // is gone at the next paint, and offscreen the screen can only be read 1x-sized, so
        // it is read where the strip keeps it until then.
        enterRow(w.form.get(), {1, 2, 3, 4});
        QVERIFY(w->AnswerShown);
        QVERIFY(w->PaintBox2->HoldsDrawing());
        QImage shown = *w->PaintBox2->Canvas().Image();
        QCOMPARE(shown.size(), QSize(112, 24) * k);
        shown.setDevicePixelRatio(1);
        shown = shown.convertToFormat(QImage::Format_ARGB32);
        for (int i = 0; i < 4; ++i)
            expectArt(shown, QRect(4 + 20 * i, 2, 16, 16), cell(strip, i + 1, k), cell(strip1, i + 1, 1), Opaque, k);
    }

    void logoFramesAreTheArtOfTheDensity()
    {
        const int k = ratio();
        DialogRecorder dialogs;
        GameWindow w;
        QTest::mouseClick(AsWidget(w->btnStart), Qt::LeftButton, {}, QPoint(30, 30));
        w->Timer1->SetEnabled(false); // the ticks come from here
        const QImage logo = artFile("logo.bmp", k), logo1 = artFile("logo.bmp", 1);
        for (int frame = 0; frame < 3; ++frame) {
            w->Timer1Timer(w->Timer1);
            QCOMPARE(w->LogoFrame, frame + 1);
            expectArt(devicePixels(AsWidget(w.form.get())->grab()), QRect(308, 5, 32, 32), logo.copy(32 * k * frame, 0, 32 * k, 32 * k),
                      logo1.copy(32 * frame, 0, 32, 32), Opaque, k);
            if (QTest::currentTestFailed())
                return;
        }
    }

    void aboutAndSplashPictures()
    {
        GameWindow w;
        TAboutBox about(w->Quennick->Picture(), w.form.get());
        about.Show();
        QVERIFY(QTest::qWaitForWindowExposed(AsWidget(&about)));
        const QImage shot = devicePixels(AsWidget(&about)->grab());
        QCOMPARE(shot.size(), QSize(291, 238) * ratio());
        expectFile(shot, QRect(15, 11, 123, 39), "quennick.bmp", Opaque);
        // The icon lies on the window's face colour, which shows in its corner.
        const int k = ratio();
        const QRect iconArea = deviceRect(QRect(16, 159, 32, 32), k);
        const QImage face = filled(iconArea.size(), shot.pixelColor(2, 2));
        const QString diff = differenceFromPicture(shot.copy(iconArea), artFile("about_icon.png", k), face);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        QVERIFY(pixelsOtherThanEnlarged(shot.copy(iconArea), artFile("about_icon.png", 1), face, k) * 10 >
                iconArea.width() * iconArea.height());
        about.Hide();

        TFormSplash splash;
        splash.Timer1->SetEnabled(false);
        splash.Show();
        QVERIFY(QTest::qWaitForWindowExposed(AsWidget(&splash)));
        // Inside the splash's 2-pixel border, above its labels.
        const QImage banner = artFile("splash_banner.bmp", k);
        const QRect inner(2, 2, 239, 111);
        expectArt(devicePixels(AsWidget(&splash)->grab()), inner, banner.copy(deviceRect(inner, k)),
                  artFile("splash_banner.bmp", 1).copy(inner), Opaque, k);
    }

    // A picture without dense art beside it is loaded at 1x and keeps its 1x size.
    void pictureWithoutDenseArtStaysOneX()
    {
        TPicture p;
        QVERIFY(p.LoadFromResource(QStringLiteral(":/assets/window_icon_32.png")));
        QCOMPARE(QSize(p.Width(), p.Height()), QSize(32, 32));
        QCOMPARE(p.ToImage().size(), QSize(32, 32));
        QVERIFY(p.LoadFromResource(QStringLiteral(":/assets/tick.bmp")));
        QCOMPARE(QSize(p.Width(), p.Height()), QSize(18, 18));
        QCOMPARE(p.ToImage().size(), QSize(18, 18) * ratio());
    }
};

int main(int argc, char **argv)
{
    // By itself at two device pixels a pixel; the test list runs it at three as well.
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    ChooseDensityRounding();
    QApplication app(argc, argv);
    TestDensity test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_density.moc"
