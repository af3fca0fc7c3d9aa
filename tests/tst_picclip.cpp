// The picture strip: cell geometry, the shared result picture, empty and non-bitmap pictures.
#include "controls/PicClip.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include <QtTest>
#include <climits>

// Checks how TPicClip cuts its picture into a grid of Rows by Cols and what GetCell() hands back
// when a cell cannot be cut. A test puts a clip on a form, gives it a strip from coordinates()
// where pixels matter, sets the grid and compares the cell's size and pixels with the place they
// should come from. GetCell() returns a reference to one result picture that the next lookup
// overwrites, so a test reads a cell before it asks for another.
class TestPicClip : public QObject {
    Q_OBJECT

    // A strip whose pixel (x, y) has the colour (x, y, 7): a cell shows where it was cut from.
    static QImage coordinates(int w, int h)
    {
        // A colour channel holds 8 bits, so positions stay distinct up to 256 pixels a side; the
        // widest strip here is 100.
        QImage img(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixel(x, y, qRgb(x, y, 7));
        return img;
    }

private slots:
    void cellsAreCutInRowMajorOrder_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("index");
        QTest::addColumn<QRect>("source");
        QTest::newRow("animal strip cell 2") << 96 << 16 << 1 << 6 << 2 << QRect(32, 0, 16, 16);
        QTest::newRow("logo strip cell 1") << 96 << 32 << 1 << 3 << 1 << QRect(32, 0, 32, 32);
        // 100 / 6 is 16 in whole pixels, so cell 5 starts at 5 x 16 = 80 and the last 4 columns of
        // pixels belong to no cell.
        QTest::newRow("width not a multiple") << 100 << 16 << 1 << 6 << 5 << QRect(80, 0, 16, 16);
        // Cells are 60 / 3 by 40 / 2, so 20 x 20. Index 4 is row 4 / 3 = 1 and column 4 % 3 = 1,
        // which starts at (20, 20).
        QTest::newRow("second row") << 60 << 40 << 2 << 3 << 4 << QRect(20, 20, 20, 20);
    }
    void cellsAreCutInRowMajorOrder()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(int, index);
        QFETCH(QRect, source);
        TForm form;
        TPicClip clip(&form);
        QVERIFY(!clip.Visible());
        clip.Picture().SetBitmap(coordinates(width, height));
        clip.Rows = rows;
        clip.Cols = cols;
        TPicture &cell = clip.GetCell(index);
        QVERIFY(cell.IsBitmap());
        QCOMPARE(QSize(cell.Width(), cell.Height()), source.size());
        const QImage got = cell.ToImage();
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                QCOMPARE(got.pixel(x, y), qRgb(source.x() + x, source.y() + y, 7));
    }

    void oneResultPictureReused()
    {
        TForm form;
        TPicClip clip(&form);
        clip.Picture().SetBitmap(coordinates(96, 16));
        clip.Rows = 1;
        clip.Cols = 6;
        TPicture *first = &clip.GetCell(0);
        TPicture *second = &clip.GetCell(4);
        QCOMPARE(first, second);
        // With 96 / 6 = 16 pixels a cell, cell 4 starts at x = 64: the pixels have changed
        // although the pointer has not.
        QCOMPARE(second->ToImage().pixel(0, 0), qRgb(64, 0, 7));
        // A new grid takes effect at the next lookup.
        clip.Cols = 3;
        QCOMPARE(clip.GetCell(1).Width(), 32);
        QCOMPARE(clip.GetCell(1).ToImage().pixel(0, 0), qRgb(32, 0, 7));
    }

    void lookupOutsideTheGridGivesAnEmptyPicture_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("index");
        QTest::newRow("0 rows") << 0 << 6 << 0;
        QTest::newRow("0 columns") << 1 << 0 << 0;
        QTest::newRow("0 rows and columns") << 0 << 0 << 0;
        // Rows x Cols is -1 and INT_MIN lies below it, so an upper bound alone would let this
        // index through. INT_MIN / -1 overflows an int, so the lookup has to refuse before it
        // works out a row.
        QTest::newRow("negative columns") << 1 << -1 << INT_MIN;
        QTest::newRow("index -1") << 2 << 3 << -1;
        QTest::newRow("index = Rows x Cols") << 2 << 3 << 6;
        QTest::newRow("index far out") << 2 << 3 << INT_MAX;
    }
    void lookupOutsideTheGridGivesAnEmptyPicture()
    {
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(int, index);
        TForm form;
        TPicClip clip(&form);
        clip.SetBounds(0, 0, 60, 40);
        clip.Picture().SetBitmap(coordinates(60, 40));
        clip.Rows = 2;
        clip.Cols = 3;
        TPicture *before = &clip.GetCell(4); // the result picture holds a cell's pixels now
        clip.Rows = rows;
        clip.Cols = cols;
        TPicture &cell = clip.GetCell(index);
        QCOMPARE(&cell, before);
        QVERIFY2(!cell.HasGraphic(), "no pixels of an earlier lookup");
        QCOMPARE(QSize(cell.Width(), cell.Height()), QSize(0, 0));
        QVERIFY(cell.ToImage().isNull());
        QCOMPARE(clip.Picture().ToImage(), coordinates(60, 40)); // the strip itself is untouched
        // And the strip goes on serving cells once the grid is right again.
        clip.Rows = 2;
        clip.Cols = 3;
        // Index 5 is row 1, column 2 of the 20 x 20 cells, so it starts at (40, 20).
        QCOMPARE(clip.GetCell(5).ToImage().pixel(0, 0), qRgb(40, 20, 7));
    }

    void emptyPictureBecomesABlankBitmap()
    {
        TForm form;
        TPicClip clip(&form);
        clip.SetBounds(0, 0, 40, 20);
        clip.Rows = 1;
        clip.Cols = 2;
        TPicture &cell = clip.GetCell(1);
        // The first lookup cuts from an empty picture: a 0 x 0 bitmap comes back...
        QVERIFY(cell.IsBitmap());
        QCOMPARE(cell.Width(), 0);
        // ...and the strip itself now holds a blank bitmap of its own size.
        QVERIFY(clip.Picture().IsBitmap());
        QCOMPARE(QSize(clip.Picture().Width(), clip.Picture().Height()), QSize(40, 20));
        // The second lookup cuts from the blank 40-pixel bitmap that the first one left in the
        // strip: 40 / 2 = 20.
        QCOMPARE(clip.GetCell(1).Width(), 20);
    }

    void iconIsRefused()
    {
        TForm form;
        TPicClip clip(&form);
        QImage icon(64, 32, QImage::Format_ARGB32);
        icon.fill(Qt::transparent);
        clip.Picture().SetIcon(icon);
        clip.Rows = 1;
        clip.Cols = 2;
        try {
            clip.GetCell(0);
            // QFAIL records the failure and returns, so it is reached just when GetCell() does not
            // throw.
            QFAIL("a strip holding an icon cannot be cut");
        } catch (const Exception &e) {
            QCOMPARE(QString::fromStdString(e.Message), QStringLiteral("Can only modify an image if it contains a bitmap"));
        }
    }
};

QTEST_MAIN(TestPicClip)
#include "tst_picclip.moc"
#include "platform/QtAccess.h"
