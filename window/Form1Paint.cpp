// The game window's own painting beneath its controls, moving, leaving, creation and closing.
#include "app/About.h"
#include "app/Splash.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "window/Form1.h"
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

void TForm1::FormCreate(TObject *)
{
    if (CreateSplash()) {
        FormSplash = new TFormSplash();
        FormSplash->Show();
    }
    GetIni();
}

void TForm1::FormPaint(TObject *)
{
    TCanvas &canvas = *Canvas();
    const TColor dark = Label6->Font().Color;
    const TColor light = Label2->Font().Color;
    const int winW = ClientWidth(), winH = ClientHeight(); // no frame: the window is its client area

    // Tiles row by row from the top-left corner; the last column and row are cut at the edge.
    const TPicture &tile = Image11->Picture();
    const int tileW = Image11->Width(), tileH = Image11->Height();
    if (tileW > 0 && tileH > 0) {
        int x = 0, y = 0;
        while (y < winH && x < winW) {
            canvas.Draw(x, y, tile);
            x += tileW;
            if (x >= winW) {
                x = 0;
                y += tileH;
            }
        }
    }

    TRect rim = Rect(0, 0, winW, winH);
    canvas.Frame3D(rim, light, dark, 2);

    FrameControl(Paintbox1, 2);
    FrameControl(Cross, 1);
    FrameControl(Tick, 1);
    FrameControl(Image8, 1);
    for (int n = 1; n <= 6; ++n)
        FrameAndFillWhite(AnimalImage(n), 2, 2);
}

void TForm1::FrameControl(TControl *control, int w)
{
    TRect r = Bounds(control->Left() - w, control->Top() - w, control->Width() + 2 * w, control->Height() + 2 * w);
    Canvas()->Frame3D(r, Label6->Font().Color, Label2->Font().Color, w);
}

void TForm1::FrameAndFillWhite(TControl *control, int w, int m)
{
    const int d = w + m;
    TRect r = Bounds(control->Left() - d, control->Top() - d, control->Width() + 2 * d, control->Height() + 2 * d);
    TCanvas &canvas = *Canvas();
    canvas.Frame3D(r, Label6->Font().Color, Label2->Font().Color, w);
    canvas.Brush.Color = clWhite;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(r);
}

namespace {

// Moves a window with the pointer while the left button is held: the press offset is kept,
// and the release ends the move.
class PointerMove : public QObject {
public:
    PointerMove(QWidget *window, QPoint pressGlobal) : m_window(window), m_offset(pressGlobal - window->pos()) {}
    void run()
    {
        qApp->installEventFilter(this);
        if (QGuiApplication::mouseButtons() & Qt::LeftButton)
            m_loop.exec();
        qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::MouseMove: {
            auto *me = static_cast<QMouseEvent *>(e);
            if (!(me->buttons() & Qt::LeftButton)) {
                m_loop.quit(); // the release went elsewhere
                break;
            }
            if (m_window)
                m_window->move(me->globalPosition().toPoint() - m_offset);
            break;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton)
                m_loop.quit();
            break;
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
        case QEvent::ApplicationDeactivate:
            if (!m_window || !m_window->isVisible())
                m_loop.quit();
            break;
        default: break;
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QPoint m_offset;
    QEventLoop m_loop;
};

} // namespace

void TForm1::Image9MouseDown(TObject *Sender, TMouseButton Button, TShiftState, int X, int Y)
{
    if (Button != mbLeft)
        return;
    // The window system moves the window where it can; without a window manager it refuses,
    // and the window follows the pointer here until the button is released.
    if (QWindow *w = windowHandle(); w && w->startSystemMove())
        return;
    auto *handle = dynamic_cast<QWidget *>(Sender);
    PointerMove move(this, handle ? handle->mapToGlobal(QPoint(X, Y)) : QCursor::pos());
    move.run();
}

void TForm1::Image10Click(TObject *)
{
    if (Timer1->Enabled()) {
        Timer1->SetEnabled(false); // the clock stands still while the question is open
        const int answer = MessageBox(this,
                                      QStringLiteral("Do you really want to leave?, \r\nthe game have not finished yet!"),
                                      QStringLiteral("Exit"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1);
        if (answer != IDYES) {
            Timer1->SetEnabled(true);
            return;
        }
    }
    // A failed save keeps the window open, and the application goes on.
    if (Close() && Application)
        Application->Terminate();
}

void TForm1::QuennickClick(TObject *)
{
    if (AboutBox)
        AboutBox->ShowModal();
}

void TForm1::FormClose(TObject *, TCloseAction &)
{
    SaveIni();
}
