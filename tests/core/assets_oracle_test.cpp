// The embedded pictures: present, of the right size and depth, transparent
// exactly where they should be, and the animal strip in animal order.

#include <QImage>
#include <QSet>
#include <QtTest>

#include <cstdlib>

namespace {

struct Asset {
  const char* name;
  int w, h;
  bool icon;    // icons have transparent pixels; bitmaps are opaque
  int colours;  // most colours allowed
};

const Asset kAssets[] = {
    {"penguin.png", 32, 32, true, 256},       {"redbird.png", 32, 32, true, 256},
    {"butterfly.png", 32, 32, true, 256},     {"snail.png", 32, 32, true, 256},
    {"fish.png", 32, 32, true, 256},          {"rabbit.png", 32, 32, true, 256},
    {"collection.bmp", 96, 16, false, 256},   {"tick.bmp", 18, 18, false, 16},
    {"cross.bmp", 18, 18, false, 16},         {"quennick.bmp", 123, 39, false, 256},
    {"logo_mark.png", 32, 32, true, 256},     {"logo.bmp", 96, 32, false, 16},
    {"move_handle.png", 32, 32, true, 256},   {"exit_door.png", 32, 32, true, 16},
    {"background.bmp", 72, 72, false, 16},    {"mug.png", 32, 32, true, 256},
    {"block.png", 32, 32, true, 256},         {"splash_banner.bmp", 244, 114, false, 256},
    {"about_icon.png", 32, 32, true, 256},    {"window_icon_16.png", 16, 16, true, 16},
    {"window_icon_32.png", 32, 32, true, 16}, {"app_icon_16_16c.png", 16, 16, true, 16},
    {"app_icon_16_256c.png", 16, 16, true, 256}, {"app_icon_32_16c.png", 32, 32, true, 16},
    {"app_icon_32_256c.png", 32, 32, true, 256},
};

const char* const kAnimals[] = {"penguin.png", "redbird.png", "butterfly.png",
                                "snail.png",   "fish.png",    "rabbit.png"};

QImage load(const QString& name) { return QImage(":/assets/" + name); }

// The art of density k beside a picture: "tick.bmp" at 2 is "tick@2x.bmp".
QString dense(const QString& name, int k) {
  if (k == 1) return name;
  QString n = name;
  return n.insert(n.lastIndexOf('.'), QString("@%1x").arg(k));
}

// The pictures of the windows have art for two and three device pixels a pixel; the
// window and application icons come in sizes instead.
bool hasDenseArt(const Asset& a) {
  const QString n = a.name;
  return !n.startsWith("window_icon") && !n.startsWith("app_icon");
}

void addDensityRows() {
  QTest::addColumn<int>("density");
  for (int k = 1; k <= 3; ++k) QTest::newRow(qPrintable(QString("%1x").arg(k))) << k;
}

// The icon composited on white and halved by averaging 2 x 2 blocks: what a
// 16 x 16 cell of the same picture should look like.
QImage reducedOnWhite(const QImage& icon) {
  QImage src = icon.convertToFormat(QImage::Format_ARGB32);
  QImage out(src.width() / 2, src.height() / 2, QImage::Format_RGB32);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      int sum[3] = {0, 0, 0};
      for (int d = 0; d < 4; ++d) {
        QRgb c = src.pixel(2 * x + d % 2, 2 * y + d / 2);
        int a = qAlpha(c);
        sum[0] += (qRed(c) * a + 255 * (255 - a)) / 255;
        sum[1] += (qGreen(c) * a + 255 * (255 - a)) / 255;
        sum[2] += (qBlue(c) * a + 255 * (255 - a)) / 255;
      }
      out.setPixel(x, y, qRgb(sum[0] / 4, sum[1] / 4, sum[2] / 4));
    }
  return out;
}

// Mean absolute difference per colour channel, 0 to 255.
double distance(const QImage& a, const QImage& b) {
  long total = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
               std::abs(qBlue(p) - qBlue(q));
    }
  return double(total) / (3.0 * a.width() * a.height());
}

}  // namespace

class TestAssets : public QObject {
  Q_OBJECT

 private slots:
  void picture_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("density");
    for (int i = 0; i < int(std::size(kAssets)); ++i) {
      QTest::newRow(kAssets[i].name) << i << 1;
      if (hasDenseArt(kAssets[i]))
        for (int k = 2; k <= 3; ++k) QTest::newRow(qPrintable(dense(kAssets[i].name, k))) << i << k;
    }
  }

  void picture() {
    QFETCH(int, index);
    QFETCH(int, density);
    const int k = density;
    const Asset& a = kAssets[index];
    const QImage img = load(dense(a.name, k));
    QVERIFY2(!img.isNull(), a.name);
    QCOMPARE(img.size(), QSize(a.w, a.h) * k);

    const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    int clear = 0, opaque = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < argb.height(); ++y)
      for (int x = 0; x < argb.width(); ++x) {
        QRgb c = argb.pixel(x, y);
        if (qAlpha(c) == 0) ++clear;
        if (qAlpha(c) == 255) ++opaque;
        colours.insert(qAlpha(c) == 0 ? 0u : c);
      }
    if (a.icon) {
      QVERIFY2(clear > 0, "an icon needs transparent pixels");
      QVERIFY2(opaque > a.w * a.h * k * k / 8, "an icon needs a visible figure");
    } else {
      QVERIFY2(!img.hasAlphaChannel(), "a bitmap is opaque");
      QCOMPARE(opaque, a.w * a.h * k * k);
    }
    QVERIFY2(colours.size() <= a.colours, qPrintable(QString::number(colours.size())));
    if (k > 1) {
      // Drawn for the density, not the 1x picture enlarged: a good part of its pixels differ.
      const QImage one = load(a.name).convertToFormat(QImage::Format_ARGB32);
      int own = 0;
      for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
          own += argb.pixel(x, y) != one.pixel(x / k, y / k);
      QVERIFY2(own * 5 > argb.width() * argb.height(),
               qPrintable(QString("%1 of %2 pixels differ from the 1x picture enlarged")
                              .arg(own).arg(argb.width() * argb.height())));
    }
  }

  // Each cell must be the animal of its density halved, with at most light retouching,
  // and look more like its own animal than like any other. A mean channel
  // difference of 12 allows about a dozen pixels redrawn outright; different
  // animals lie far above that.
  void collectionCellsFollowTheAnimals_data() { addDensityRows(); }
  void collectionCellsFollowTheAnimals() {
    QFETCH(int, density);
    const int c = 16 * density;  // the cell's side
    const QImage strip = load(dense("collection.bmp", density)).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(strip.size(), QSize(96, 16) * density);
    QList<QImage> reduced;
    for (const char* name : kAnimals) reduced.append(reducedOnWhite(load(dense(name, density))));
    for (int k = 0; k < 6; ++k) {
      const QImage cell = strip.copy(c * k, 0, c, c);
      const double own = distance(cell, reduced[k]);
      QVERIFY2(own < 12.0, qPrintable(QString("cell %1: %2").arg(k).arg(own)));
      double nearestOther = 255;
      for (int j = 0; j < 6; ++j)
        if (j != k) {
          const double other = distance(cell, reduced[j]);
          nearestOther = std::min(nearestOther, other);
          QVERIFY2(own < other,
                   qPrintable(QString("cell %1 is nearer animal %2: %3 vs %4").arg(k).arg(j + 1).arg(other).arg(own)));
        }
      qInfo("%dx cell %d: %.1f from its animal, %.1f from the nearest other", density, k, own, nearestOther);
    }
  }

  // The logo frames differ only in the glint above the emblem, so the
  // animation does not jitter; and the emblem is the one of the logo mark.
  void logoFramesShareTheEmblem_data() { addDensityRows(); }
  void logoFramesShareTheEmblem() {
    QFETCH(int, density);
    const int k = density, f = 32 * k;  // the frame's side
    const QImage strip = load(dense("logo.bmp", k)).convertToFormat(QImage::Format_RGB32);
    const QImage f1 = strip.copy(0, 0, f, f), f2 = strip.copy(f, 0, f, f),
                 f3 = strip.copy(2 * f, 0, f, f);
    QVERIFY(f1 != f2 && f2 != f3 && f1 != f3);
    const int below = 12 * k;  // the glint lives in the rows above
    QCOMPARE(f1.copy(0, below, f, f - below), f2.copy(0, below, f, f - below));
    QCOMPARE(f1.copy(0, below, f, f - below), f3.copy(0, below, f, f - below));
    const QImage mark = reducedOnWhite(load(dense("logo_mark.png", k)));
    QVERIFY(distance(mark, reducedOnWhite(f1.convertToFormat(QImage::Format_ARGB32))) < 12.0);
  }

  // The tile repeats without a seam: stepping across its edge changes the
  // colour no more than stepping between neighbours inside it.
  void backgroundTilesWithoutSeam_data() { addDensityRows(); }
  void backgroundTilesWithoutSeam() {
    QFETCH(int, density);
    const int k = density;
    const QImage tile = load(dense("background.bmp", k)).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(tile.size(), QSize(72, 72) * k);
    auto step = [&](int x0, int y0, int x1, int y1) {
      QRgb p = tile.pixel(x0, y0), q = tile.pixel(x1, y1);
      return std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
             std::abs(qBlue(p) - qBlue(q));
    };
    const int n = tile.width();
    double inner = 0, edge = 0;
    for (int i = 0; i < n; ++i) {
      for (int x = 0; x + 1 < n; ++x) inner += step(x, i, x + 1, i) + step(i, x, i, x + 1);
      edge += step(n - 1, i, 0, i) + step(i, n - 1, i, 0);
    }
    inner /= 2.0 * n * (n - 1);
    edge /= 2.0 * n;
    QVERIFY2(edge <= 2.0 * inner + 1.0, qPrintable(QString("edge %1, inside %2").arg(edge).arg(inner)));
    // and it is blue, around the window's own colour
    QRgb mid = tile.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixel(0, 0);
    QVERIFY(qBlue(mid) > qGreen(mid) && qGreen(mid) > qRed(mid));
  }
};

QTEST_MAIN(TestAssets)
#include "assets_oracle_test.moc"
