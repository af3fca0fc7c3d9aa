// The core's text boxes on the Qt port, set as Qt's own text box sets the same text: a memo's
// lines at the pitch and places where a plain-text edit of its font, size and margin has them.
#include "platform/Form.h"
#include "platform/Memo.h"
#include "platform/PortClient.h"
#include "platform/qt/QtConvert.h"
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QtTest>
#include <algorithm>
#include <vector>

namespace {

// The rows of an image holding any pixel darker than mid-grey: where lines of text lie.
std::vector<int> inkRows(const QImage &image)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                rows.push_back(y);
                break;
            }
    return rows;
}

// Texts the game shows and texts whose pairs Liberation Sans kerns or joins.
std::vector<std::string> textsToSet()
{
    std::vector<std::string> texts;
    for (int i = 0; i < 1000; ++i) { // the clock's captions, and shorter and longer numbers
        char b[8];
        std::snprintf(b, sizeof b, "%03d", i);
        texts.emplace_back(b);
        if (i < 100)
            texts.push_back(std::to_string(i));
    }
    for (const char *t : {"1000", "1111", "1234567890", "0", "11", "00 11", "7.1", "1,234 KB", "100 %", "-1", "AV", "To",
                          "Ty", "LT", "fi", "fl", "office", "flow", "AVATAR", "x", "Time", "Best Time", "Current Time",
                          "Version 1.10", "Zoravel", "&Pause", "Memory in Use:", "Physical Memory Available to Windows:",
                          "All Correct both position and animal kind.", "The animal is right but not its position.",
                          "Author : Quennick", "e\u0301t\u00e9", "1\u0301", "1\u06612", "\u00bd1"})
        texts.emplace_back(t);
    return texts;
}

// A text drawn as Qt draws a string on an image of that ratio, opaque black or clear: the line's
// top-left at (x, y), nothing outside `clip`.
QImage drawnByQt(const core::TTypeface &face, int ratio, QSize size, int x, int y, const std::string &text, QRect clip,
                 bool alpha)
{
    QImage image(size * ratio, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(alpha ? Qt::transparent : Qt::black);
    QPainter p(&image);
    p.setClipRect(clip);
    const QFont font = ToQFont(face);
    p.setFont(font);
    p.setPen(QColor(0, 255, 0));
    p.drawText(QPoint(x, y + QFontMetrics(font).ascent()), QString::fromStdString(text));
    return image;
}

} // namespace

class TestQtText : public QObject {
    Q_OBJECT
private slots:
    // Every text measures as Qt's metrics of its font measure it, the same each time it is asked
    // for and in each face, whatever was measured in between.
    void textsMeasureAsTheirFontsMetricsDo()
    {
        const std::vector<core::TTypeface> faces{{"Arial", 11, 0}, {"Arial", 16, core::fsBold}, {"Arial", 11, core::fsItalic}};
        const std::vector<std::string> texts{"x", "013", "014", "Time", "Version 1.10", "AVATAR"};
        for (int round = 0; round < 2; ++round)
            for (const std::string &t : texts)
                for (const core::TTypeface &face : faces) {
                    const QFontMetrics qt(ToQFont(face));
                    const core::TTextMetrics m = PlatformPort().MeasureText(face, t);
                    const QString what = QString::fromStdString(t) + QStringLiteral(" at %1").arg(face.PixelSize);
                    QVERIFY2(m.Width == qt.horizontalAdvance(QString::fromStdString(t)), qPrintable(what));
                    QVERIFY2(m.Height == qt.height() && m.Ascent == qt.ascent(), qPrintable(what));
                    QVERIFY2(m.AverageCharWidth == qt.averageCharWidth(), qPrintable(what));
                }
    }

    // Every text, numbers above all, measures and draws to the pixel as Qt's own string drawing
    // has it, at 1x to 4x, in the clock's face and others, whatever was set before; every other
    // text within a box that cuts through its glyphs, and every other pair on clear pixels.
    void textsAreSetAsQtSetsThem()
    {
        const std::vector<core::TTypeface> faces{{"Arial", 16, core::fsBold}, {"Arial", 11, 0}, {"Arial", 11, core::fsItalic},
                                                 {"Arial", 13, core::fsUnderline}, {"Arial", 24, 0}};
        const std::vector<std::string> texts = textsToSet();
        const QSize size(360, 40);
        for (int ratio : {1, 2, 3, 4})
            for (const core::TTypeface &face : faces) {
                const QFontMetrics qt(ToQFont(face));
                const QRect whole(QPoint(0, 0), size);
                const QImage blank[2] = {drawnByQt(face, ratio, size, 3, 5, "", whole, false),
                                         drawnByQt(face, ratio, size, 3, 5, "", whole, true)};
                for (size_t i = 0; i < texts.size(); ++i) {
                    const std::string &t = texts[i];
                    const QRect clip = i % 2 ? QRect(5, 7, 8 + int(i % 23), 14) : whole;
                    const bool alpha = i % 4 >= 2;
                    const QString what = QString::fromStdString(t) + QStringLiteral(" at %1, %2x, style %3")
                                                                         .arg(face.PixelSize)
                                                                         .arg(ratio)
                                                                         .arg(face.Style);
                    QVERIFY2(PlatformPort().MeasureText(face, t).Width == qt.horizontalAdvance(QString::fromStdString(t)),
                             qPrintable(what));
                    core::TPixelSurface surface(size.width(), size.height(), ratio, alpha, alpha ? 0u : 0xFF000000u);
                    PlatformPort().DrawText(surface, 3, 5, face, RGBColor(0, 255, 0), t,
                                            core::Rect(clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1));
                    const QImage want = drawnByQt(face, ratio, size, 3, 5, t, clip, alpha);
                    const QImage got = ImageOf(surface);
                    QVERIFY2(want != blank[alpha], qPrintable("Qt shows " + what));
                    QVERIFY2(got == want, qPrintable(what));
                }
            }
    }

    void memoLinesAreSetAsAPlainTextEditSetsThem()
    {
        const std::vector<std::string> lines{"Zoravel is freeware: give it to anyone you", "want to.", "",
                                             "Author : Quennick", "Email : quennick@zoravel.example"};
        const int w = 264, h = 80;
        PlatformPort(); // the Qt port, whose text the memo is drawn with
        TForm form;
        form.SetClientSize(w, h);
        form.SetColor(clWhite);
        auto *memo = new TMemo(&form);
        memo->SetBounds(0, 0, w, h);
        memo->SetBorder(false);
        memo->SetColor(clWhite);
        memo->SetWordWrap(true);
        memo->SetLines(lines);
        form.PortPaint(core::Rect(0, 0, w, h));
        const QImage core = ImageOf(form.Surface()).convertToFormat(QImage::Format_RGB32);

        // The same text in Qt's own text box, as a read-only, borderless, wrapping box.
        QPlainTextEdit edit;
        edit.setFrameStyle(QFrame::NoFrame);
        edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit.document()->setDocumentMargin(1);
        edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit.setFont(ToQFont(memo->Font().Typeface()));
        QPalette pal = edit.palette();
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Text, Qt::black);
        edit.setPalette(pal);
        edit.setReadOnly(true);
        edit.resize(w, h);
        QStringList text;
        for (const std::string &l : lines)
            text << QString::fromStdString(l);
        edit.setPlainText(text.join(QLatin1Char('\n')));
        const QImage qt = edit.grab().toImage().convertToFormat(QImage::Format_RGB32).scaled(core.size());

        const std::vector<int> want = inkRows(qt), got = inkRows(core);
        QVERIFY2(!want.empty(), "Qt's box shows the text");
        auto show = [](const std::vector<int> &rows) {
            QStringList s;
            for (int r : rows)
                s << QString::number(r);
            return s.join(QLatin1Char(' ')).toUtf8();
        };
        QVERIFY2(got == want, "the memo's rows of text: " + show(got) + "; Qt's: " + show(want));
    }
};

QTEST_MAIN(TestQtText)
#include "tst_qttext.moc"
