/*
 * Runs a form between the port, which owns the real window and sends paints, mouse and keys, and
 * the controls, which the form keeps in creation order. That one list serves painting from first
 * to last and hit testing from last to first. The port's window is made late, by the first showing
 * or by a form it owns, so the setters store their values and pass them on just when a window
 * exists. Focus, mouse capture, hover and hint are plain pointers into the controls, cleared when
 * a control goes. Handlers may change the form while it works, so loops and steps after a handler
 * check again what they rely on.
 */
#include "platform/Form.h"
#include "platform/Accessibility.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Control.h"
#include "platform/CustomControl.h"
#include "platform/Label.h"
#include "platform/Modal.h"
#include "platform/PortClient.h"
#include "platform/StartupTrace.h"
#include "platform/TickCount.h"
#include "platform/Timer.h"
#include <algorithm>
#include <typeinfo>

namespace {

std::vector<TForm *> g_forms;  // every form, in the order of creation
std::vector<TForm *> g_shown;  // the forms that show, in the order of their showing

// A hint shows after the pointer has rested this long on a control, and at once on the next
// control within a while of the last hint; it goes after a while of its own.
constexpr int HintPause = 700;
constexpr uint32_t HintFollowOn = 2000;
constexpr int HintHide = 10000;
// The hint window's place, from the pointer.
constexpr int HintOffsetX = 2, HintOffsetY = 16;

constexpr uint8_t bit(TMouseButton b) { return uint8_t(1u << int(b)); }

// Rebuilds the button part of a shift state from the form's own record of held buttons, one bit
// per button.
TShiftState heldFlags(uint8_t held)
{
    return TShiftState(((held & bit(mbLeft)) ? ssLeft : 0) | ((held & bit(mbRight)) ? ssRight : 0) |
                       ((held & bit(mbMiddle)) ? ssMiddle : 0));
}

// The hint window: its text on the info colours, in a one-pixel frame.
class THintWindow : public TForm {
public:
    // The font is a copy of the owner's, so turning its colour black leaves the owner's own font
    // as it was. The label belongs to this form and is deleted with it.
    explicit THintWindow(TForm *owner)
    {
        SetFormKind(fkHint);
        SetBorderStyle(bsNone);
        SetOwnerForm(owner);
        SetColor(RGBColor(255, 255, 225));
        m_label = new TLabel(this);
        m_label->SetTransparent(true);
        m_label->SetWordWrap(false);
        TFont font = owner->Font();
        font.Color = clBlack;
        m_label->SetFont(font);
        OnPaint = [this](TObject *) {
            TRect r = Rect(0, 0, ClientWidth(), ClientHeight());
            Canvas()->Frame3D(r, clBlack, clBlack, 1);
        };
    }
    void SetText(const std::string &text)
    {
        // A canvas without a surface: it is used for measuring and nothing is drawn on it.
        TCanvas measure(nullptr);
        measure.Font = m_label->Font();
        const int w = measure.TextWidth(text), h = measure.TextHeight(text);
        m_label->SetCaption(text);
        m_label->SetBounds(3, 1, w, h);
        // The text sits 3 pixels in from the sides and 1 from top and bottom, which leaves room
        // for the frame: a text of 50 by 13 gives a client area of 56 by 15.
        SetClientSize(w + 6, h + 2);
    }
    const std::string &Text() const { return m_label->Caption(); }

private:
    TLabel *m_label;
};

} // namespace

TForm::TForm()
{
    g_forms.push_back(this);
}

// The hint window goes first, as it is a form that names this one as its owner. The global lists
// are left after the controls are gone, and the port's window goes last.
TForm::~TForm()
{
    m_hintWindow.reset();
    m_hintTimer.reset();
    ForgetAccessibility(this);
    m_owned.clear();
    // Controls delete themselves from the lists as they go; what they own goes with them.
    while (!m_controls.empty())
        delete m_controls.back();
    std::erase(g_shown, this);
    std::erase(g_forms, this);
    // Forms owned by this one live on without an owner, so that a later ensureWindow does not
    // follow a dead pointer.
    for (TForm *f : g_forms)
        if (f->m_ownerForm == this)
            f->m_ownerForm = nullptr;
    // At the end of the run the port may be gone before the form, and then there is nothing to
    // ask.
    if (m_window && core::CurrentPort())
        core::Port().DestroyWindow(m_window);
}

TForm *TForm::OfWindow(core::TWindowId window)
{
    // Forms whose window is not made yet hold 0 too, so without this test 0 would find the first
    // of them.
    if (!window)
        return nullptr;
    for (TForm *f : g_forms)
        if (f->m_window == window)
            return f;
    return nullptr;
}

void TForm::RegisterComponent(TComponent *c)
{
    m_components.push_back(c);
    if (auto *ctl = dynamic_cast<TControl *>(c))
        m_controls.push_back(ctl);
}

// Takes a control out of both lists and nothing more: focus, capture and hover stay as they are,
// and the destructor no longer deletes it.
void TForm::Withdraw(TControl *c)
{
    std::erase(m_components, static_cast<TComponent *>(c));
    std::erase(m_controls, c);
}

// Clears each pointer the form holds to the control. The focus is dropped without FocusChanged, so
// no exit handler runs, and the control's box must still be readable for the repaint at the end.
void TForm::unregister(TControl *c)
{
    std::erase(m_components, static_cast<TComponent *>(c));
    std::erase(m_controls, c);
    if (m_focus == c)
        m_focus = nullptr;
    if (m_capture == c)
        m_capture = nullptr;
    if (m_hover == c)
        m_hover = nullptr;
    if (m_hintFor == c)
        hideHint();
    if (m_shown)
        InvalidateRect(c->BoundsRect());
}

// Makes the port's window once. The style is read here and not again, so kind, border, position
// and owner have to be set before the first call. An owner form gets its window first, because its
// id goes into the style.
void TForm::ensureWindow()
{
    if (m_window)
        return;
    core::TWindowStyle style;
    style.Frameless = m_borderStyle == bsNone || m_kind != fkNormal;
    style.Splash = m_kind == fkSplash;
    style.Hint = m_kind == fkHint;
    style.Dialog = m_borderStyle == bsDialog && m_kind == fkNormal;
    style.Centred = Position == poScreenCenter;
    if (m_ownerForm) {
        m_ownerForm->ensureWindow();
        style.Owner = m_ownerForm->m_window;
    }
    core::TPort &port = PlatformPort();
    m_window = port.CreateWindow(style);
    port.SetWindowTitle(m_window, m_caption);
    port.SetWindowSize(m_window, m_width, m_height);
}

void TForm::SetCaption(const std::string &c)
{
    m_caption = c;
    if (m_window)
        core::Port().SetWindowTitle(m_window, c);
    AccessibleFormChanged(this);
}

// Negative sizes become 0. The pixels are not remade here: PortPaint notices that they no longer
// fit.
void TForm::SetClientSize(int w, int h)
{
    m_width = std::max(w, 0);
    m_height = std::max(h, 0);
    if (m_window) {
        core::Port().SetWindowSize(m_window, m_width, m_height);
        InvalidateRect(Rect(0, 0, m_width, m_height));
    }
}

void TForm::SetColor(TColor c)
{
    m_color = c;
    InvalidateRect(Rect(0, 0, m_width, m_height));
}

void TForm::InvalidateRect(const TRect &r)
{
    if (!m_window || !m_shown)
        return;
    // Clipped to the client area: in a form of 100 by 50, a box from -5,-5 to 20,20 is asked for
    // as 0,0 to 20,20, and a box wholly outside asks for nothing.
    const TRect clipped = Rect(std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, m_width), std::min(r.Bottom, m_height));
    if (clipped.Right > clipped.Left && clipped.Bottom > clipped.Top)
        core::Port().Invalidate(m_window, clipped);
}

void TForm::DragMove(TControl *handle, int x, int y)
{
    if (!m_window)
        return;
    // The port wants window coordinates: a handle at Left 10 pressed at its own x of 3 gives 13.
    // Without a handle, x and y are the window's already.
    const int wx = handle ? handle->Left() + x : x, wy = handle ? handle->Top() + y : y;
    core::Port().MoveByPointer(m_window, wx, wy);
    // The press has gone to the move: its release is not the handle's.
    m_capture = nullptr;
    m_held = 0;
}

// Compares names without regard to ASCII case; among equal names the one registered first is
// found.
TComponent *TForm::FindComponent(const std::string &name) const
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (TComponent *c : m_components)
        if (std::equal(c->Name.begin(), c->Name.end(), name.begin(), name.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }))
            return c;
    return nullptr;
}

void TForm::FinishCreate()
{
    // Goes through a copy, so a control that creates others in Loaded does not upset the loop;
    // those new ones are not told here.
    for (TControl *c : std::vector<TControl *>(m_controls))
        c->Loaded();
    if (OnCreate)
        Guarded([this] { OnCreate(this); });
}

void TForm::Show()
{
    ensureWindow();
    if (m_shown)
        return;
    // Set before the port is called, since InvalidateRect drops every request while the form does
    // not count as shown.
    m_shown = true;
    g_shown.push_back(this);
    core::TPort &port = core::Port();
    const int ratio = port.Density();
    // Pixels of another size or ratio go; the first paint, which follows the showing, makes
    // them (after the splash has let go of its own, when the game window shows).
    if (m_surface.Width() != m_width || m_surface.Height() != m_height || m_surface.Ratio() != ratio)
        m_surface = core::TPixelSurface();
    port.SetWindowSurface(m_window, &m_surface);
    if (Tracing())
        TraceFormShown(m_window, typeid(*this).name());
    port.ShowWindow(m_window, true);
    // The first control in tab order that can take the focus gets it, as on activation; a
    // screen reader's stop is passed over.
    if (!m_focus && m_kind == fkNormal)
        focusFirst();
    if (m_kind != fkHint)
        AccessibleFormShown(this);
}

// Keeps the window and its pixels for the next Show. Capture and held buttons are forgotten, so a
// press begun before the hiding cannot click afterwards.
void TForm::Hide()
{
    if (!m_shown)
        return;
    hideHint();
    m_shown = false;
    std::erase(g_shown, this);
    m_capture = nullptr;
    m_held = 0;
    core::Port().ShowWindow(m_window, false);
}

// Hides and also gives back the memory of the pixels. A later Show still works, as the next
// PortPaint makes them anew.
void TForm::HideForGood()
{
    Hide();
    if (!m_window || m_shown)
        return;
    m_surface = core::TPixelSurface();
    core::Port().SetWindowSurface(m_window, &m_surface);
}

// Asks OnClose whether the form may close. The handler refuses by setting caNone, and an error in
// it counts as a refusal; the error is caught here because the answer depends on it.
bool TForm::runClose()
{
    TCloseAction action = caHide;
    bool ok = true;
    try {
        if (OnClose)
            OnClose(this, action);
    } catch (const std::exception &e) { // any error, as in every other handler
        ok = false;
        if (Application)
            Application->ShowException(e);
    }
    return ok && action != caNone;
}

// Returns true once the form is hidden, false when OnClose refused or a close is already under
// way.
bool TForm::Close()
{
    // OnClose may itself lead to another Close, for instance from a message box it opens; that
    // inner call must not run the handler again.
    if (m_closing)
        return false;
    m_closing = true;
    const bool ok = runClose();
    m_closing = false;
    if (!ok)
        return false;
    Hide();
    // Ends the wait in ShowModal. A result the handler has set is kept; a plain close counts as
    // mrCancel.
    if (m_inModal && ModalResult == mrNone)
        ModalResult = mrCancel;
    if (Application && Application->MainForm == this)
        Application->Terminate();
    return true;
}

int TForm::ShowModal()
{
    ModalResult = mrNone;
    // A close of the game window waits for the modal windows to end: this one does not open.
    if (CloseWaiting())
        return ModalResult = mrCancel;
    ensureWindow();
    core::Port().SetWindowModal(m_window, true);
    // Set before Show, so that a Close during the showing already leaves a result behind.
    m_inModal = true;
    Show();
    TellAccessibleChanges();
    // A handler run during the showing may have set a result already, and then there is nothing to
    // wait for.
    if (ModalResult == mrNone) {
        // Called when a close from outside has to end this window: even if OnClose refuses, the
        // result is set, so the loop below ends.
        const ModalWindow open(this, [this] {
            if (!Close())
                ModalResult = mrCancel;
        });
        // The loop ends by ModalResult alone, set by a handler or by Close while the port deals
        // with its events.
        while (ModalResult == mrNone)
            core::Port().WaitEvents(1000);
    }
    m_inModal = false;
    // Does nothing when Close has already hidden the form; it is needed when a handler just set
    // ModalResult.
    Hide();
    core::Port().SetWindowModal(m_window, false);
    return ModalResult;
}

// Paints into the form's own surface, which the port shows. When size or density no longer fits, a
// new surface is made and handed over before anything is drawn.
void TForm::PortPaint(const core::TRect &asked)
{
    core::TRect dirty = asked;
    const int ratio = core::Port().Density();
    if (m_surface.Width() != m_width || m_surface.Height() != m_height || m_surface.Ratio() != ratio) {
        m_surface = core::TPixelSurface(m_width, m_height, ratio, false, 0xFFFFFFFF);
        core::Port().SetWindowSurface(m_window, &m_surface);
        dirty = Rect(0, 0, m_width, m_height); // nothing of the old pixels is left
    }
    // Only the part asked for is drawn; the rest of the surface keeps what it shows.
    paintBegins(dirty);
    TCanvas canvas(&m_surface);
    paintPart(canvas, dirty);
}

// Paints without the form's surface: the dirty part is drawn in strips, each handed to `put`
// before the next one overwrites the same band.
void TForm::PortPaintBands(const core::TRect &asked, int bandPixels,
                           const std::function<void(const core::TPixelSurface &, const core::TRect &)> &put)
{
    const TRect dirty = Rect(std::max(asked.Left, 0), std::max(asked.Top, 0), std::min(asked.Right, m_width),
                             std::min(asked.Bottom, m_height));
    if (dirty.Width() <= 0 || dirty.Height() <= 0)
        return;
    const int ratio = core::Port().Density();
    // Device pixels per row are width times ratio squared: with 80000 band pixels, a width of 200
    // and a ratio of 2 that is 80000 / 800 = 100 rows. A dirty height of 250 then takes bands of
    // 100, 100 and 50. At least one row is drawn however small the budget.
    const int rows = std::clamp(bandPixels / (dirty.Width() * ratio * ratio), 1, dirty.Height());
    paintBegins(dirty);
    // One band for every paint of every window, kept from one to the next: its memory is the
    // largest band's, and a paint neither asks for it nor touches it anew.
    static core::TPixelSurface band;
    band.Reshape(dirty.Width(), rows, ratio);
    for (int top = dirty.Top; top < dirty.Bottom; top += rows) {
        const TRect part = Rect(dirty.Left, top, dirty.Right, std::min(top + rows, dirty.Bottom));
        TCanvas canvas(&band);
        // Lets controls draw in form coordinates as usual: the dirty part's left edge and the
        // band's top land on the band's first pixel.
        canvas.SetOrigin(dirty.Left, top);
        paintPart(canvas, part);
        put(band, part);
    }
}

// Draws background, OnPaint and then the controls, so controls cover what the handler drew. The
// clip holds the fill, given as the whole client area, to the part.
void TForm::paintPart(TCanvas &canvas, const TRect &part)
{
    canvas.SetClip(part);
    canvas.Brush.Color = m_color;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(Rect(0, 0, m_width, m_height));
    canvas.Font = m_font;
    // The form's canvas exists for OnPaint alone and is null again before the controls paint.
    m_canvas = &canvas;
    if (OnPaint)
        Guarded([this] { OnPaint(this); });
    m_canvas = nullptr;
    // The controls there as the paint begins, without a copy of the list at every paint.
    const size_t count = m_controls.size();
    // Two bounds: controls added during the paint wait for the next one, and a list that became
    // shorter is not read past its end.
    for (size_t i = 0; i < count && i < m_controls.size(); ++i) {
        TControl *c = m_controls[i];
        if (c->Visible())
            c->PaintInto(canvas, part);
    }
}

void TForm::paintBegins(const TRect &dirty)
{
    const size_t count = m_controls.size();
    for (size_t i = 0; i < count && i < m_controls.size(); ++i)
        if (m_controls[i]->Visible())
            m_controls[i]->PaintBegins(dirty);
}

// Searches from the last created control, the topmost, downwards. Right and bottom edges are
// outside: Left 10 with Width 20 covers 10 to 29. With `wantsMouse` false, disabled controls and
// those without handlers are found as well, which hints need.
TControl *TForm::ControlAt(int x, int y, bool wantsMouse) const
{
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        TControl *c = *it;
        if (!c->Visible() || c->MouseTransparent() || x < c->Left() || y < c->Top() || x >= c->Left() + c->Width() ||
            y >= c->Top() + c->Height())
            continue;
        if (!wantsMouse)
            return c;
        if (c->Enabled() && c->WantsMouse())
            return c;
    }
    return nullptr;
}

void TForm::PortMouseDown(const core::TMouseInput &in)
{
    hideHint();
    m_hover = nullptr;
    // A second button pressed while one is held goes to the control that has the mouse, wherever
    // the pointer is.
    if (!m_capture)
        m_capture = ControlAt(in.X, in.Y, true);
    // Recorded before the shift state is built, so the handler sees the button just pressed as
    // held.
    m_held |= bit(in.Button);
    TControl *c = m_capture;
    if (!c)
        return;
    const int x = in.X - c->Left(), y = in.Y - c->Top();
    const TShiftState shift = TShiftState(in.Shift | heldFlags(m_held));
    if (in.Button == mbLeft) {
        if (in.Shift & ssDouble) {
            // The second press leaves no click pending, so its release raises MouseUp without a
            // Click.
            c->m_clickPending = false;
            Guarded([&] { c->DblClick(); });
        } else {
            c->m_clickPending = true;
        }
    }
    // The handler may have taken the control away.
    if (std::find(m_controls.begin(), m_controls.end(), c) != m_controls.end())
        Guarded([&] { c->MouseDown(in.Button, shift, x, y); });
}

void TForm::PortMouseUp(const core::TMouseInput &in)
{
    // Only the left button holds the mouse where it was pressed; a right or middle release
    // belongs to what is under the pointer, unless the left button is still down.
    TControl *c = m_capture;
    if ((in.Button == mbRight || in.Button == mbMiddle) && !(m_held & bit(mbLeft)))
        c = in.X >= 0 && in.Y >= 0 && in.X < m_width && in.Y < m_height ? ControlAt(in.X, in.Y, true) : nullptr;
    m_held &= uint8_t(~bit(in.Button));
    // The capture lasts until the last held button is up.
    if (!m_held)
        m_capture = nullptr;
    if (!c)
        return;
    const int x = in.X - c->Left(), y = in.Y - c->Top();
    const TShiftState shift = TShiftState((in.Shift & ~ssDouble) | heldFlags(m_held));
    if (in.Button == mbLeft && c->m_clickPending) {
        c->m_clickPending = false;
        // A release outside the control's box gives up the click, but MouseUp still follows.
        if (x >= 0 && y >= 0 && x < c->Width() && y < c->Height())
            Guarded([&] { c->Click(); });
    }
    // Click may have deleted the control, so it is looked up again before it is used.
    if (std::find(m_controls.begin(), m_controls.end(), c) != m_controls.end())
        Guarded([&] { c->MouseUp(in.Button, shift, x, y); });
}

void TForm::PortMouseMove(const core::TMouseInput &in)
{
    // Kept for showHint, which runs from the timer and has no mouse input to place the window by.
    m_pointerX = in.X;
    m_pointerY = in.Y;
    if (m_capture) {
        TControl *c = m_capture;
        Guarded([&] { c->MouseMove(TShiftState(in.Shift | heldFlags(m_held)), in.X - c->Left(), in.Y - c->Top()); });
        return;
    }
    hover(in.X, in.Y);
}

// Follows the pointer from control to control; one without a hint to show counts as none.
void TForm::hover(int x, int y)
{
    TControl *at = x >= 0 && y >= 0 && x < m_width && y < m_height ? ControlAt(x, y, false) : nullptr;
    if (at && (!at->ShowHint() || at->Hint().empty()))
        at = nullptr;
    // Moves within the same control stop here, so they neither restart the pause nor bring back a
    // hint that has gone.
    if (at == m_hover)
        return;
    m_hover = at;
    // Has to be read before hideHint, which hides the window it asks about.
    const bool following = m_hintWindow && m_hintWindow->Visible();
    hideHint();
    if (!at)
        return;
    if (!m_hintTimer) {
        m_hintTimer = std::make_unique<TTimer>();
        // One timer does both jobs: it shows the hint when none is up and hides it when one is.
        m_hintTimer->OnTimer = [this](TObject *) {
            if (m_hintWindow && m_hintWindow->Visible())
                hideHint();
            else
                showHint();
        };
    }
    m_hintTimer->SetEnabled(false);
    // With a hint hidden at tick 5000, the next control reached at 6500 shows its hint at once
    // (1500 is under 2000), while one reached at 7500 waits out the pause. m_hintSeen keeps the
    // hiding time from being used before there was one.
    if (following || (m_hintSeen && TickDiff(GetTickCount(), m_hintHiddenAt) < HintFollowOn)) {
        showHint();
        return;
    }
    m_hintTimer->SetInterval(HintPause);
    m_hintTimer->SetEnabled(true);
}

void TForm::showHint()
{
    if (!m_hover || !m_shown)
        return;
    if (!m_hintWindow)
        m_hintWindow = std::make_unique<THintWindow>(this);
    auto *hint = static_cast<THintWindow *>(m_hintWindow.get());
    hint->SetText(m_hover->Hint());
    m_hintFor = m_hover;
    // The window must exist before it can be placed, and it is placed before Show so that it
    // appears at the pointer.
    hint->ensureWindow();
    core::Port().PlaceWindow(hint->m_window, m_window, m_pointerX + HintOffsetX, m_pointerY + HintOffsetY);
    hint->Show();
    // Comes after Show, as a hidden form's requests are dropped; the kept pixels may still hold
    // the previous hint's text.
    hint->InvalidateRect(Rect(0, 0, hint->ClientWidth(), hint->ClientHeight()));
    m_hintSeen = true;
    m_hintTimer->SetEnabled(false);
    m_hintTimer->SetInterval(HintHide);
    m_hintTimer->SetEnabled(true);
}

std::string TForm::HintShowing() const
{
    if (!m_hintWindow || !m_hintWindow->Visible())
        return {};
    return static_cast<const THintWindow *>(m_hintWindow.get())->Text();
}

// Leaves m_hover alone, so after a key press or the timeout the hint stays away until the pointer
// reaches another control.
void TForm::hideHint()
{
    if (m_hintTimer)
        m_hintTimer->SetEnabled(false);
    if (m_hintWindow && m_hintWindow->Visible()) {
        m_hintWindow->Hide();
        m_hintHiddenAt = GetTickCount();
    }
    m_hintFor = nullptr;
}

bool TForm::canFocus(const TCustomControl *c) const
{
    return c && c->Visible() && c->Enabled() && c->TabStop();
}

std::vector<TCustomControl *> TForm::tabOrder() const
{
    std::vector<TCustomControl *> order;
    for (TControl *c : m_controls)
        if (auto *cc = dynamic_cast<TCustomControl *>(c))
            order.push_back(cc);
    // A stable sort: controls with equal tab orders keep their order of creation.
    std::stable_sort(order.begin(), order.end(), [](auto *a, auto *b) { return a->TabOrder() < b->TabOrder(); });
    // A screen reader's stops follow the controls they are placed after.
    for (TCustomControl *stop : AccessibleStops(this)) {
        const auto at = std::find(order.begin(), order.end(), AccessibleStopAfter(stop));
        // A stop whose control is not in the list goes to the end.
        order.insert(at == order.end() ? at : at + 1, stop);
    }
    return order;
}

// While the form is inactive just the pointer moves, and PortActiveChanged tells the control
// later. The pointer changes before the old control is told, so its exit handler already sees the
// new focus.
void TForm::focusControl(TCustomControl *c)
{
    if (c == m_focus)
        return;
    TCustomControl *old = m_focus;
    m_focus = c;
    if (old && m_active)
        old->FocusChanged(false);
    // The exit handler may have moved the focus again; then `c` is no longer focused and must not
    // be told that it is.
    if (c && m_active && m_focus == c)
        c->FocusChanged(true);
    AccessibleFocusChanged(this, old, m_focus);
}

void TForm::focusFirst()
{
    for (TCustomControl *c : tabOrder())
        if (canFocus(c) && !IsAccessibleStop(c)) {
            focusControl(c);
            return;
        }
}

// Moves to the next or previous control that can take the focus, going round at the ends. If there
// is none, the focus stays where it is.
void TForm::SelectNext(bool forward)
{
    const std::vector<TCustomControl *> order = tabOrder();
    if (order.empty())
        return;
    const auto at = std::find(order.begin(), order.end(), m_focus);
    const size_t n = order.size();
    // Without a present position the start lies one step before the first try: with three
    // controls, forward starts at 2 and tries 0, backward starts at 0 and tries 2.
    size_t i = at == order.end() ? (forward ? n - 1 : 0) : size_t(at - order.begin());
    for (size_t k = 0; k < n; ++k) {
        i = forward ? (i + 1) % n : (i + n - 1) % n;
        if (canFocus(order[i])) {
            focusControl(order[i]);
            return;
        }
    }
}

void TForm::controlGone(TControl *c)
{
    if (m_capture == c) {
        m_capture = nullptr;
        m_held = 0;
    }
    if (m_hover == c || m_hintFor == c) {
        m_hover = nullptr;
        hideHint();
    }
    if (m_focus == c) {
        // The focus moves on to the next control that takes it, or leaves the controls.
        const TCustomControl *was = m_focus;
        SelectNext(true);
        // SelectNext found no other control, so the focus is taken away altogether.
        if (m_focus == was)
            focusControl(nullptr);
    }
}

// m_focus outlives the loss of activation, so the same control gets the focus back when the form
// becomes active again.
void TForm::PortActiveChanged(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (!active)
        hideHint();
    if (m_focus)
        m_focus->FocusChanged(active);
}

bool TForm::offerDialogChar(char32_t ch)
{
    // Goes through a copy, since a control that takes the character may change the list; the first
    // taker ends the search.
    for (TControl *c : std::vector<TControl *>(m_controls))
        if (c->DialogChar(ch))
            return true;
    return false;
}

bool TForm::pressDialogButton(bool cancel)
{
    for (TControl *c : m_controls)
        if (auto *b = dynamic_cast<TButton *>(c))
            if ((cancel ? b->Cancel : b->Default()) && b->Visible() && b->Enabled()) {
                Guarded([b] { b->Click(); });
                // Returns straight after the click, because the handler may have changed the list
                // being walked.
                return true;
            }
    return false;
}

// Offers a key in a fixed order: form preview, Tab, focused control, default or cancel button,
// accelerators. Each stage that takes the key ends the search.
void TForm::PortKeyDown(const core::TKeyInput &in)
{
    hideHint();
    Word key = in.Key;
    // Key preview: the form sees a key before the control it is meant for.
    if (KeyPreview && OnKeyDown) {
        const bool outer = m_keyAutoRepeat; // a handler's wait may preview further keys
        m_keyAutoRepeat = in.AutoRepeat;
        Guarded([&] { OnKeyDown(this, key, in.Shift); });
        m_keyAutoRepeat = outer;
        // A preview handler swallows the key by setting it to 0. Any other change has no effect,
        // as the stages below read in.Key.
        if (key == 0)
            return;
    }
    const TShiftState mods = in.Shift & (ssShift | ssAlt | ssCtrl);
    if (in.Key == VK_TAB && !(mods & (ssCtrl | ssAlt))) {
        SelectNext(!(mods & ssShift));
        return;
    }
    if (m_focus && canFocus(m_focus) && m_focus->HandleKeyDown(in.Key, in.Shift, in.AutoRepeat))
        return;
    // Enter presses the default button, Esc the cancel button, wherever the focus is.
    if (!mods && in.Key == VK_RETURN && pressDialogButton(false))
        return;
    if (!mods && in.Key == VK_ESCAPE && pressDialogButton(true))
        return;
    // The typed character is offered to the controls in turn. Space is never an accelerator.
    char32_t ch = 0;
    if (!in.Text.empty()) {
        size_t i = 0;
        ch = NextCodePoint(in.Text, i);
        // Text of more than one code point is not an accelerator and is dropped.
        if (i != in.Text.size())
            ch = 0;
    }
    const bool printable = ch >= 0x20 && ch != 0x7F && !(ch >= 0x80 && ch < 0xA0);
    // Alt may leave a letter key without printable text; the key itself then gives the letter, so
    // Alt with C offers 'c'.
    if ((mods & ssAlt) && in.Key >= 'A' && in.Key <= 'Z' && !printable)
        ch = char32_t(in.Key - 'A' + 'a');
    if (ch >= 0x20 && ch != 0x7F && ch != ' ' && !(mods & ssCtrl)) {
        bool taken = false;
        Guarded([&] { taken = offerDialogChar(ch); });
        (void)taken;
    }
}

void TForm::PortKeyUp(const core::TKeyInput &in)
{
    if (in.AutoRepeat)
        return;
    // The focus may have moved since the press; TCustomControl's HandleKeyUp ignores a release
    // whose press it did not see.
    if (m_focus)
        m_focus->HandleKeyUp(in.Key, in.Shift);
}

std::vector<TForm *> ShownForms()
{
    // Returned as a copy, so a caller may show or hide forms while going through it. Hint windows
    // that show are in it too.
    return g_shown;
}
