#pragma once
#include "platform/Canvas.h"
#include "platform/Component.h"
#include "platform/Font.h"
#include "platform/Icon.h"
#include "platform/Input.h"
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

class TControl;
class QEventLoop;
class QMouseEvent;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
// What the window is to the window system: an ordinary window, or a splash screen (frameless,
// on top of the others, without a task-list entry of its own).
enum TFormKind { fkNormal, fkSplash };
enum TPosition { poDesigned, poScreenCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

using TCloseEvent = std::function<void(TObject *Sender, TCloseAction &Action)>;
using TFormKeyEvent = std::function<void(TObject *Sender, Word &Key, TShiftState Shift)>;

// A top-level window: owns its controls (found by name without regard to case), paints its
// own surface beneath them, sees keys first with KeyPreview, offers accelerator characters to
// its controls, and ends the application when it is the main form and closes.
// The widget beneath is the layer's own, as with controls.
class TForm : private QWidget, public TComponent {
    Q_OBJECT
    friend class TControl;
    friend class TApplication;
    friend QWidget *AsWidget(TForm *form);
    friend const QWidget *AsWidget(const TForm *form);
    friend TForm *FormOf(QObject *object);

public:
    TForm();
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString &c) { setWindowTitle(c); }
    void SetClientSize(int w, int h);
    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    void SetBorderStyle(TFormBorderStyle s);
    TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    TPosition Position = poDesigned;
    TColor Color() const { return m_color; }
    void SetColor(TColor c);
    const TFont &Font() const { return m_font; }
    void SetFont(const TFont &f) { m_font = f; }
    bool KeyPreview = false;
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool v) { m_showHint = v; }
    void SetFormKind(TFormKind kind);
    // Makes the window a dialog of `owner`: kept above it, with no task-list entry of its own.
    // Not a child: each window is destroyed on its own.
    void SetOwnerForm(TForm *owner);
    // The window's own icon, kept as a property. Under X the only place a window's icon shows is
    // its task-list entry (_NET_WM_ICON), and that carries the application icon, which every
    // window without an icon of its own is given: so the form's icon is not handed on.
    const TIcon &Icon() const { return m_icon; }
    void SetIcon(const TIcon &icon) { m_icon = icon; }
    // Moves the window with the pointer from a press of the left button at (x, y) on `handle`:
    // the window system moves it where it can; where it refuses (no window manager), the window
    // follows the pointer here until the button is released. Returns when the move has ended
    // or has been handed to the window system.
    void DragMove(TControl *handle, int x, int y);

    TNotifyEvent OnCreate;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TFormKeyEvent OnKeyDown;
    // Inside OnKeyDown: the press repeats a held key (the system's auto-repeat).
    bool KeyAutoRepeat() const { return m_keyAutoRepeat; }

    TComponent *FindComponent(const std::string &name) const;
    const std::vector<TComponent *> &Components() const { return m_components; }
    void RegisterComponent(TComponent *c) { m_components.push_back(c); }
    // A part that is no control (a timer), destroyed with the form.
    void Adopt(TObject *part) { m_owned.emplace_back(part); }
    int NextTabOrder() { return m_nextTabOrder++; }
    void UpdateTabOrder();
    // Calls every control's Loaded and then OnCreate: the end of reading the description.
    void FinishCreate();

    void Show();
    void Hide() { hide(); }
    bool Visible() const { return isVisible(); }
    // Closes through OnClose; false when the close was refused or an error abandoned it.
    bool Close();
    bool Closing() const { return m_closing; } // inside Close(), e.g. in its error box
    int ShowModal();
    int ModalResult = mrNone;
    void SetModalResult(int r);
    // The form's surface while it paints (inside OnPaint only).
    TCanvas *Canvas() const { return m_canvas; }

protected:
    void paintEvent(QPaintEvent *) override;
    void closeEvent(QCloseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    void showEvent(QShowEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *e) override;

private:
    bool runClose();
    bool routeRelease(QWidget *receiver, QMouseEvent *e);
    bool offerDialogChar(QChar ch);
    bool pressDialogButton(bool cancel);
    void placeOnFirstShow();
    std::vector<TComponent *> m_components;
    std::vector<std::unique_ptr<TObject>> m_owned;
    TFormBorderStyle m_borderStyle = bsSizeable;
    TColor m_color = clBtnFace;
    TFont m_font;
    TIcon m_icon;
    QPointer<QWidget> m_ownerForm;
    bool m_showHint = false;
    bool m_shownOnce = false;
    bool m_closing = false;
    bool m_routingRelease = false;
    bool m_keyAutoRepeat = false;
    int m_releasedKey = 0;
    quint64 m_releasedAt = 0;
    QPointer<QWidget> m_releaseTarget; // where the current release went by Qt's own choice
    int m_nextTabOrder = 0;
    TCanvas *m_canvas = nullptr;
    QEventLoop *m_modalLoop = nullptr;
};

// The forms that show, in the order of the window system's top-level windows.
std::vector<TForm *> ShownForms();
