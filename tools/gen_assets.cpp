// Draws every picture of Zoravel with QPainter and writes them into a folder.
//
//   gen_assets OUTDIR                         write all pictures into OUTDIR
//   gen_assets --contact-sheet OUT.png DIR    one sheet showing every picture in DIR
//
// The output is committed under assets/, so a normal build never runs this.
// Everything is drawn here from geometry; the only outside input is the system's
// Liberation Sans font for the lettering.

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------- helpers

QImage blank(int w, int h, QColor fill = Qt::transparent) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(fill);
  return img;
}

struct Painter : QPainter {
  explicit Painter(QImage* img) : QPainter(img) {
    setRenderHint(Antialiasing);
    setRenderHint(TextAntialiasing);
    setRenderHint(SmoothPixmapTransform);
  }
};

QPen pen(QColor c, double w) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// ---------------------------------------------------------------- density

// The density being drawn: 1 for the pictures themselves, 2 and 3 for the @2x and @3x art
// beside them, drawn again from the same geometry with that many device pixels a pixel.
int g_density = 1;

bool dense() { return g_density > 1; }

// Outlines grow more slowly than the picture: a 1-pixel line at 1x is 1.5 device pixels at
// 2x and 2 at 3x, so the denser art reads finer rather than heavier.
double fine(double w) { return dense() ? w * (g_density + 1) / (2.0 * g_density) : w; }

// A blank picture of w x h pixels at the current density.
QImage blankArt(int w, int h, QColor fill = Qt::transparent) {
  return blank(w * g_density, h * g_density, fill);
}

// Draws in the picture's own 1x coordinates whatever the density.
struct ArtPainter : Painter {
  explicit ArtPainter(QImage* img) : Painter(img) {
    if (dense()) scale(g_density, g_density);
  }
};

// The file of the current density: "penguin.png" at 2x is "penguin@2x.png".
QString densityName(const QString& file) {
  if (!dense()) return file;
  const int dot = file.lastIndexOf('.');
  return file.left(dot) + QString("@%1x").arg(g_density) + file.mid(dot);
}

void fillOutlined(QPainter& p, const QPainterPath& path, const QBrush& fill, QColor line,
                  double width = 1.0) {
  p.setPen(width > 0 ? pen(line, fine(width)) : QPen(Qt::NoPen));
  p.setBrush(fill);
  p.drawPath(path);
}

QPainterPath ellipse(double cx, double cy, double rx, double ry, double angleDeg = 0) {
  QPainterPath path;
  path.addEllipse(QPointF(cx, cy), rx, ry);
  if (angleDeg == 0) return path;
  QTransform t;
  t.translate(cx, cy);
  t.rotate(angleDeg);
  t.translate(-cx, -cy);
  return t.map(path);
}

QPainterPath poly(std::initializer_list<QPointF> pts) {
  QPainterPath path;
  bool first = true;
  for (const QPointF& pt : pts) {
    if (first) path.moveTo(pt); else path.lineTo(pt);
    first = false;
  }
  path.closeSubpath();
  return path;
}

QLinearGradient vgrad(double y0, double y1, QColor a, QColor b) {
  QLinearGradient g(0, y0, 0, y1);
  g.setColorAt(0, a);
  g.setColorAt(1, b);
  return g;
}

QLinearGradient hgrad(double x0, double x1, QColor a, QColor b) {
  QLinearGradient g(x0, 0, x1, 0);
  g.setColorAt(0, a);
  g.setColorAt(1, b);
  return g;
}

// A shiny ball: light comes from the upper left.
void ball(QPainter& p, double cx, double cy, double r, QColor base, QColor outline) {
  QRadialGradient g(QPointF(cx - r * 0.35, cy - r * 0.4), r * 1.4);
  g.setColorAt(0, base.lighter(170));
  g.setColorAt(0.45, base);
  g.setColorAt(1, base.darker(190));
  fillOutlined(p, ellipse(cx, cy, r, r), g, outline, r > 3 ? 1.0 : 0.8);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 230));
  p.drawEllipse(QPointF(cx - r * 0.38, cy - r * 0.42), r * 0.28, r * 0.22);
}

// A four-pointed sparkle.
QPainterPath star4(double cx, double cy, double r, double inner) {
  QPainterPath path;
  for (int i = 0; i < 8; ++i) {
    double a = i * kPi / 4 - kPi / 2;
    double rr = (i % 2 == 0) ? r : inner;
    QPointF pt(cx + rr * std::cos(a), cy + rr * std::sin(a));
    if (i == 0) path.moveTo(pt); else path.lineTo(pt);
  }
  path.closeSubpath();
  return path;
}

QImage render(int w, int h, double scale, const std::function<void(QPainter&)>& draw,
              QColor fill = Qt::transparent) {
  QImage img = blank(w, h, fill);
  Painter p(&img);
  p.scale(scale, scale);
  draw(p);
  return img;
}

// A w x h picture at the current density, drawn on its 1x grid.
QImage art(int w, int h, const std::function<void(QPainter&)>& draw, QColor fill = Qt::transparent) {
  return render(w * g_density, h * g_density, g_density, draw, fill);
}

QImage onWhite(const QImage& src) {
  QImage out = blank(src.width(), src.height(), Qt::white);
  QPainter p(&out);
  p.drawImage(0, 0, src);
  return out;
}

// Halves an opaque picture by averaging each 2x2 block.
QImage halve(const QImage& src) {
  QImage in = src.convertToFormat(QImage::Format_RGB32);
  QImage out(in.width() / 2, in.height() / 2, QImage::Format_RGB32);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      int r = 0, g = 0, b = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          QRgb c = in.pixel(2 * x + dx, 2 * y + dy);
          r += qRed(c); g += qGreen(c); b += qBlue(c);
        }
      out.setPixel(x, y, qRgb((r + 2) / 4, (g + 2) / 4, (b + 2) / 4));
    }
  return out;
}

// Pixel art: each character of `rows` picks a colour from `ink`; '.' leaves the pixel.
void plot(QImage& img, int x0, int y0, const std::vector<const char*>& rows,
          const std::map<char, QColor>& ink) {
  for (int y = 0; y < int(rows.size()); ++y)
    for (int x = 0; rows[y][x]; ++x) {
      auto it = ink.find(rows[y][x]);
      if (it == ink.end()) continue;
      int px = x0 + x, py = y0 + y;
      if (px < 0 || py < 0 || px >= img.width() || py >= img.height()) continue;
      img.setPixelColor(px, py, it->second);
    }
}

// ---------------------------------------------------------------- palettes

// Reduces a picture to at most `colours` entries (alpha is part of an entry) and
// returns it as an indexed image. With binaryAlpha every pixel becomes fully
// opaque or fully transparent, as in a masked 16-colour icon.
QImage quantise(const QImage& src, int colours, bool binaryAlpha) {
  QImage img = src.convertToFormat(QImage::Format_ARGB32);
  std::map<QRgb, long> hist;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      QRgb c = img.pixel(x, y);
      int a = qAlpha(c);
      if (binaryAlpha) a = a >= 128 ? 255 : 0;
      c = a == 0 ? 0u : qRgba(qRed(c), qGreen(c), qBlue(c), a);
      img.setPixel(x, y, c);
      ++hist[c];
    }

  std::vector<QRgb> palette;
  if (int(hist.size()) <= colours) {
    for (auto& [c, n] : hist) palette.push_back(c);
  } else {
    // Fully transparent keeps an exact entry of its own; k-means picks the rest.
    bool clear = hist.count(0) > 0;
    struct Sample { double v[4]; double n; };
    std::vector<Sample> samples;
    for (auto& [c, n] : hist)
      if (c != 0) samples.push_back({{double(qRed(c)), double(qGreen(c)), double(qBlue(c)),
                                      double(qAlpha(c))}, double(n)});
    auto dist = [](const double* a, const double* b) {
      double d = 0;
      for (int i = 0; i < 3; ++i) d += (a[i] - b[i]) * (a[i] - b[i]);
      return d + 2.0 * (a[3] - b[3]) * (a[3] - b[3]);
    };
    const int k = colours - (clear ? 1 : 0);
    // Deterministic farthest-point start, weighted so that small but distinct
    // details (an eye, a spot) still get an entry.
    std::vector<std::array<double, 4>> centres;
    size_t best = 0;
    for (size_t i = 0; i < samples.size(); ++i)
      if (samples[i].n > samples[best].n) best = i;
    centres.push_back({samples[best].v[0], samples[best].v[1], samples[best].v[2], samples[best].v[3]});
    std::vector<double> minD(samples.size(), 1e18);
    while (int(centres.size()) < k) {
      double bestScore = -1;
      for (size_t i = 0; i < samples.size(); ++i) {
        minD[i] = std::min(minD[i], dist(samples[i].v, centres.back().data()));
        double score = minD[i] * std::sqrt(samples[i].n);
        if (score > bestScore) { bestScore = score; best = i; }
      }
      centres.push_back({samples[best].v[0], samples[best].v[1], samples[best].v[2], samples[best].v[3]});
    }
    for (int iter = 0; iter < 24; ++iter) {
      std::vector<std::array<double, 5>> acc(k, {0, 0, 0, 0, 0});
      for (const Sample& s : samples) {
        int bi = 0;
        double bd = 1e18;
        for (int j = 0; j < k; ++j) {
          double d = dist(s.v, centres[j].data());
          if (d < bd) { bd = d; bi = j; }
        }
        for (int i = 0; i < 4; ++i) acc[bi][i] += s.v[i] * s.n;
        acc[bi][4] += s.n;
      }
      for (int j = 0; j < k; ++j)
        if (acc[j][4] > 0)
          for (int i = 0; i < 4; ++i) centres[j][i] = acc[j][i] / acc[j][4];
    }
    if (clear) palette.push_back(0);
    for (auto& c : centres)
      palette.push_back(qRgba(int(std::lround(c[0])), int(std::lround(c[1])),
                              int(std::lround(c[2])), int(std::lround(c[3]))));
  }

  QImage out(img.size(), QImage::Format_Indexed8);
  // The BMP writer copies out each row's padding, which QImage leaves as it finds it: zeroed,
  // so that the dense art comes out the same at every run. (The 1x files keep the bytes they
  // have always had.)
  if (dense()) std::memset(out.bits(), 0, size_t(out.sizeInBytes()));
  QList<QRgb> table(palette.begin(), palette.end());
  out.setColorTable(table);
  std::map<QRgb, int> nearest;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      QRgb c = img.pixel(x, y);
      auto it = nearest.find(c);
      if (it == nearest.end()) {
        int bi = 0;
        long bd = -1;
        for (int j = 0; j < int(palette.size()); ++j) {
          QRgb q = palette[j];
          if ((qAlpha(q) == 0) != (qAlpha(c) == 0)) continue;
          long dr = qRed(c) - qRed(q), dg = qGreen(c) - qGreen(q), db = qBlue(c) - qBlue(q),
               da = qAlpha(c) - qAlpha(q);
          long d = dr * dr + dg * dg + db * db + 2 * da * da;
          if (bd < 0 || d < bd) { bd = d; bi = j; }
        }
        it = nearest.emplace(c, bi).first;
      }
      out.setPixel(x, y, uint(it->second));
    }
  return out;
}

QString g_outDir;
bool g_ok = true;

void save(const QImage& img, const QString& name) {
  QString path = QDir(g_outDir).filePath(densityName(name));
  if (!img.save(path)) {
    std::fprintf(stderr, "gen_assets: cannot write %s\n", qPrintable(path));
    g_ok = false;
  }
}

// An opaque bitmap: composited on white, reduced to `colours`.
void saveBitmap(const QImage& img, const QString& name, int colours) {
  save(quantise(onWhite(img), colours, true), name);
}

// An icon with transparency.
void saveIcon(const QImage& img, const QString& name, int colours) {
  save(quantise(img, colours, colours <= 16), name);
}

// ---------------------------------------------------------------- animals
// Each is drawn on a 32 x 32 grid; dark outlines keep them readable at 16 x 16.

const QColor kInk(24, 24, 32);

void drawPenguin(QPainter& p) {
  const QColor orange(255, 150, 0), orangeDark(190, 90, 0);
  fillOutlined(p, ellipse(11.5, 29.3, 3.8, 1.9), orange, orangeDark);
  fillOutlined(p, ellipse(20.5, 29.3, 3.8, 1.9), orange, orangeDark);
  QPainterPath body = ellipse(16, 17, 9, 12.5);
  body = body.united(ellipse(7.2, 19.5, 2.6, 7.5, 22));
  body = body.united(ellipse(24.8, 19.5, 2.6, 7.5, -22));
  QRadialGradient bg(QPointF(12, 9), 18);
  bg.setColorAt(0, QColor(80, 90, 120));
  bg.setColorAt(1, QColor(16, 18, 28));
  fillOutlined(p, body, bg, kInk);
  QPainterPath face = ellipse(16, 20.5, 6.3, 8.6);
  face = face.united(ellipse(13.2, 11.2, 3.1, 3.0)).united(ellipse(18.8, 11.2, 3.1, 3.0));
  fillOutlined(p, face, hgrad(9, 22, QColor(255, 255, 255), QColor(205, 210, 220)), Qt::transparent, 0);
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawEllipse(QPointF(13.6, 10.8), 1.35, 1.5);
  p.drawEllipse(QPointF(18.4, 10.8), 1.35, 1.5);
  fillOutlined(p, poly({{13.8, 13.2}, {18.2, 13.2}, {16, 16.6}}), orange, orangeDark, 0.8);
  if (dense()) {
    // glints in the eyes, the parting of the beak and a few breast feathers
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(13.1, 10.2), 0.45, 0.45);
    p.drawEllipse(QPointF(17.9, 10.2), 0.45, 0.45);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(orangeDark, fine(0.5)));
    p.drawLine(QPointF(14.6, 14.3), QPointF(17.4, 14.3));
    p.setPen(pen(QColor(165, 172, 190), fine(0.5)));
    for (int i = 0; i < 3; ++i) {
      QPainterPath feather;
      const double y = 19.5 + 3 * i;
      feather.moveTo(13.6, y);
      feather.quadTo(16, y + 1.2, 18.4, y);
      p.drawPath(feather);
    }
  }
}

void drawRedBird(QPainter& p) {
  const QColor red(225, 28, 28), redDark(120, 0, 0);
  // tail
  fillOutlined(p, poly({{20, 19}, {31, 24.5}, {30, 28.5}, {18, 24}}), QColor(170, 10, 10), redDark);
  // legs
  p.setPen(pen(QColor(70, 50, 40), fine(1.2)));
  p.drawLine(QPointF(14, 25), QPointF(13, 30.5));
  p.drawLine(QPointF(18, 25), QPointF(18.5, 30.5));
  p.drawLine(QPointF(11, 30.5), QPointF(15, 30.5));
  p.drawLine(QPointF(17, 30.5), QPointF(21, 30.5));
  // body, head and crest as one shape
  QPainterPath bird = ellipse(16.5, 19, 9, 7.2, -8);
  bird = bird.united(ellipse(10.5, 11.5, 6.2, 5.8));
  bird = bird.united(poly({{9, 7}, {17.5, 1.5}, {15.5, 9}}));
  QRadialGradient g(QPointF(11, 10), 17);
  g.setColorAt(0, QColor(255, 90, 80));
  g.setColorAt(0.5, red);
  g.setColorAt(1, QColor(150, 0, 0));
  fillOutlined(p, bird, g, redDark);
  // wing
  fillOutlined(p, ellipse(19.5, 18.5, 6.5, 3.8, -18), QColor(175, 12, 12), redDark, 0.9);
  // black mask round the beak and eye
  fillOutlined(p, poly({{5, 9.5}, {10.5, 10}, {11, 14.5}, {7.5, 16}, {4.5, 13.5}}), kInk, kInk, 0.6);
  // beak
  fillOutlined(p, poly({{6, 10.5}, {0.8, 13}, {6, 15}}), QColor(255, 170, 20), QColor(150, 80, 0), 0.8);
  // eye
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(9.2, 11.3), 1.3, 1.3);
  p.setBrush(kInk);
  p.drawEllipse(QPointF(9.0, 11.3), 0.75, 0.75);
  if (dense()) {
    // a glint in the eye, the feathers of the wing and tail, a line down the crest
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8.7, 10.95), 0.3, 0.3);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(QColor(105, 0, 0), fine(0.5)));
    for (int i = 0; i < 3; ++i) {
      QPainterPath feather;
      feather.moveTo(15.5 + 2.3 * i, 17.4 + 0.2 * i);
      feather.quadTo(18.5 + 2.3 * i, 19.6, 21.2 + 2.1 * i, 18.9 - 0.4 * i);
      p.drawPath(feather);
    }
    p.drawLine(QPointF(21.5, 21.2), QPointF(29.8, 25.4));
    p.drawLine(QPointF(11.5, 6.6), QPointF(15.6, 3.3));
  }
}

void eyeSpot(QPainter& p, double cx, double cy, double r) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 15, 5));
  p.drawEllipse(QPointF(cx, cy), r, r);
  p.setBrush(QColor(255, 215, 40));
  p.drawEllipse(QPointF(cx, cy), r * 0.68, r * 0.68);
  p.setBrush(QColor(30, 15, 5));
  p.drawEllipse(QPointF(cx, cy), r * 0.4, r * 0.4);
  if (r * g_density > 1.8) {
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(cx - r * 0.15, cy - r * 0.15), r * 0.17, r * 0.17);
  }
}

void drawButterfly(QPainter& p) {
  const QColor brown(90, 40, 10), wingEdge(110, 50, 15);
  // antennae, clubbed at the tips
  p.setPen(pen(brown, fine(1.3)));
  p.setBrush(Qt::NoBrush);
  QPainterPath ant;
  ant.moveTo(7, 23.5); ant.quadTo(4.5, 17, 2, 12);
  ant.moveTo(8, 23); ant.quadTo(7.5, 16, 8.5, 11);
  p.drawPath(ant);
  p.setPen(Qt::NoPen);
  p.setBrush(brown);
  p.drawPath(ellipse(2, 11.8, 1.0, 1.6, -25));
  p.drawPath(ellipse(8.5, 10.8, 1.0, 1.6, 10));
  // legs holding on below
  p.setPen(pen(brown, fine(0.9)));
  p.drawLine(QPointF(9.5, 26), QPointF(8, 30.5));
  p.drawLine(QPointF(11.5, 26.5), QPointF(12, 30.5));
  p.drawLine(QPointF(13.5, 26.5), QPointF(15.5, 30));
  // hind wing, behind: rounded, with a wavy edge
  QPainterPath hind;
  hind.moveTo(11, 25.5);
  hind.cubicTo(14, 17, 23, 12.5, 29.5, 15);
  hind.cubicTo(31.5, 20, 29.5, 27.5, 22, 28.5);
  hind.cubicTo(18, 29, 14, 27.5, 11, 25.5);
  QLinearGradient hg(12, 27, 29, 15);
  hg.setColorAt(0, QColor(220, 115, 35));
  hg.setColorAt(1, QColor(175, 85, 25));
  fillOutlined(p, hind, hg, wingEdge);
  // fore wing, pointed at the top
  QPainterPath fore;
  fore.moveTo(9.5, 24.5);
  fore.cubicTo(9.5, 15, 15, 6, 23.5, 1.5);
  fore.cubicTo(27.5, 6, 28, 14, 24.5, 20);
  fore.cubicTo(20, 23.5, 14, 24.8, 9.5, 24.5);
  QLinearGradient fg(10, 24, 24, 3);
  fg.setColorAt(0, QColor(245, 150, 45));
  fg.setColorAt(0.65, QColor(230, 125, 30));
  fg.setColorAt(1, QColor(180, 90, 25));
  fillOutlined(p, fore, fg, wingEdge);
  // brown outer margins and a pale band inside them
  p.save();
  p.setClipPath(fore);
  p.setBrush(Qt::NoBrush);
  QPainterPath margin;
  margin.moveTo(23.5, 1.5);
  margin.cubicTo(27.5, 6, 28, 14, 24.5, 20);
  p.setPen(pen(QColor(125, 60, 20), 2.6));
  p.drawPath(margin);
  p.setPen(pen(QColor(150, 75, 25, 150), fine(0.7)));
  p.drawLine(QPointF(11, 23), QPointF(22, 5));
  p.drawLine(QPointF(13, 24), QPointF(24, 15));
  if (dense()) {  // the finer veins between them
    p.drawLine(QPointF(10.5, 22), QPointF(16.5, 7.5));
    p.drawLine(QPointF(12, 23.5), QPointF(25.5, 9.5));
    p.drawLine(QPointF(14.5, 24.3), QPointF(23.5, 19.5));
  }
  p.restore();
  p.save();
  p.setClipPath(hind.subtracted(fore));
  p.setBrush(Qt::NoBrush);
  p.setPen(pen(QColor(125, 60, 20), 2.2));
  QPainterPath hm;
  hm.moveTo(29.5, 15);
  hm.cubicTo(31.5, 20, 29.5, 27.5, 22, 28.5);
  p.drawPath(hm);
  if (dense()) {
    p.setPen(pen(QColor(150, 75, 25, 150), fine(0.7)));
    p.drawLine(QPointF(12.5, 25.8), QPointF(28.5, 17.5));
    p.drawLine(QPointF(13.5, 26.4), QPointF(26, 26.5));
  }
  p.restore();
  // eye spots: a big one near the tip, smaller ones on the hind wing
  eyeSpot(p, 21.2, 8.6, 3.2);
  eyeSpot(p, 26.3, 20.6, 2.0);
  eyeSpot(p, 21.5, 25.6, 1.6);
  // body
  fillOutlined(p, ellipse(13.5, 25.6, 5.5, 1.5, 8), QColor(85, 45, 15), brown, 0.8);
  fillOutlined(p, ellipse(7.6, 24.2, 2.0, 1.9), QColor(85, 45, 15), brown, 0.8);
  if (dense()) {  // the rings of the body
    p.setPen(pen(QColor(140, 90, 45), fine(0.45)));
    for (double x : {11.0, 13.0, 15.0, 17.0}) p.drawLine(QPointF(x, 24.6), QPointF(x + 0.3, 26.6));
  }
}

void drawSnail(QPainter& p) {
  const QColor bodyLine(70, 85, 60);
  // foot with the head raised on the left
  QPainterPath foot;
  foot.moveTo(1.5, 28.5);
  foot.cubicTo(1.5, 24, 3, 18, 6.5, 17.5);
  foot.cubicTo(9.5, 17.5, 10, 22, 12, 24);
  foot.lineTo(27, 24.5);
  foot.cubicTo(30, 25, 31, 27.5, 30.5, 28.5);
  foot.closeSubpath();
  fillOutlined(p, foot, vgrad(17, 29, QColor(200, 210, 160), QColor(140, 160, 110)), bodyLine);
  // eye stalks
  p.setPen(pen(bodyLine, fine(1.3)));
  p.drawLine(QPointF(5, 18.5), QPointF(2.5, 10.5));
  p.drawLine(QPointF(7, 18.5), QPointF(8.5, 10.5));
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawEllipse(QPointF(2.5, 10.3), 1.4, 1.4);
  p.drawEllipse(QPointF(8.5, 10.3), 1.4, 1.4);
  if (dense()) {  // glints in the eyes and the wrinkled skin of the foot
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(2.05, 9.85), 0.4, 0.4);
    p.drawEllipse(QPointF(8.05, 9.85), 0.4, 0.4);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(QColor(120, 140, 95), fine(0.45)));
    for (int i = 0; i < 6; ++i) p.drawLine(QPointF(12 + 3 * i, 25.6), QPointF(13.2 + 3 * i, 27.6));
    p.drawLine(QPointF(3.5, 21), QPointF(5.5, 19.6));
  }
  // shell with its spiral
  const double cx = 19, cy = 15, r = 9.5;
  QRadialGradient sg(QPointF(cx - 3, cy - 4), r * 1.5);
  sg.setColorAt(0, QColor(255, 225, 150));
  sg.setColorAt(0.5, QColor(225, 170, 85));
  sg.setColorAt(1, QColor(160, 100, 40));
  fillOutlined(p, ellipse(cx, cy, r, r), sg, QColor(100, 55, 20));
  if (dense()) {  // growth lines across the whorls
    p.save();
    p.setClipPath(ellipse(cx, cy, r - 0.5, r - 0.5));
    p.setPen(pen(QColor(170, 110, 50, 150), fine(0.45)));
    for (int k = 0; k < 16; ++k) {
      const double a = k * kPi / 8 + 0.2;
      p.drawLine(QPointF(cx + 2.5 * std::cos(a), cy + 2.5 * std::sin(a)),
                 QPointF(cx + r * std::cos(a), cy + r * std::sin(a)));
    }
    p.restore();
  }
  QPainterPath spiral;
  const int steps = 80 * g_density;  // a smoother curve where there are pixels for it
  for (int i = 0; i <= steps; ++i) {
    double t = i / double(steps);
    double a = kPi * 0.5 + t * 2.6 * 2 * kPi;
    double rr = 0.6 + t * (r - 1.6);
    QPointF pt(cx + rr * std::cos(a), cy + rr * std::sin(a));
    if (i == 0) spiral.moveTo(pt); else spiral.lineTo(pt);
  }
  p.setPen(pen(QColor(110, 60, 20), fine(1.4)));
  p.setBrush(Qt::NoBrush);
  p.drawPath(spiral);
}

void drawFish(QPainter& p) {
  const QColor yellow(255, 215, 0), line(30, 30, 30);
  QPainterPath tail = poly({{25, 16}, {31.5, 8.5}, {30, 16}, {31.5, 23.5}});
  fillOutlined(p, tail, yellow, line);
  QPainterPath fin = poly({{10, 9.5}, {16, 3}, {21, 9.5}});
  fillOutlined(p, fin, yellow, line);
  QPainterPath lowerFin = poly({{14, 22}, {18, 27.5}, {20, 21}});
  fillOutlined(p, lowerFin, yellow, line);
  QPainterPath body;
  body.moveTo(1.5, 16.5);
  body.cubicTo(4, 9, 11, 7.5, 16, 7.5);
  body.cubicTo(22, 7.5, 26, 12, 26.5, 16);
  body.cubicTo(26, 20, 22, 24.5, 16, 24.5);
  body.cubicTo(10, 24.5, 4, 22, 1.5, 16.5);
  p.setPen(Qt::NoPen);
  p.setBrush(yellow);
  p.drawPath(body);
  p.save();
  p.setClipPath(body);
  const QColor black(20, 20, 20), white(255, 255, 255);
  p.setBrush(black); p.drawRect(QRectF(7, 0, 3, 32));
  p.setBrush(white); p.drawRect(QRectF(10, 0, 3.5, 32));
  p.setBrush(black); p.drawRect(QRectF(13.5, 0, 3, 32));
  p.setBrush(black); p.drawRect(QRectF(20.5, 0, 3, 32));
  if (dense()) {
    // scales in rows of small arcs, and the gill cover
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(QColor(120, 90, 0, 90), fine(0.45)));
    for (int row = 0; row < 6; ++row)
      for (int col = 0; col < 7; ++col) {
        const double x = 8 + 2.6 * col + (row % 2) * 1.3, y = 9.5 + 2.6 * row;
        p.drawArc(QRectF(x - 1.3, y - 1.3, 2.6, 2.6), 90 * 16, -180 * 16);
      }
    p.setPen(pen(line, fine(0.6)));
    QPainterPath gill;
    gill.moveTo(7.5, 10.5);
    gill.quadTo(9.8, 16, 7.5, 21.5);
    p.drawPath(gill);
  }
  p.restore();
  p.setBrush(Qt::NoBrush);
  p.setPen(pen(line, fine(1.0)));
  p.drawPath(body);
  p.setPen(Qt::NoPen);
  p.setBrush(white);
  p.drawEllipse(QPointF(4.8, 14.6), 1.6, 1.6);
  p.setBrush(black);
  p.drawEllipse(QPointF(4.6, 14.6), 0.9, 0.9);
  if (dense()) {
    p.setBrush(white);
    p.drawEllipse(QPointF(4.3, 14.25), 0.3, 0.3);
  }
}

// The sitting rabbit's outline, facing left, on the 32 grid.
QPainterPath rabbitShape(double ear = 2.3) {
  QPainterPath s = ellipse(18.5, 22, 10, 7.8);
  s = s.united(ellipse(9, 15.5, 6.2, 5.2, -10));
  s = s.united(ellipse(10, 6.5, ear, 6.3, 8));
  s = s.united(ellipse(15, 7, ear, 6.3, 28));
  s = s.united(ellipse(28.5, 20.5, 2.6, 2.6));
  s = s.united(ellipse(20, 28.8, 6.5, 2.2));
  s = s.united(ellipse(10, 28.5, 3.5, 1.9));
  return s;
}

void drawRabbit(QPainter& p) {
  const QColor outline(55, 55, 65);
  QRadialGradient g(QPointF(12, 12), 22);
  g.setColorAt(0, Qt::white);
  g.setColorAt(0.6, QColor(250, 250, 250));
  g.setColorAt(1, QColor(200, 200, 210));
  fillOutlined(p, rabbitShape(), g, outline, 1.2);
  // inner ears
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 160, 180));
  p.drawPath(ellipse(10, 7, 1.0, 4.3, 8));
  p.drawPath(ellipse(15, 7.5, 1.0, 4.3, 28));
  // haunch line and front paw
  p.setPen(pen(QColor(150, 150, 160), fine(1.0)));
  p.setBrush(Qt::NoBrush);
  QPainterPath haunch;
  haunch.moveTo(17, 27);
  haunch.cubicTo(17, 20, 24, 18, 26, 22);
  p.drawPath(haunch);
  // eye and nose
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 20, 60));
  p.drawEllipse(QPointF(7.3, 14.3), 1.3, 1.4);
  p.setBrush(QColor(240, 110, 140));
  p.drawEllipse(QPointF(3.3, 17.0), 0.9, 0.8);
  if (dense()) {
    // a glint in the eye, whiskers, the toes of the hind foot
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(6.95, 13.9), 0.4, 0.4);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(QColor(120, 120, 130), fine(0.4)));
    p.drawLine(QPointF(3.6, 17.4), QPointF(0.4, 15.8));
    p.drawLine(QPointF(3.6, 17.6), QPointF(0.3, 17.9));
    p.drawLine(QPointF(3.7, 17.8), QPointF(0.7, 20.0));
    p.setPen(pen(QColor(150, 150, 160), fine(0.45)));
    p.drawLine(QPointF(14.6, 28.4), QPointF(14.6, 30.3));
    p.drawLine(QPointF(16.2, 28.2), QPointF(16.2, 30.6));
  }
}

using DrawFn = void (*)(QPainter&);
struct Animal { const char* file; DrawFn draw; };
const Animal kAnimals[] = {
    {"penguin.png", drawPenguin},   {"redbird.png", drawRedBird}, {"butterfly.png", drawButterfly},
    {"snail.png", drawSnail},       {"fish.png", drawFish},       {"rabbit.png", drawRabbit},
};

QImage animalIcon(DrawFn draw) { return art(32, 32, draw); }

// The 16 x 16 cell: the icon of the same density halved on white, then at 1x a few
// pixels set by hand where averaging blurs a feature that carries the animal.
QImage animalCell(int index, const QImage& icon) {
  const QImage soft = halve(onWhite(icon));
  const int n = soft.width();
  // a light unsharp mask brings back the outlines that averaging softens
  QImage cell = soft;
  auto at = [&](int x, int y) {
    return (x < 0 || y < 0 || x > n - 1 || y > n - 1) ? QColor(Qt::white) : soft.pixelColor(x, y);
  };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      double blur[3] = {0, 0, 0};
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          double wgt = (dx ? 1 : 2) * (dy ? 1 : 2) / 16.0;
          QColor c = at(x + dx, y + dy);
          blur[0] += wgt * c.red(); blur[1] += wgt * c.green(); blur[2] += wgt * c.blue();
        }
      QColor c = soft.pixelColor(x, y);
      auto sharpen = [](int v, double b) { return std::clamp(int(std::lround(v + 0.35 * (v - b))), 0, 255); };
      cell.setPixelColor(x, y, QColor(sharpen(c.red(), blur[0]), sharpen(c.green(), blur[1]),
                                      sharpen(c.blue(), blur[2])));
    }
  if (index == 2 && !dense()) {
    // the butterfly's antennae fade in the average: darken what is left of them
    // (the denser cells have the pixels to keep them)
    for (QPoint pt : {QPoint(1, 6), QPoint(2, 8), QPoint(3, 10), QPoint(4, 5), QPoint(4, 7), QPoint(4, 9)}) {
      QColor c = cell.pixelColor(pt);
      cell.setPixelColor(pt, QColor(c.red() / 2 + 40, c.green() / 2 + 15, c.blue() / 2 + 5));
    }
  }
  return cell;
}

// ---------------------------------------------------------------- marks

QImage tick() {
  return art(18, 18, [](QPainter& p) {
    QPainterPath t;
    t.moveTo(2.5, 9.5);
    t.lineTo(6.5, 14);
    t.lineTo(15, 3.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(QColor(0, 0, 128), 3.4));
    p.drawPath(t.translated(1.3, 1.3));
    p.setPen(pen(QColor(0, 200, 0), 3.2));
    p.drawPath(t);
    p.setPen(pen(QColor(140, 255, 140), 0.9));
    QPainterPath h;
    h.moveTo(3.2, 9.2);
    h.lineTo(6.4, 12.8);
    if (dense()) {
      // a darker edge round the stroke, and the highlight carried up the long arm
      QPainterPathStroker edge;
      edge.setWidth(3.2);
      edge.setCapStyle(Qt::RoundCap);
      edge.setJoinStyle(Qt::RoundJoin);
      p.setPen(pen(QColor(0, 120, 0), fine(0.5)));
      p.drawPath(edge.createStroke(t));
      p.setPen(pen(QColor(140, 255, 140), fine(0.9)));
      h.moveTo(7.3, 12.4);
      h.lineTo(14.2, 3.9);
    }
    p.drawPath(h);
  }, Qt::white);
}

QImage questionMark(int size, QColor colour, QColor outline, double outlineWidth) {
  QImage img = blank(size, size);
  Painter p(&img);
  QFont f("Liberation Sans");
  f.setBold(true);
  f.setPixelSize(100);
  QPainterPath path;
  path.addText(0, 0, f, "?");
  // fill the box's height, whatever the font's proportions
  QRectF br = path.boundingRect();
  const double k = (size - outlineWidth) / br.height();
  QTransform t;
  t.translate(size / 2.0, size / 2.0);
  t.scale(k, k);
  t.translate(-br.center().x(), -br.center().y());
  path = t.map(path);
  if (outlineWidth > 0) {
    p.setPen(pen(outline, outlineWidth));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(path);
  return img;
}

QImage ringedQuestion() {
  const int s = g_density;
  QImage img = blankArt(18, 18, Qt::white);
  ArtPainter p(&img);
  p.setPen(pen(QColor(0, 0, 210), fine(1.7)));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(9, 9), 7.9, 7.9);
  if (dense()) {  // a pale line inside the ring, as on an enamel badge
    p.setPen(pen(QColor(120, 150, 255), fine(0.5)));
    p.drawEllipse(QPointF(9, 9), 6.9, 6.9);
  }
  // the mark is drawn at its device size and copied pixel for pixel
  p.resetTransform();
  p.drawImage(3 * s, 3 * s, questionMark(12 * s, QColor(230, 0, 0), QColor(120, 0, 0), fine(0.6) * s));
  return img;
}

// ---------------------------------------------------------------- lettering

const QColor kLetterColours[] = {
    QColor(255, 40, 40),  QColor(255, 160, 0),  QColor(255, 240, 0),  QColor(60, 230, 60),
    QColor(0, 230, 240),  QColor(255, 90, 255), QColor(255, 255, 255), QColor(255, 120, 150),
};

// Writes `text` letter by letter in changing colours, with a dark rim and shadow.
void multicolour(QPainter& p, const QString& text, const QFont& font, QPointF origin,
                 QColor rim, double rimWidth, QPointF shadowOffset, QColor shadow) {
  QFontMetricsF fm(font);
  double x = origin.x();
  for (int i = 0; i < text.size(); ++i) {
    QPainterPath glyph;
    glyph.addText(x, origin.y(), font, text.mid(i, 1));
    p.setPen(pen(shadow, fine(rimWidth)));
    p.setBrush(shadow);
    p.drawPath(glyph.translated(shadowOffset));
    p.setPen(pen(rim, fine(rimWidth)));
    p.setBrush(kLetterColours[i % 8]);
    p.drawPath(glyph);
    x += fm.horizontalAdvance(text.mid(i, 1)) + 0.3;
  }
}

QFont letterFont(int px, bool bold, bool italic) {
  QFont f("Liberation Sans");
  f.setPixelSize(px);
  f.setBold(bold);
  f.setItalic(italic);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

double textWidth(const QString& text, const QFont& f) {
  QFontMetricsF fm(f);
  double w = 0;
  for (QChar c : text) w += fm.horizontalAdvance(c) + 0.3;
  return w;
}

// The colour `k` device pixels into a bevel whose 1x rings have the colours `ring`: at the
// higher densities each ring's several device rings shade into the next.
QColor bevelShade(const QColor (&ring)[3], int k) {
  if (!dense()) return ring[k];
  const double at = std::clamp((k + 0.5) / g_density - 0.5, 0.0, 2.0);
  const int i = std::min(int(at), 1);
  const double f = at - i;
  auto mix = [f](int a, int b) { return int(std::lround(a + (b - a) * f)); };
  return QColor(mix(ring[i].red(), ring[i + 1].red()), mix(ring[i].green(), ring[i + 1].green()),
                mix(ring[i].blue(), ring[i + 1].blue()));
}

QImage makerBanner() {
  QImage img = blankArt(123, 39, QColor(0, 80, 190));
  ArtPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(0, 0, 123, 39, vgrad(0, 39, QColor(40, 120, 235), QColor(0, 50, 150)));
  // bevel: light upper-left, dark lower-right, three pixels deep, drawn in device pixels
  const QColor light[] = {QColor(190, 225, 255), QColor(120, 180, 250), QColor(70, 140, 240)};
  const QColor dark[] = {QColor(0, 10, 50), QColor(0, 30, 90), QColor(0, 45, 125)};
  p.save();
  p.resetTransform();
  for (int i = 0; i < 3 * g_density; ++i) {
    int l = i, t = i, r = 123 * g_density - 1 - i, b = 39 * g_density - 1 - i;
    p.setPen(bevelShade(light, i));
    p.drawLine(l, t, r - 1, t);
    p.drawLine(l, t, l, b - 1);
    p.setPen(bevelShade(dark, i));
    p.drawLine(r, t, r, b);
    p.drawLine(l, b, r, b);
  }
  p.restore();
  p.setRenderHint(QPainter::Antialiasing, true);
  QFont f = letterFont(27, true, true);
  const QString name = "Quennick";
  double w = textWidth(name, f);
  multicolour(p, name, f, QPointF((123 - w) / 2.0 - 1, 29), QColor(0, 0, 40), 1.1,
              QPointF(1.6, 1.6), QColor(0, 20, 70));
  return img;
}

// ---------------------------------------------------------------- logo

// The maker's emblem: a red curled letter crossed by a green swoosh.
// Drawn inside the lower part of a 32 x 32 frame, leaving room for the glint.
void drawEmblem(QPainter& p) {
  // red curl: a thick stroke that rises, circles and rolls inward
  QPainterPath curl;
  curl.moveTo(7, 29);
  curl.cubicTo(3, 24, 4, 12, 13, 9.5);
  curl.cubicTo(22, 7.5, 28, 14, 26, 21);
  curl.cubicTo(24.5, 26.5, 17, 28, 14.5, 23.5);
  curl.cubicTo(12.5, 20, 16, 16.5, 19, 18.5);
  QPainterPathStroker st;
  st.setWidth(4.2);
  st.setCapStyle(Qt::RoundCap);
  st.setJoinStyle(Qt::RoundJoin);
  QPainterPath red = st.createStroke(curl).simplified();
  fillOutlined(p, red, vgrad(8, 30, QColor(255, 70, 60), QColor(180, 0, 0)), QColor(100, 0, 0), 0.9);
  // green swoosh: a crescent tapering at both ends
  QPainterPath sw;
  sw.moveTo(2, 25);
  sw.cubicTo(10, 15, 20, 11.5, 31, 12.5);
  sw.cubicTo(21, 14.5, 11, 19, 3.5, 27.5);
  sw.closeSubpath();
  fillOutlined(p, sw, hgrad(2, 31, QColor(0, 120, 0), QColor(60, 220, 60)), QColor(0, 70, 0), 0.9);
  if (dense()) {  // the sheen along the curl and the swoosh
    p.setBrush(Qt::NoBrush);
    p.save();
    p.setClipPath(red);
    p.setPen(pen(QColor(255, 160, 150, 200), fine(0.7)));
    p.drawPath(curl.translated(-0.6, -0.6));
    p.restore();
    p.setPen(pen(QColor(170, 255, 170, 210), fine(0.6)));
    QPainterPath sheen;
    sheen.moveTo(5, 23.6);
    sheen.cubicTo(12, 16.5, 20, 13.4, 28, 13.1);
    p.drawPath(sheen);
  }
}

void drawGlint(QPainter& p, int frame) {
  const QColor pale(255, 255, 170), gold(215, 170, 40);
  if (frame == 1) {
    fillOutlined(p, star4(25, 4.5, 4.5, 1.1), pale, gold, 0.8);
  } else {
    double y = frame == 0 ? 5.0 : 4.0;
    fillOutlined(p, ellipse(25, y, 1.2, 1.2), pale, gold, 0.8);
  }
}

// ---------------------------------------------------------------- window pieces

void drawHandleBall(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 60));
  p.drawEllipse(QPointF(17, 29.5), 10, 2);
  QRadialGradient g(QPointF(12, 10), 20);
  g.setColorAt(0, QColor(235, 250, 255));
  g.setColorAt(0.25, QColor(140, 215, 255));
  g.setColorAt(0.7, QColor(40, 150, 230));
  g.setColorAt(1, QColor(0, 80, 160));
  fillOutlined(p, ellipse(16, 15.5, 12.5, 12.5), g, QColor(0, 50, 110), 1.0);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 235));
  p.drawPath(ellipse(11.5, 9.5, 4, 2.6, -35));
  p.setBrush(QColor(255, 255, 255, 90));
  p.drawPath(ellipse(21, 23, 3.5, 1.6, -35));
  if (dense()) {  // light thrown back along the lower rim
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(QColor(170, 225, 255, 170), fine(0.6)));
    p.drawArc(QRectF(5, 4.5, 22, 22), -10 * 16, -70 * 16);
  }
}

void drawExitDoor(QPainter& p) {
  const QColor frameCol(90, 50, 20);
  p.setRenderHint(QPainter::Antialiasing, false);
  // doorway: dark room beyond
  p.setPen(frameCol);
  p.setBrush(QColor(20, 20, 30));
  p.drawRect(11, 3, 13, 26);
  p.setPen(QColor(60, 60, 70));
  p.drawLine(12, 28, 23, 28);
  p.setRenderHint(QPainter::Antialiasing, true);
  // the door leaf, swung open towards us on its right-hand hinge
  QPainterPath leaf = poly({{24.5, 3.5}, {30.5, 0.8}, {30.5, 31}, {24.5, 29.5}});
  fillOutlined(p, leaf, hgrad(24, 31, QColor(150, 85, 30), QColor(210, 140, 70)), frameCol, 1.0);
  p.setPen(pen(QColor(120, 65, 20), fine(0.8)));
  p.setBrush(Qt::NoBrush);
  if (dense()) {  // the grain of the wood
    p.save();
    p.setClipPath(leaf);
    p.setPen(pen(QColor(170, 100, 40), fine(0.4)));
    for (double x : {25.6, 27.4, 29.8}) p.drawLine(QPointF(x, 0), QPointF(x + 0.4, 32));
    p.restore();
    p.setPen(pen(QColor(120, 65, 20), fine(0.8)));
  }
  p.drawPath(poly({{26, 6}, {29, 4.5}, {29, 14}, {26, 14.5}}));
  p.drawPath(poly({{26, 17.5}, {29, 17.5}, {29, 27.5}, {26, 26.5}}));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 220, 60));
  p.drawEllipse(QPointF(29.2, 16), 0.9, 0.9);
  // cyan arrow into the doorway
  QPainterPath arrow = poly({{1, 14}, {11, 14}, {11, 9.5}, {19.5, 17}, {11, 24.5}, {11, 20}, {1, 20}});
  fillOutlined(p, arrow, vgrad(9, 25, QColor(160, 255, 255), QColor(0, 200, 220)), QColor(0, 60, 90), 1.0);
  if (dense()) {  // a highlight along the arrow's upper edge
    p.setPen(pen(QColor(230, 255, 255), fine(0.6)));
    p.drawLine(QPointF(1.8, 14.9), QPointF(11.8, 14.9));
    p.drawLine(QPointF(11.9, 11.4), QPointF(17.6, 16.5));
  }
}

QImage background() {
  // Integer frequencies over the 72-pixel period make the tile repeat exactly, at every
  // density: the denser tiles sample the same field between the 1x pixels.
  const int s = g_density, n = 72 * s;
  QImage img(n, n, QImage::Format_RGB32);
  auto w = [](double x, double y, int fx, int fy, double ph) {
    return std::sin(2 * kPi * (fx * x + fy * y) / 72.0 + ph);
  };
  for (int py = 0; py < n; ++py)
    for (int px = 0; px < n; ++px) {
      // the device pixel's centre on the 1x grid, whose pixels sample the field at their corner
      const double x = dense() ? (px + 0.5) / s - 0.5 : px, y = dense() ? (py + 0.5) / s - 0.5 : py;
      double turb = 1.2 * w(x, y, 1, 1, 0.3) + 0.8 * w(x, y, 2, -1, 1.7) +
                    0.5 * w(x, y, 3, 2, 4.1) + 0.3 * w(x, y, -4, 5, 2.2) +
                    0.2 * w(x, y, 7, 3, 0.8) + 0.12 * w(x, y, -9, 8, 3.3);
      if (dense()) turb += 0.07 * w(x, y, 13, -11, 0.6) + 0.05 * w(x, y, -17, 14, 2.9);  // finer veining
      double v = std::sin(2 * kPi * (1 * x + 2 * y) / 72.0 + 2.4 * turb);
      double vein = std::pow(0.5 + 0.5 * v, 5.0);  // light veins
      double deep = std::pow(0.5 - 0.5 * v, 4.0);  // darker troughs between them
      double cloud = 0.5 * w(x, y, 1, -2, 1.5 * turb) + 0.25 * w(x, y, 3, 1, 0.4);
      double shade = 1.1 * vein - 0.55 * deep + 0.3 * cloud;  // around 0: the window's own blue
      if (dense()) shade += 0.12 * w(x, y, 23, 19, 1.3) * w(x, y, -21, 25, 0.2);  // grain of the stone
      int r = std::clamp(int(std::lround(8 + 38 * shade)), 0, 255);
      int g = std::clamp(int(std::lround(128 + 30 * shade)), 0, 255);
      int b = std::clamp(int(std::lround(192 + 26 * shade)), 0, 255);
      img.setPixel(px, py, qRgb(r, g, b));
    }
  return img;
}

void drawMug(QPainter& p) {
  const QColor line(50, 50, 55);
  // handle
  QPainterPath handle;
  handle.addEllipse(QPointF(23, 17.5), 6, 6.5);
  QPainterPath hole;
  hole.addEllipse(QPointF(23, 17.5), 3.4, 4.0);
  fillOutlined(p, handle.subtracted(hole), hgrad(20, 29, QColor(200, 200, 205), QColor(110, 110, 118)), line);
  // body
  QPainterPath body;
  body.moveTo(5, 8);
  body.lineTo(5, 26.5);
  body.cubicTo(5, 30.5, 23, 30.5, 23, 26.5);
  body.lineTo(23, 8);
  body.closeSubpath();
  QLinearGradient g(5, 0, 23, 0);
  g.setColorAt(0, QColor(130, 130, 138));
  g.setColorAt(0.3, QColor(225, 225, 230));
  g.setColorAt(0.55, QColor(185, 185, 192));
  g.setColorAt(1, QColor(100, 100, 108));
  fillOutlined(p, body, g, line);
  // rim and the dark inside
  fillOutlined(p, ellipse(14, 8, 9, 2.6), QColor(170, 170, 178), line);
  fillOutlined(p, ellipse(14, 8.2, 7.5, 1.7), QColor(70, 70, 76), QColor(70, 70, 76), 0);
  if (dense()) {  // the glaze catches the light down the body and round the handle
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(QColor(250, 250, 252, 200), fine(0.8)));
    p.drawLine(QPointF(9.2, 11.5), QPointF(9.2, 26.5));
    p.setPen(pen(QColor(240, 240, 245, 170), fine(0.5)));
    p.drawArc(QRectF(18, 12, 10, 11), 5 * 16, 70 * 16);
  }
}

void drawBlock(QPainter& p) {
  const QColor line(70, 45, 0);
  // shadow on the ground, cast to the right
  fillOutlined(p, poly({{17, 29}, {22, 25}, {31.5, 22}, {31.5, 27}, {26.5, 31.5}, {8, 31.5}, {5, 29}}),
               QColor(95, 95, 100, 225), Qt::transparent, 0);
  // faces of an upright box in oblique view
  QPainterPath front = poly({{5, 9}, {17, 9}, {17, 29}, {5, 29}});
  QPainterPath side = poly({{17, 9}, {22, 5}, {22, 25}, {17, 29}});
  QPainterPath top = poly({{5, 9}, {10, 5}, {22, 5}, {17, 9}});
  fillOutlined(p, front, hgrad(5, 17, QColor(255, 240, 90), QColor(245, 200, 0)), line);
  fillOutlined(p, side, QColor(200, 150, 0), line);
  fillOutlined(p, top, QColor(255, 255, 255), line);
  // brown band round the middle
  fillOutlined(p, poly({{5, 16}, {17, 16}, {17, 20}, {5, 20}}), QColor(140, 80, 20), line, 0.8);
  fillOutlined(p, poly({{17, 16}, {22, 12}, {22, 16}, {17, 20}}), QColor(100, 55, 10), line, 0.8);
  if (dense()) {  // light along the front edges
    p.setPen(pen(QColor(255, 255, 220), fine(0.5)));
    p.drawLine(QPointF(5.7, 9.7), QPointF(16.3, 9.7));
    p.drawLine(QPointF(5.7, 10), QPointF(5.7, 15.3));
    p.drawLine(QPointF(5.7, 20.7), QPointF(5.7, 28.3));
  }
}

// ---------------------------------------------------------------- splash and icons

QImage splashBanner() {
  QImage img = blankArt(244, 114, Qt::white);
  ArtPainter p(&img);
  // the board in perspective, as a line drawing
  const QColor lineCol(120, 140, 185);
  QPointF tl(70, 58), tr(174, 58), bl(14, 111), br(230, 111);
  auto lerp = [](QPointF a, QPointF b, double t) { return a + (b - a) * t; };
  p.setPen(pen(lineCol, fine(1.0)));
  p.setBrush(QColor(235, 242, 255));
  p.drawPolygon(QPolygonF({tl, tr, br, bl}));
  for (int i = 1; i < 6; ++i) {
    double t = i / 6.0;
    p.drawLine(lerp(tl, tr, t), lerp(bl, br, t));
  }
  for (int j = 1; j < 5; ++j) {
    double t = j / 5.0;
    double tt = t * t * 0.35 + t * 0.65;  // rows grow towards the viewer
    p.drawLine(lerp(tl, bl, tt), lerp(tr, br, tt));
  }
  // two animals standing on the board
  p.save();
  p.translate(22, 62);
  p.scale(44 / 32.0, 44 / 32.0);
  drawPenguin(p);
  p.restore();
  p.save();
  p.translate(180, 66);
  p.scale(-40 / 32.0, 40 / 32.0);
  p.translate(-32, 0);
  drawRabbit(p);
  p.restore();
  // maker's name above the title
  QFont small = letterFont(17, true, true);
  const QString maker = "Quennick";
  multicolour(p, maker, small, QPointF((244 - textWidth(maker, small)) / 2.0, 19), QColor(20, 20, 60), 0.9,
              QPointF(1, 1), QColor(150, 150, 170));
  // the title
  QFont big = letterFont(46, true, false);
  QPainterPath title;
  title.addText(0, 0, big, "Zoravel");
  QRectF bb = title.boundingRect();
  title.translate((244 - bb.width()) / 2.0 - bb.left(), 64 - bb.bottom());
  p.setPen(pen(QColor(120, 120, 140, 150), 3));
  p.setBrush(QColor(120, 120, 140, 150));
  p.drawPath(title.translated(2.5, 2.5));
  QLinearGradient tg(0, title.boundingRect().top(), 0, title.boundingRect().bottom());
  tg.setColorAt(0, QColor(90, 170, 255));
  tg.setColorAt(0.5, QColor(0, 90, 210));
  tg.setColorAt(1, QColor(0, 40, 130));
  p.setPen(pen(QColor(0, 20, 70), fine(1.6)));
  p.setBrush(tg);
  p.drawPath(title);
  if (dense()) {  // a light line inside the top of the lettering
    p.save();
    p.setClipPath(title);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(QColor(200, 230, 255, 200), fine(0.8)));
    p.drawPath(title.translated(0.9, 1.2));
    p.restore();
  }
  return img;
}

void drawRedGreenFigures(QPainter& p) {
  auto figure = [&](double cx, double top, double s, QColor c) {
    QPainterPath body;
    body.moveTo(cx - 6 * s, top + 20 * s);
    body.cubicTo(cx - 6 * s, top + 10 * s, cx - 4 * s, top + 8.5 * s, cx, top + 8.5 * s);
    body.cubicTo(cx + 4 * s, top + 8.5 * s, cx + 6 * s, top + 10 * s, cx + 6 * s, top + 20 * s);
    body.closeSubpath();
    QLinearGradient g(cx - 6 * s, 0, cx + 6 * s, 0);
    g.setColorAt(0, c.lighter(150));
    g.setColorAt(1, c.darker(140));
    fillOutlined(p, body, g, c.darker(300));
    QRadialGradient hg(QPointF(cx - 1.2 * s, top + 3 * s), 4.5 * s);
    hg.setColorAt(0, c.lighter(170));
    hg.setColorAt(1, c);
    fillOutlined(p, ellipse(cx, top + 4.2 * s, 3.8 * s, 3.8 * s), hg, c.darker(300));
    if (dense()) {  // faces, where there are pixels for them
      p.setPen(Qt::NoPen);
      p.setBrush(c.darker(300));
      p.drawEllipse(QPointF(cx - 1.3 * s, top + 3.7 * s), 0.45 * s, 0.55 * s);
      p.drawEllipse(QPointF(cx + 1.3 * s, top + 3.7 * s), 0.45 * s, 0.55 * s);
      p.setBrush(Qt::NoBrush);
      p.setPen(pen(c.darker(300), fine(0.45)));
      p.drawArc(QRectF(cx - 1.6 * s, top + 3.8 * s, 3.2 * s, 2.4 * s), -30 * 16, -120 * 16);
    }
  };
  figure(21, 3, 1.0, QColor(0, 170, 0));
  figure(11, 9.5, 1.05, QColor(220, 20, 20));
}

// A small purple rabbit, drawn into `box` on the painter's current grid.
void purpleRabbit(QPainter& p, QRectF box) {
  p.save();
  p.translate(box.topLeft());
  p.scale(box.width() / 32.0, box.height() / 32.0);
  QRadialGradient g(QPointF(11, 12), 22);
  g.setColorAt(0, QColor(220, 140, 255));
  g.setColorAt(0.5, QColor(150, 40, 200));
  g.setColorAt(1, QColor(90, 0, 130));
  fillOutlined(p, rabbitShape(), g, QColor(50, 0, 70), 32.0 / box.width() * 0.9);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(7.3, 14.3), 1.8, 1.8);
  p.restore();
}

// The purple rabbit as whole pixels for the 16 x 16 icons, sitting and facing left.
const std::vector<const char*> kRabbitSmall = {
    "..k......",
    ".klkk....",
    ".klklk...",
    ".kpppk...",
    "kwppppkk.",
    "kpppppppk",
    ".kppppplk",
    ".kpkpppk.",
    ".kkkkkk..",
};
const std::vector<const char*> kRabbitLarge = {
    "..k.........",
    ".klkk.......",
    ".klklk......",
    ".klklk......",
    ".kpppk......",
    "kpwppkkkk...",
    "kppppppppk..",
    ".kpppppppplk",
    "..kppppppplk",
    "..kppppppppk",
    ".kpkpppppkk.",
    ".kkkkkkkk...",
};

QImage windowIcon32() {
  QImage img = blank(32, 32);
  Painter p(&img);
  QPen dashed(QColor(140, 140, 140), 2.0);
  dashed.setDashPattern({2.0, 1.5});
  p.setPen(dashed);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(15, 15.5), 11, 11);
  p.drawImage(7, 7, questionMark(16, QColor(255, 0, 255), QColor(90, 0, 90), 1.6));
  ball(p, 26.5, 5.5, 4.3, QColor(230, 0, 0), QColor(100, 0, 0));
  ball(p, 4.2, 16, 3.7, QColor(0, 60, 255), QColor(0, 0, 100));
  purpleRabbit(p, QRectF(19, 19, 13, 13));
  return img;
}

QImage windowIcon16() {
  QImage img = blank(16, 16);
  const std::map<char, QColor> ink = {
      {'k', QColor(50, 0, 70)},   {'p', QColor(150, 40, 200)}, {'l', QColor(210, 130, 255)},
      {'w', QColor(255, 255, 255)}, {'y', QColor(255, 240, 0)},  {'o', QColor(160, 110, 0)},
      {'b', QColor(0, 60, 255)},  {'n', QColor(0, 0, 110)},
  };
  plot(img, 0, 0, {
      "yo..yo...bbbb.",
      ".yoyo...bb..bb",
      "..yo.........bb",
      ".yoyo.......bb.",
      "yo..yo.....bb..",
      "...........bb..",
      "...............",
      "...........bb..",
  }, ink);
  plot(img, 3, 4, kRabbitLarge, ink);
  return img;
}

// The application icon: a question mark in a grey ring hung with a red and a
// blue ball, a few sparkles and the purple rabbit at the bottom right.
QImage appIcon32() {
  QImage img = blank(32, 32);
  Painter p(&img);
  QRadialGradient rg(QPointF(13, 12), 16);
  rg.setColorAt(0, QColor(240, 240, 240));
  rg.setColorAt(1, QColor(110, 110, 115));
  QPainterPath ring = ellipse(15, 15, 12, 12).subtracted(ellipse(15, 15, 8.8, 8.8));
  fillOutlined(p, ring, rg, QColor(60, 60, 65), 0.8);
  p.drawImage(8, 7, questionMark(15, QColor(255, 0, 200), QColor(90, 0, 80), 1.4));
  // the balls hang from the ring on short threads
  p.setPen(pen(QColor(60, 60, 65), 0.8));
  p.drawLine(QPointF(5.5, 21.5), QPointF(4.5, 25));
  p.drawLine(QPointF(24.5, 7.5), QPointF(27, 5.5));
  ball(p, 4.5, 27, 3.6, QColor(0, 70, 255), QColor(0, 0, 100));
  ball(p, 27.5, 4.5, 3.6, QColor(235, 0, 0), QColor(100, 0, 0));
  fillOutlined(p, star4(4, 4.5, 3.8, 0.9), QColor(255, 255, 150), QColor(200, 150, 0), 0.7);
  fillOutlined(p, star4(29, 14.5, 2.8, 0.8), QColor(255, 255, 150), QColor(200, 150, 0), 0.7);
  fillOutlined(p, star4(13, 29, 2.6, 0.7), QColor(255, 255, 150), QColor(200, 150, 0), 0.7);
  purpleRabbit(p, QRectF(18, 18, 14, 14));
  return img;
}

QImage appIcon16() {
  QImage img = blank(16, 16);
  {
    Painter p(&img);
    QRadialGradient rg(QPointF(5, 4.5), 8);
    rg.setColorAt(0, QColor(235, 235, 235));
    rg.setColorAt(1, QColor(105, 105, 110));
    QPainterPath ring = ellipse(6.5, 6.5, 6.2, 6.2).subtracted(ellipse(6.5, 6.5, 4.3, 4.3));
    fillOutlined(p, ring, rg, QColor(70, 70, 75), 0);
    ball(p, 13.3, 2.4, 2.3, QColor(235, 0, 0), QColor(110, 0, 0));
    ball(p, 2.3, 13.3, 2.3, QColor(0, 70, 255), QColor(0, 0, 110));
  }
  const std::map<char, QColor> ink = {
      {'m', QColor(255, 0, 200)}, {'M', QColor(110, 0, 90)}, {'y', QColor(255, 235, 60)},
      {'k', QColor(55, 0, 75)},   {'p', QColor(150, 40, 200)}, {'l', QColor(215, 140, 255)},
      {'w', QColor(255, 255, 255)},
  };
  // question mark
  plot(img, 4, 2, {
      ".mmmm.",
      "mm..mm",
      "....mm",
      "...mmM",
      "..mmM.",
      "..mm..",
      "......",
      "..mm..",
  }, ink);
  // sparkles
  plot(img, 0, 0, {".y.", "yyy", ".y."}, ink);
  plot(img, 13, 6, {".y.", "yyy", ".y."}, ink);
  plot(img, 5, 15, {"y"}, ink);
  plot(img, 7, 7, kRabbitSmall, ink);
  return img;
}

// The application icon at a larger size for the desktop's icon theme, drawn from the 32-pixel
// design: its geometry grows with the size, its lines more slowly (by the size's 0.65th power),
// so that they stay fine instead of turning into thick scaled-up pixels.
QImage appIconAt(int size) {
  const double k = size / 32.0, s = std::pow(k, 0.65), u = k / s;
  QImage img = blank(size, size);
  Painter p(&img);
  p.scale(s, s);
  QRadialGradient rg(QPointF(13 * u, 12 * u), 16 * u);
  rg.setColorAt(0, QColor(240, 240, 240));
  rg.setColorAt(1, QColor(110, 110, 115));
  QPainterPath ring =
      ellipse(15 * u, 15 * u, 12 * u, 12 * u).subtracted(ellipse(15 * u, 15 * u, 8.8 * u, 8.8 * u));
  fillOutlined(p, ring, rg, QColor(60, 60, 65), 0.8);
  {
    // the lettering is rendered at the icon's own resolution
    p.save();
    p.resetTransform();
    p.drawImage(QPoint(int(std::lround(8 * k)), int(std::lround(7 * k))),
                questionMark(int(std::lround(15 * k)), QColor(255, 0, 200), QColor(90, 0, 80), 1.4 * s));
    p.restore();
  }
  p.setPen(pen(QColor(60, 60, 65), 0.8));
  p.drawLine(QPointF(5.5 * u, 21.5 * u), QPointF(4.5 * u, 25 * u));
  p.drawLine(QPointF(24.5 * u, 7.5 * u), QPointF(27 * u, 5.5 * u));
  ball(p, 4.5 * u, 27 * u, 3.6 * u, QColor(0, 70, 255), QColor(0, 0, 100));
  ball(p, 27.5 * u, 4.5 * u, 3.6 * u, QColor(235, 0, 0), QColor(100, 0, 0));
  const QColor spark(255, 255, 150), sparkRim(200, 150, 0);
  fillOutlined(p, star4(4 * u, 4.5 * u, 3.8 * u, 0.9 * u), spark, sparkRim, 0.7);
  fillOutlined(p, star4(29 * u, 14.5 * u, 2.8 * u, 0.8 * u), spark, sparkRim, 0.7);
  fillOutlined(p, star4(13 * u, 29 * u, 2.6 * u, 0.7 * u), spark, sparkRim, 0.7);
  purpleRabbit(p, QRectF(18 * u, 18 * u, 14 * u, 14 * u));
  return img;
}

// ---------------------------------------------------------------- contact sheet

QImage scaledUp(const QImage& img, int k) {
  return img.scaled(img.width() * k, img.height() * k, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

int contactSheet(const QString& outPath, const QString& dir) {
  QDir d(dir);
  QStringList names = d.entryList({"*.png", "*.bmp"}, QDir::Files, QDir::Name);
  if (names.isEmpty()) {
    std::fprintf(stderr, "gen_assets: no pictures in %s\n", qPrintable(dir));
    return 1;
  }
  QImage tile(d.filePath("background.bmp"));
  if (tile.isNull()) tile = background();
  std::vector<QImage> pics;
  std::vector<int> zoom;  // 4x for the 1x pictures; the denser art less, to about the same size
  int maxW = 0, maxBigW = 0;
  int height = 8;
  for (const QString& n : names) {
    pics.emplace_back(d.filePath(n));
    pics.back().setDevicePixelRatio(1);  // shown by its pixels, whatever its @Nx name says
    zoom.push_back(n.contains("@3x") ? 1 : n.contains("@2x") ? 2 : 4);
    maxW = std::max(maxW, pics.back().width());
    maxBigW = std::max(maxBigW, pics.back().width() * zoom.back());
    height += std::max(pics.back().height() * zoom.back(), 14) + 12;
  }
  const int labelW = 200, colW = maxW + 12, bigW = maxBigW + 12;
  const int width = labelW + 2 * colW + 2 * bigW + 8;
  height += 315 + 24;
  QImage sheet = blank(width, height, QColor(235, 235, 235));
  QPainter p(&sheet);
  QFont f = letterFont(12, false, false);
  p.setFont(f);
  auto tiled = [&](QRect r) {
    p.save();
    p.setClipRect(r);
    p.fillRect(r, QColor(0, 128, 192));
    for (int y = r.top(); y < r.bottom(); y += tile.height())
      for (int x = r.left(); x < r.right(); x += tile.width()) p.drawImage(x, y, tile);
    p.restore();
  };
  int y = 8;
  for (size_t i = 0; i < pics.size(); ++i) {
    const QImage& img = pics[i];
    const int k = zoom[i];
    int rowH = std::max(img.height() * k, 14);
    p.setPen(Qt::black);
    p.drawText(QRect(6, y, labelW - 8, 14), Qt::AlignLeft | Qt::AlignVCenter,
               QString("%1 %2x%3").arg(names[i]).arg(img.width()).arg(img.height()));
    int x = labelW;
    QRect cell(x, y - 4, colW, rowH + 8);
    p.fillRect(cell, Qt::white);
    p.drawImage(x + 6, y, img);
    x += colW;
    tiled(QRect(x, y - 4, colW, rowH + 8));
    p.drawImage(x + 6, y, img);
    x += colW;
    p.fillRect(QRect(x, y - 4, bigW, rowH + 8), Qt::white);
    p.drawImage(x + 6, y, scaledUp(img, k));
    x += bigW;
    tiled(QRect(x, y - 4, bigW, rowH + 8));
    p.drawImage(x + 6, y, scaledUp(img, k));
    y += rowH + 12;
  }
  // the background as the window shows it: 7 x 5 tiles from the top-left
  y += 8;
  p.setPen(Qt::black);
  p.drawText(QRect(6, y, labelW - 8, 14), Qt::AlignLeft, "window 447x315");
  tiled(QRect(labelW, y, 447, 315));
  if (!sheet.save(outPath)) {
    std::fprintf(stderr, "gen_assets: cannot write %s\n", qPrintable(outPath));
    return 1;
  }
  return 0;
}

// ---------------------------------------------------------------- all pictures

// The pictures of the three windows at the current density, each under its 1x name with
// the density's @Nx before the extension.
void drawWindowPictures() {
  QImage strip = blankArt(96, 16, Qt::white);
  {
    QPainter sp(&strip);
    for (int i = 0; i < 6; ++i) {
      QImage icon = animalIcon(kAnimals[i].draw);
      saveIcon(icon, kAnimals[i].file, 256);
      sp.drawImage(16 * g_density * i, 0, animalCell(i, icon));
    }
  }
  saveBitmap(strip, "collection.bmp", 256);

  saveBitmap(tick(), "tick.bmp", 16);
  saveBitmap(ringedQuestion(), "cross.bmp", 16);
  saveBitmap(makerBanner(), "quennick.bmp", 256);

  saveIcon(art(32, 32, drawEmblem), "logo_mark.png", 256);
  QImage logo = blankArt(96, 32, Qt::white);
  {
    ArtPainter lp(&logo);
    for (int f = 0; f < 3; ++f) {
      lp.save();
      lp.translate(32 * f, 0);
      drawEmblem(lp);
      drawGlint(lp, f);
      lp.restore();
    }
  }
  saveBitmap(logo, "logo.bmp", 16);

  saveIcon(art(32, 32, drawHandleBall), "move_handle.png", 256);
  saveIcon(art(32, 32, drawExitDoor), "exit_door.png", 16);
  saveBitmap(background(), "background.bmp", 16);
  saveIcon(art(32, 32, drawMug), "mug.png", 256);
  saveIcon(art(32, 32, drawBlock), "block.png", 256);

  saveBitmap(splashBanner(), "splash_banner.bmp", 256);
  saveIcon(art(32, 32, drawRedGreenFigures), "about_icon.png", 256);
}

int generate(const QString& outDir) {
  g_outDir = outDir;
  QDir().mkpath(outDir);

  // 1x, then the art for screens of two and three device pixels a pixel (Qt's @2x and @3x).
  for (int density : {1, 2, 3}) {
    g_density = density;
    drawWindowPictures();
  }
  g_density = 1;
  // The window and application icons are 1x only: the window system picks among their sizes.
  saveIcon(windowIcon16(), "window_icon_16.png", 16);
  saveIcon(windowIcon32(), "window_icon_32.png", 16);
  QImage app16 = appIcon16(), app32 = appIcon32();
  saveIcon(app16, "app_icon_16_16c.png", 16);
  saveIcon(app16, "app_icon_16_256c.png", 256);
  saveIcon(app32, "app_icon_32_16c.png", 16);
  saveIcon(app32, "app_icon_32_256c.png", 256);
  // the larger sizes of the icon theme, in full colour; not embedded in the game
  QDir(outDir).mkpath("hicolor");
  for (int size : {48, 64, 128, 256}) save(appIconAt(size), QString("hicolor/zoravel-%1.png").arg(size));
  // and the sizes an installed web app asks of its manifest
  QDir(outDir).mkpath("web");
  for (int size : {192, 512}) save(appIconAt(size), QString("web/zoravel-%1.png").arg(size));
  return g_ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 4 && args[1] == "--contact-sheet") return contactSheet(args[2], args[3]);
  if (args.size() == 2 && !args[1].startsWith("-")) return generate(args[1]);
  std::fprintf(stderr, "usage: gen_assets OUTDIR\n       gen_assets --contact-sheet OUT.png ASSETS_DIR\n");
  return 2;
}
