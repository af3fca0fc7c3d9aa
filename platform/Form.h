#pragma once
#include "platform/Canvas.h"
#include "platform/Component.h"
#include "platform/Font.h"
#include "platform/Icon.h"
#include "platform/Input.h"
#include "platform/Port.h"
#include "platform/core/Surface.h"
#include <memory>
#include <string>
#include <vector>

class TControl;
class TCustomControl;
class TTimer;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
// What the window is to the window system: an ordinary window, a splash screen (frameless, on
// top of the others, without a task-list entry of its own), or a hint by the pointer.
enum TFormKind { fkNormal, fkSplash, fkHint };
enum TPosition { poDesigned, poScreenCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

using TCloseEvent = std::function<void(TObject *Sender, TCloseAction &Action)>;
using TFormKeyEvent = std::function<void(TObject *Sender, Word &Key, TShiftState Shift)>;

// A top-level window: one window of the port, whose pixels it keeps and paints (its colour,
// OnPaint, then its controls in creation order). It owns its controls (found by name without
// regard to case), routes the mouse to them and the keys to its focused control, sees keys
// first with KeyPreview, offers accelerator characters to its controls, and ends the
// application when it is the main form and closes.
class TForm : public TComponent {
    friend class TControl;
    friend class TCustomControl;

public:
    TForm();
    ~TForm() override;
    TForm(const TForm &) = delete;
    TForm &operator=(const TForm &) = delete;

    const std::string &Caption() const { return m_caption; }
    void SetCaption(const std::string &c);
    void SetClientSize(int w, int h);
    int ClientWidth() const { return m_width; }
    int ClientHeight() const { return m_height; }
    void SetBorderStyle(TFormBorderStyle s) { m_borderStyle = s; }
    TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    TPosition Position = poDesigned;
    TColor Color() const { return m_color; }
    void SetColor(TColor c);
    const TFont &Font() const { return m_font; }
    void SetFont(const TFont &f) { m_font = f; }
    bool KeyPreview = false;
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool v) { m_showHint = v; }
    void SetFormKind(TFormKind kind) { m_kind = kind; }
    TFormKind FormKind() const { return m_kind; }
    // Makes the window a dialog of `owner`: kept above it, with no task-list entry of its own.
    // Not a child: each window is destroyed on its own.
    void SetOwnerForm(TForm *owner) { m_ownerForm = owner; }
    TForm *OwnerForm() const { return m_ownerForm; }
    // The window's own icon, kept as a property: the task-list entry carries the application's.
    const TIcon &Icon() const { return m_icon; }
    void SetIcon(const TIcon &icon) { m_icon = icon; }
    // Moves the window with the pointer from a press of the left button at (x, y) on `handle`.
    // Returns when the move has ended or has been handed to the window system.
    void DragMove(TControl *handle, int x, int y);

    TNotifyEvent OnCreate;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TFormKeyEvent OnKeyDown;
    // Inside OnKeyDown: the press repeats a held key (the system's auto-repeat).
    bool KeyAutoRepeat() const { return m_keyAutoRepeat; }

    TComponent *FindComponent(const std::string &name) const;
    const std::vector<TComponent *> &Components() const { return m_components; }
    void RegisterComponent(TComponent *c);
    // A part that is no control (a timer), destroyed with the form.
    void Adopt(TObject *part) { m_owned.emplace_back(part); }
    int NextTabOrder() { return m_nextTabOrder++; }
    void UpdateTabOrder() {}
    // Calls every control's Loaded and then OnCreate: the end of reading the description.
    void FinishCreate();
    // The controls, bottom of the z-order first.
    const std::vector<TControl *> &Controls() const { return m_controls; }

    void Show();
    void Hide();
    // Hides a window that is not to show again: its pixels go (a later Show makes them anew).
    void HideForGood();
    bool Visible() const { return m_shown; }
    // Closes through OnClose; false when the close was refused or an error abandoned it.
    bool Close();
    bool Closing() const { return m_closing; } // inside Close(), e.g. in its error box
    int ShowModal();
    int ModalResult = mrNone;
    void SetModalResult(int r) { ModalResult = r; }
    bool ModalShowing() const { return m_inModal; }
    // The form's surface while it paints (inside OnPaint only).
    TCanvas *Canvas() const { return m_canvas; }

    // The control with the keyboard focus (nothing: the form itself).
    TCustomControl *ActiveControl() const { return m_focus; }
    // Tab and Shift+Tab: the next control in tab order that takes the focus.
    void SelectNext(bool forward);
    // The text of the hint window showing by the pointer (empty: none shows).
    std::string HintShowing() const;
    // The control the mouse is over (what a hint is shown for), or nothing.
    TControl *ControlAt(int x, int y, bool wantsMouse) const;

    // The port's window, made at the first showing (0 before).
    core::TWindowId WindowId() const { return m_window; }
    // The window's pixels as last painted (empty before the first paint).
    const core::TPixelSurface &Surface() const { return m_surface; }

    // The port's calls for this form's window.
    void PortPaint(const core::TRect &dirty);
    // The same pixels without keeping them: `dirty` painted band after band of rows into a
    // surface of at most about `bandPixels` device pixels, each handed to `put` with its part.
    void PortPaintBands(const core::TRect &dirty, int bandPixels,
                        const std::function<void(const core::TPixelSurface &band, const core::TRect &part)> &put);
    void PortMouseDown(const core::TMouseInput &input);
    void PortMouseUp(const core::TMouseInput &input);
    void PortMouseMove(const core::TMouseInput &input);
    void PortKeyDown(const core::TKeyInput &input);
    void PortKeyUp(const core::TKeyInput &input);
    void PortActiveChanged(bool active);
    // The form of a port's window, or nothing.
    static TForm *OfWindow(core::TWindowId window);

    // A repaint of part of the window, soon.
    void InvalidateRect(const TRect &r);
    // Takes a control of the form's out of its components and controls: it neither paints nor
    // takes the mouse, and the form reaches it by Tab only as its maker says (a screen
    // reader's stop, which the accessibility description keeps).
    void Withdraw(TControl *c);

private:
    friend class TPaintBox;
    void ensureWindow();
    void unregister(TControl *c);
    bool runClose();
    bool offerDialogChar(char32_t ch);
    bool pressDialogButton(bool cancel);
    void focusControl(TCustomControl *c);
    void focusFirst();
    bool canFocus(const TCustomControl *c) const;
    std::vector<TCustomControl *> tabOrder() const;
    void controlGone(TControl *c); // hidden, disabled or destroyed
    void hover(int x, int y);
    void hideHint();
    std::vector<TComponent *> m_components;
    std::vector<TControl *> m_controls;
    std::vector<std::unique_ptr<TObject>> m_owned;
    std::string m_caption;
    int m_width = 0, m_height = 0;
    TFormBorderStyle m_borderStyle = bsSizeable;
    TFormKind m_kind = fkNormal;
    TColor m_color = clBtnFace;
    TFont m_font;
    TIcon m_icon;
    TForm *m_ownerForm = nullptr;
    core::TWindowId m_window = 0;
    core::TPixelSurface m_surface;
    void paintPart(TCanvas &canvas, const TRect &part);
    void paintBegins(const TRect &dirty);
    bool m_showHint = false;
    bool m_shown = false;
    bool m_closing = false;
    bool m_inModal = false;
    bool m_active = true;
    bool m_keyAutoRepeat = false;
    int m_nextTabOrder = 0;
    TCanvas *m_canvas = nullptr;
    TCustomControl *m_focus = nullptr;
    TControl *m_capture = nullptr; // the control that took the press, while a button is held
    uint8_t m_held = 0;            // the buttons held, by 1 << TMouseButton
    // The hint: the control under the pointer, and the hint window while it shows.
    TControl *m_hover = nullptr;
    std::unique_ptr<TTimer> m_hintTimer;
    std::unique_ptr<TForm> m_hintWindow;
    TControl *m_hintFor = nullptr;
    uint32_t m_hintHiddenAt = 0; // tick: a hint within a while of the last one shows at once
    bool m_hintSeen = false;
    void showHint();
    int m_pointerX = 0, m_pointerY = 0;
};

// The forms that show, in the order they were first shown.
std::vector<TForm *> ShownForms();
