// In-process costs of the game window, each beside the plain Qt way of doing the same where
// there is one (pairs.txt lists the ratios run.sh prints).
#include "BenchMain.h"
#include "game/rules/Score.h"
#include "platform/IniFile.h"
#include "platform/qt/QtConvert.h"
#include "window/Form1.h"
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

namespace {

TForm1 *game() { return GameWindow(); }

void BM_GameWindowRepaint(benchmark::State &state)
{
    TForm1 *f = game();
    for (auto _ : state)
        benchmark::DoNotOptimize(WidgetOf(f)->grab());
}
BENCHMARK(BM_GameWindowRepaint)->Unit(benchmark::kMicrosecond);

// The floor: an empty window of the same size.
void BM_EmptyWindowRepaint(benchmark::State &state)
{
    QWidget w;
    w.resize(WidgetOf(game())->size());
    w.show();
    QApplication::processEvents();
    for (auto _ : state)
        benchmark::DoNotOptimize(w.grab());
}
BENCHMARK(BM_EmptyWindowRepaint)->Unit(benchmark::kMicrosecond);

void BM_ColorButtonPaint(benchmark::State &state)
{
    // The button's box of the game window, painted as the window system asks for it.
    TColor95Button *b = game()->btnStart;
    const QRect box(b->Left(), b->Top(), b->Width(), b->Height());
    for (auto _ : state)
        benchmark::DoNotOptimize(WidgetOf(game())->grab(box));
}
BENCHMARK(BM_ColorButtonPaint)->Unit(benchmark::kMicrosecond);

// Qt's own push button of the same size, with the same caption and picture.
void BM_QPushButtonPaint(benchmark::State &state)
{
    TColor95Button *ref = game()->btnStart;
    QWidget host;
    QPushButton b(QStringLiteral("&Start New"), &host);
    b.setIcon(QIcon(QPixmap::fromImage(ImageOf(ref->Picture().Surface()))));
    b.setIconSize(QSize(32, 32));
    b.setGeometry(ref->Left(), ref->Top(), ref->Width(), ref->Height());
    host.resize(WidgetOf(game())->size());
    host.show();
    QApplication::processEvents();
    for (auto _ : state)
        benchmark::DoNotOptimize(b.grab());
}
BENCHMARK(BM_QPushButtonPaint)->Unit(benchmark::kMicrosecond);

// One second of the clock during a game: the time and the logo change and the window paints
// what changed, as the window system asks for it.
void BM_ClockTick(benchmark::State &state)
{
    TForm1 *f = game();
    f->Timer1->SetEnabled(false); // ticked here, not by the timer
    for (auto _ : state) {
        if (f->Seconds >= 900)
            f->Seconds = 0;
        f->Timer1Timer(f->Timer1);
        QApplication::processEvents(); // the paint of what changed (the clock's and the logo's boxes)
    }
}
BENCHMARK(BM_ClockTick)->Unit(benchmark::kMicrosecond);

// The plain way: a label of the same size whose text changes once a tick.
void BM_QLabelTick(benchmark::State &state)
{
    QWidget host;
    host.resize(WidgetOf(game())->size());
    QLabel label(&host);
    label.setGeometry(game()->Label1->Left(), game()->Label1->Top(), game()->Label1->Width(), game()->Label1->Height());
    host.show();
    QApplication::processEvents();
    int n = 0;
    for (auto _ : state) {
        label.setText(QString::number(++n % 1000));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_QLabelTick)->Unit(benchmark::kMicrosecond);

void BM_GetCell(benchmark::State &state)
{
    TPicClip *strip = game()->Collection;
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&strip->GetCell(i));
        i = (i + 1) % 6;
    }
}
BENCHMARK(BM_GetCell);

// The plain way: copy the 16 x 16 cell out of the strip's image.
void BM_QImageCopyCell(benchmark::State &state)
{
    const QImage strip = ImageOf(game()->Collection->Picture().Surface());
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(strip.copy(16 * i, 0, 16, 16));
        i = (i + 1) % 6;
    }
}
BENCHMARK(BM_QImageCopyCell);

// Four double-clicks that fill a row, the row scored and its marks drawn. The row is the
// answer turned by one place (four right animals, none in place), so no row wins; a new game
// starts, outside the timing, before the eighth row would end it.
void BM_EnterAndScoreRow(benchmark::State &state)
{
    TForm1 *f = game();
    auto newGame = [f] {
        f->BtnPlayClick(f->btnStart);
        QApplication::processEvents();
    };
    newGame();
    for (auto _ : state) {
        if (f->RowNo >= 8) {
            state.PauseTiming();
            newGame();
            state.ResumeTiming();
        }
        for (int k = 0; k < 4; ++k)
            f->Image1DblClick(f->AnimalImage(f->Answer[(k + 1) % 4]));
    }
    f->Timer1->SetEnabled(false);
}
BENCHMARK(BM_EnterAndScoreRow)->Unit(benchmark::kMicrosecond);

// The rule alone, without the board.
void BM_ScoreRowRule(benchmark::State &state)
{
    const int32_t answer[4] = {3, 1, 6, 2};
    int32_t row[4] = {1, 6, 2, 3};
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScoreRow(answer, row));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScoreRowRule);

// A settings file as one shared by several programs would look: other programs' sections
// before and after the game's, comments, about 2 KB.
QString settingsPath()
{
    static const QString path = [] {
        QByteArray text = "; settings shared by several programs\r\n";
        for (int s = 0; s < 6; ++s) {
            text += "[Program" + QByteArray::number(s) + "]\r\n";
            for (int k = 0; k < 8; ++k)
                text += "Key" + QByteArray::number(k) + "=value " + QByteArray::number(s * 100 + k) +
                        " of some length\r\n";
            text += "\r\n";
            if (s == 3)
                text += "[Time]\r\nBest=123\r\n\r\n";
        }
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QDir().mkpath(dir);
        const QString p = dir + QStringLiteral("/Zoravel.Ini");
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(p));
        return p;
    }();
    return path;
}

void BM_GetIni(benchmark::State &state)
{
    settingsPath();
    TForm1 *f = game();
    for (auto _ : state)
        f->GetIni();
    if (f->BestTime != 123)
        state.SkipWithError("GetIni did not read the file");
}
BENCHMARK(BM_GetIni)->Unit(benchmark::kMicrosecond);

void BM_QSettingsRead(benchmark::State &state)
{
    const QString p = settingsPath();
    for (auto _ : state) {
        QSettings s(p, QSettings::IniFormat);
        benchmark::DoNotOptimize(s.value(QStringLiteral("Time/Best"), 999).toInt());
    }
}
BENCHMARK(BM_QSettingsRead)->Unit(benchmark::kMicrosecond);

void BM_SaveIni(benchmark::State &state)
{
    settingsPath();
    TForm1 *f = game();
    int v = 0;
    for (auto _ : state) {
        f->BestTime = 100 + (++v % 2);
        f->SaveIni();
    }
}
BENCHMARK(BM_SaveIni)->Unit(benchmark::kMicrosecond);

// QSettings writes the whole file again (and drops its comments); on its own copy.
void BM_QSettingsWrite(benchmark::State &state)
{
    const QString p = settingsPath() + QStringLiteral(".qsettings");
    QFile::remove(p);
    QFile::copy(settingsPath(), p);
    int v = 0;
    for (auto _ : state) {
        QSettings s(p, QSettings::IniFormat);
        s.setValue(QStringLiteral("Time/Best"), 100 + (++v % 2)); // a change, or it writes nothing
        s.sync();
    }
}
BENCHMARK(BM_QSettingsWrite)->Unit(benchmark::kMicrosecond);

} // namespace

ZORAVEL_BENCH_MAIN()
