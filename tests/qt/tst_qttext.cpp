// The core's text boxes on the Qt port, set as Qt's own text box sets the same text: a memo's
// lines at the pitch and places where a plain-text edit of its font, size and margin has them.
#include "platform/Form.h"
#include "platform/Memo.h"
#include "platform/PortClient.h"
#include "platform/qt/QtConvert.h"
#include <QFontMetrics>
#include <QImage>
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
