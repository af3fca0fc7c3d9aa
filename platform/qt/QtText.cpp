#include "platform/qt/QtText.h"
#include "platform/qt/QtConvert.h"
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace {

// The last font asked for, kept: a paint measures and draws one font many times in a row.
struct FontCache {
    core::TTypeface face;
    std::optional<QFont> font;
    std::optional<QFontMetrics> metrics;
    int leading = 0; // what a text box adds to the metrics' height

    const QFontMetrics &use(const core::TTypeface &s)
    {
        if (!font || !(s == face)) {
            face = s;
            font = ToQFont(s);
            metrics.emplace(*font);
            // A text box sets its lines the unrounded height apart, rounded up as a whole.
            const QFontMetricsF exact(*font);
            leading = std::max(0, int(std::ceil(exact.ascent() + exact.descent())) - metrics->height());
        }
        return *metrics;
    }
};

FontCache &cache()
{
    static FontCache c;
    return c;
}

QString text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

constexpr size_t kLongestNumber = 32;

bool isNumber(std::string_view utf8)
{
    return !utf8.empty() && utf8.size() <= kLongestNumber &&
           std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number's digits, 0 to 9, read as the table reads them.
struct Digits {
    std::string_view utf8;
    int operator[](qsizetype i) const { return utf8[size_t(i)] - '0'; }
};
Digits digits(std::string_view utf8) { return {utf8}; }

// Qt draws a glyph from its cache below this size in device pixels, and from its outline at
// and above it, where a glyph run and a string are not filled alike.
int cachedGlyphSize()
{
    static const int size = [] {
        const int set = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
        return set > 0 ? std::min(set, 64) : 64;
    }();
    return size;
}

// Every run of three digits once, in 1002 digits: a de Bruijn cycle of them (the least
// rotations of the runs, in order), its first two digits again at the end.
QString everyRunOfThreeDigits()
{
    QString s;
    int a[4] = {};
    std::function<void(int, int)> next = [&](int t, int p) {
        if (t > 3) {
            if (3 % p == 0)
                for (int j = 1; j <= p; ++j)
                    s += QChar(char16_t(u'0' + a[j]));
            return;
        }
        a[t] = a[t - p];
        next(t + 1, p);
        for (int j = a[t - p] + 1; j < 10; ++j) {
            a[t] = j;
            next(t + 1, t);
        }
    };
    next(1, 1);
    return s + s.left(2);
}

// A length in whole 64ths of a pixel, Qt's unit for placing glyphs, or nothing.
std::optional<int> sixtyFourths(qreal v)
{
    const qreal n = v * 64;
    if (n != std::floor(n) || std::abs(n) > (1 << 24))
        return std::nullopt;
    return int(n);
}

} // namespace

// The clock shows a new number each second, and Qt shapes each new text it measures or draws
// (HarfBuzz, cold once a second). A face's digits are laid out once, every run of three of
// them and every one and two alone, and a number is then set from that: each digit's glyph,
// its advance and its offset from the pen as Qt gave them to that digit between the same
// neighbours (kerning takes from both glyphs of a pair and moves the second; the advances are
// rounded each). That holds where a digit's place depends on its neighbours alone, which a
// second layout, of the runs in the reverse order, is checked against; a face where it does
// not hold, or with a line Qt draws under or through its texts, keeps Qt's own path.
struct TQtTextRenderer::Figures {
    static constexpr int kEdge = 10; // no digit there: the text's start or end

    QRawFont raw;
    int ascent = 0;
    quint32 glyph[10] = {};
    // In 64ths of a pixel, by the digit before, the digit, the digit after.
    int advance[11][10][11] = {};
    int offset[11][10][11] = {};

    // The pen before each digit and its glyph's x, and the whole advance (64ths).
    template <typename Text, typename Each> int set(const Text &digits, qsizetype n, Each &&each) const
    {
        int pen = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const int before = i > 0 ? digits[i - 1] : kEdge, d = digits[i], after = i + 1 < n ? digits[i + 1] : kEdge;
            each(i, d, pen + offset[before][d][after]);
            pen += advance[before][d][after];
        }
        return pen;
    }

    // The device pixels Qt sets for each digit at a ratio, from the glyph's origin, and how far
    // it moves them for a glyph placed a fraction of a pixel on (by 64ths): learned from Qt's
    // own drawing, where every pixel is either the pen's colour or untouched.
    struct Stamps {
        bool usable = true;
        std::vector<QPoint> ink[10];
        std::optional<int> shift[64];
    };
    std::map<int, Stamps> stamps; // by ratio

    // A glyph run of one digit at `at` (64ths) beyond `origin`, in white on black.
    QImage drawn(int ratio, QPoint origin, int digit, int at, const QSize &size) const
    {
        QImage image(size * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::black);
        QPainter p(&image);
        p.setPen(Qt::white);
        const quint32 g = glyph[digit];
        const QPointF pos(at / 64.0, 0);
        QGlyphRun run;
        run.setRawFont(raw);
        run.setRawData(&g, &pos, 1);
        p.drawGlyphRun(origin, run);
        return image;
    }
    // The pixels of `image` that the pen set, from `origin` in device pixels; nothing where a
    // pixel is neither.
    static std::optional<std::vector<QPoint>> inkOf(const QImage &image, QPoint origin)
    {
        std::vector<QPoint> ink;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = row[x] & 0xFFFFFF;
                if (c == 0xFFFFFF)
                    ink.push_back(QPoint(x, y) - origin);
                else if (c != 0)
                    return std::nullopt;
            }
        }
        return ink;
    }

    Stamps &stampsAt(int ratio)
    {
        auto it = stamps.find(ratio);
        if (it != stamps.end())
            return it->second;
        Stamps &s = stamps[ratio];
        const QSize size = box();
        for (int d = 0; d < 10 && s.usable; ++d) {
            const auto ink = inkOf(drawn(ratio, origin(), d, 0, size), origin() * ratio);
            s.usable = ink && !ink->empty();
            if (s.usable)
                s.ink[d] = *ink;
        }
        s.shift[0] = 0;
        // The fractions the table places digits at, learned now rather than at a clock's tick:
        // with whole advances, those of the offsets.
        bool whole = true;
        for (const auto &before : advance)
            for (const auto &digit : before)
                for (int a : digit)
                    whole = whole && a % 64 == 0;
        for (const auto &before : offset)
            for (const auto &digit : before)
                for (int o : digit)
                    if (whole && s.usable)
                        shiftAt(s, ratio, ((o % 64) + 64) % 64);
        return s;
    }
    // How far Qt moves every digit placed `fraction` 64ths on, or nothing where it draws one of
    // them otherwise than moved whole.
    std::optional<int> shiftAt(Stamps &s, int ratio, int fraction)
    {
        if (s.shift[fraction] || !s.usable)
            return s.shift[fraction];
        std::optional<int> shift;
        const QSize size = box();
        for (int d = 0; d < 10; ++d) {
            const auto ink = inkOf(drawn(ratio, origin(), d, fraction, size), origin() * ratio);
            bool moved = ink && ink->size() == s.ink[d].size() && !ink->empty();
            const int dx = moved ? ink->front().x() - s.ink[d].front().x() : 0;
            for (size_t i = 0; moved && i < ink->size(); ++i)
                moved = (*ink)[i] == s.ink[d][i] + QPoint(dx, 0);
            if (!moved || (shift && *shift != dx)) {
                s.usable = false; // this face at this ratio keeps Qt's own drawing
                return std::nullopt;
            }
            shift = dx;
        }
        s.shift[fraction] = shift;
        return shift;
    }
    QSize box() const { return QSize(4 * ascent + 8, 3 * ascent + 8); }
    QPoint origin() const { return QPoint(ascent + 4, 2 * ascent + 4); }
};

namespace {

// A text's digits, 0 to 9.
std::vector<int> digitsOf(const QString &s)
{
    std::vector<int> d;
    for (QChar c : s)
        d.push_back(c.unicode() - u'0');
    return d;
}

// Qt's layout of a string of digits on one line: each digit's glyph, its x and (with `pens`)
// the pen before it, in 64ths, with the pen at the end; or nothing where it is not one glyph a
// digit, from one face, on one baseline, at whole 64ths.
struct Laid {
    std::vector<int> pen, x; // 64ths; pen has the end as well
    QList<quint32> glyphs;
    QRawFont raw;
};

std::optional<Laid> layOut(const QFont &font, const QString &digits, bool pens)
{
    QTextLayout layout(digits, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid() || line.textLength() != digits.size())
        return std::nullopt;
    const QList<QGlyphRun> runs = line.glyphRuns();
    if (runs.size() != 1 || runs.front().glyphIndexes().size() != digits.size() ||
        runs.front().positions().size() != digits.size())
        return std::nullopt;
    Laid laid;
    laid.raw = runs.front().rawFont();
    laid.glyphs = runs.front().glyphIndexes();
    const QList<QPointF> at = runs.front().positions();
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const auto x = sixtyFourths(at[i].x());
        if (!x || at[i].y() != at[0].y())
            return std::nullopt;
        laid.x.push_back(*x);
    }
    for (qsizetype i = 0; pens && i <= digits.size(); ++i) {
        const auto pen = sixtyFourths(line.cursorToX(int(i)));
        if (!pen)
            return std::nullopt;
        laid.pen.push_back(*pen);
    }
    if (!pens) {
        const auto end = sixtyFourths(line.cursorToX(int(digits.size())));
        if (!end)
            return std::nullopt;
        laid.pen.push_back(*end);
    }
    return laid;
}

// The table of a font's digits from Qt's layouts, or nothing where Qt sets them otherwise.
std::unique_ptr<TQtTextRenderer::Figures> learnFigures(const QFont &font)
{
    if (font.underline() || font.overline() || font.strikeOut())
        return nullptr;
    auto f = std::make_unique<TQtTextRenderer::Figures>();
    bool known[10] = {};
    // Learns the digits of a layout between their neighbours, texts' ends included.
    auto learn = [&](const QString &text) {
        const std::optional<Laid> laid = layOut(font, text, true);
        if (!laid || laid->raw != QRawFont::fromFont(font))
            return false;
        const std::vector<int> d = digitsOf(text);
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (known[d[i]] && f->glyph[d[i]] != laid->glyphs[i])
                return false;
            known[d[i]] = true;
            f->glyph[d[i]] = laid->glyphs[i];
            const int before = i > 0 ? d[i - 1] : f->kEdge, after = i + 1 < n ? d[i + 1] : f->kEdge;
            f->advance[before][d[i]][after] = laid->pen[i + 1] - laid->pen[i];
            f->offset[before][d[i]][after] = laid->x[i] - laid->pen[i];
        }
        return true;
    };
    for (char16_t a = u'0'; a <= u'9'; ++a) {
        if (!learn(QString(QChar(a))))
            return nullptr;
        for (char16_t b = u'0'; b <= u'9'; ++b)
            if (!learn(QString(QChar(a)) + QChar(b)))
                return nullptr;
    }
    // The runs in pieces of 40 that overlap by two, so that each run is inside one: the pens are
    // read one digit at a time, each read walking the line from its start.
    const QString runs = everyRunOfThreeDigits();
    for (qsizetype start = 0; start + 2 < runs.size(); start += 38)
        if (!learn(runs.mid(start, 40)))
            return nullptr;
    // The runs again, backwards: each digit between the same neighbours, mirrored, in other
    // longer contexts. The table must give Qt's layout of it exactly.
    QString backwards = runs;
    std::reverse(backwards.begin(), backwards.end());
    const std::optional<Laid> check = layOut(font, backwards, false);
    if (!check || check->glyphs.size() != backwards.size())
        return nullptr;
    const std::vector<int> d = digitsOf(backwards);
    bool same = true;
    const int end = f->set(d, qsizetype(d.size()), [&](qsizetype i, int digit, int x) {
        same = same && x == check->x[size_t(i)] && f->glyph[digit] == check->glyphs[i];
    });
    if (!same || end != check->pen.back() || QFontMetrics(font).horizontalAdvance(backwards) != (end + 32) / 64)
        return nullptr;
    f->raw = check->raw;
    f->ascent = QFontMetrics(font).ascent();
    return f;
}

} // namespace

TQtTextRenderer::TQtTextRenderer() = default;
TQtTextRenderer::~TQtTextRenderer() = default;

TQtTextRenderer::Figures *TQtTextRenderer::figures(const core::TTypeface &font, std::string_view utf8)
{
    if (!isNumber(utf8))
        return nullptr;
    auto it = m_figures.find(font);
    if (it == m_figures.end()) {
        cache().use(font);
        it = m_figures.emplace(font, learnFigures(*cache().font)).first;
    }
    return it->second.get();
}

QImage &TQtTextRenderer::imageOver(core::TPixelSurface &surface)
{
    // Qt makes a paint engine for each new image it paints on: the image over the same pixels
    // is kept from one text to the next.
    const QImage::Format format = surface.HasAlpha() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (m_over.constBits() != reinterpret_cast<const uchar *>(surface.Row(0)) || m_over.width() != surface.DeviceWidth() ||
        m_over.height() != surface.DeviceHeight() || m_over.format() != format ||
        m_over.devicePixelRatio() != surface.Ratio())
        m_over = ImageOver(surface);
    return m_over;
}

bool TQtTextRenderer::stampNumber(core::TPixelSurface &surface, int x, int baseline, Figures &f, core::TColor color,
                                  std::string_view utf8, const core::TRect &clip)
{
    // A number's glyphs set straight into the pixels, as Qt would set them: no painter for the
    // clock's new caption each second. The pen's colour is opaque, and so is each pixel it sets.
    const int k = surface.Ratio();
    Figures::Stamps &s = f.stampsAt(k);
    if (!s.usable)
        return false;
    struct Glyph {
        int digit, left;
    };
    Glyph glyphs[kLongestNumber];
    bool whole = true;
    f.set(digits(utf8), qsizetype(utf8.size()), [&](qsizetype i, int digit, int at) {
        const int pixels = at >= 0 ? at / 64 : -((63 - at) / 64), fraction = at - 64 * pixels;
        const std::optional<int> shift = whole ? f.shiftAt(s, k, fraction) : std::nullopt;
        whole = whole && shift;
        glyphs[i] = {digit, whole ? k * (x + pixels) + *shift : 0};
    });
    if (!whole)
        return false;
    const int left = std::max(0, clip.Left * k), top = std::max(0, clip.Top * k);
    const int right = std::min(surface.DeviceWidth(), clip.Right * k), bottom = std::min(surface.DeviceHeight(), clip.Bottom * k);
    const uint32_t pixel = core::PixelOf(core::ColorToRGB(color));
    for (size_t i = 0; i < utf8.size(); ++i)
        for (const QPoint &p : s.ink[glyphs[i].digit]) {
            const int px = glyphs[i].left + p.x(), py = k * baseline + p.y();
            if (px >= left && px < right && py >= top && py < bottom)
                surface.Row(py)[px] = pixel;
        }
    return true;
}

TQtTextRenderer &QtTextRenderer()
{
    static TQtTextRenderer r;
    return r;
}

core::TTextMetrics TQtTextRenderer::MeasureText(const core::TTypeface &font, std::string_view utf8)
{
    if (const Figures *f = figures(font, utf8)) { // a number: its advance rounded as Qt rounds it
        const QFontMetrics &fm = cache().use(font);
        const int width = f->set(digits(utf8), qsizetype(utf8.size()), [](qsizetype, int, int) {});
        return {(width + 32) / 64, fm.height(), fm.ascent(), fm.averageCharWidth(), cache().leading};
    }
    // Each measure shapes the text anew, and a text box measures the same texts at every paint
    // (its font's "x" first, and a label its caption): the answers are kept. A text once
    // measured measures the same until the fonts change, which they do not during a run.
    Measured &m = m_measured[font];
    if (const auto it = m.find(utf8); it != m.end())
        return it->second;
    if (m.size() >= 256)
        m.clear(); // one font's texts past a few screens' worth: begun anew
    const QFontMetrics &fm = cache().use(font);
    const core::TTextMetrics metrics{fm.horizontalAdvance(text(utf8)), fm.height(), fm.ascent(), fm.averageCharWidth(),
                                     cache().leading};
    m.emplace(std::string(utf8), metrics);
    return metrics;
}

void TQtTextRenderer::DrawText(core::TPixelSurface &surface, int x, int y, const core::TTypeface &font,
                               core::TColor color, std::string_view utf8, const core::TRect &clip)
{
    if (surface.Empty() || clip.Width() <= 0 || clip.Height() <= 0)
        return;
    const QFontMetrics &fm = cache().use(font);
    Figures *f = figures(font, utf8);
    const bool cached = f && cache().font->pixelSize() * surface.Ratio() < cachedGlyphSize();
    if (cached && stampNumber(surface, x, y + fm.ascent(), *f, color, utf8, clip))
        return;
    QPainter p(&imageOver(surface));
    p.setClipRect(ToQRect(clip));
    p.setPen(ToQColor(color));
    if (cached) {
        quint32 glyphs[kLongestNumber];
        QPointF at[kLongestNumber];
        f->set(digits(utf8), qsizetype(utf8.size()), [&](qsizetype i, int digit, int x) {
            glyphs[i] = f->glyph[digit];
            at[i] = QPointF(x / 64.0, 0);
        });
        QGlyphRun run;
        run.setRawFont(f->raw);
        run.setRawData(glyphs, at, int(utf8.size()));
        p.drawGlyphRun(QPointF(x, y + fm.ascent()), run);
        return;
    }
    p.setFont(*cache().font);
    p.drawText(QPoint(x, y + fm.ascent()), text(utf8));
}
