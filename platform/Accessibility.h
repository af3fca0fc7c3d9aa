#pragma once
#include "platform/Port.h"
#include "platform/Rect.h"
#include <functional>
#include <string>
#include <vector>

class TControl;
class TCustomControl;
class TForm;

// What a screen reader is told about a control: its role, the name it speaks, the text it
// reads, its one action and its pressed state. Enabled, visible and focused follow the
// control itself. The port is handed each window's description as a list of nodes
// (core::TAccessibleNode) and tells the reader from it.
using TAccessibleRole = core::TAccessibleRole;

struct TAccessibleDescription {
    TAccessibleRole Role = TAccessibleRole::None;
    std::string Name;
    std::string Description;           // empty: the control's hint, when it shows one
    std::string Shortcut;              // the key that does the action, e.g. "S"
    std::function<std::string()> Text; // read each time it is asked for
    // Runs later as an input event would, never while a screen reader's request is answered,
    // and only while the control is enabled.
    std::function<void()> Action;
    std::function<bool()> Pressed; // toggle buttons
    // Where line n (from 0) of Text is shown, in the control's own coordinates, for a screen
    // reader's review by position; each line's characters share its width. Unset: the lines
    // share the control's height.
    std::function<TRect(int line)> LineRect;
    // A label that names another control's value (a figure beside its caption).
    TControl *LabelFor = nullptr;
};

// A dialog reads, on opening, what its controls read in their order (a label with the value it
// names, the text of a memo), so that a screen reader speaks the whole of it.

// Gives a control its description. The order of these calls is the order in which a screen
// reader meets the controls of a window; labels, push buttons and memos without one read as
// their captions after those, everything else without one is left out.
void SetAccessibleDescription(TControl *control, TAccessibleDescription description);
void HideFromAccessibility(TControl *control);

// What a screen reader may have read of the control may have changed (its name, text or
// pressed state): once the current handler has finished, the changes are told. Costs nothing
// while no screen reader listens. Captions, visibility and drawing on an image's or a paint
// box's canvas call it themselves.
void AccessibleChanged(TControl *control);

// What a window tells a screen reader at once, wherever the keyboard is: asked whenever what a
// screen reader reads of the window may have changed, `news` says what is new since it was last
// asked (nothing: empty). Each answer is spoken as one message, after the changes of the
// controls.
void SetAccessibleNews(TForm *form, std::function<std::string()> news);
// Something may be news though nothing a screen reader reads has changed (a refused entry).
void AccessibleNewsDue(TForm *form);

// A place of the window for a screen reader's player: it draws nothing, takes no mouse, and
// Tab reaches it, right after `after`, only while a screen reader is active (a sighted player's
// Tab is unchanged). On focus a screen reader reads `description` whole, its Text read then; the
// Text's changes are never told, so a figure that keeps changing stays quiet there. `bounds`:
// where it lies, in the window's client area.
void SetAccessibleStop(TForm *form, TControl *after, TRect bounds, TAccessibleDescription description);
// Kept for the window descriptions: the stops follow their controls in the Tab order by themselves.
inline void PlaceAccessibleStops(TForm *) {}
inline void InstallAccessibility() {}
// Tells the changes now rather than after the handler: before a modal window opens, so that a
// screen reader hears the last row before the message about it.
void TellAccessibleChanges();

// The description of a form's window as the port is handed it: its controls in the order a
// screen reader meets them, the screen reader's stops while one listens, and the hidden status
// bar ("Messages") that the window's news is spoken from.
std::vector<core::TAccessibleNode> AccessibleNodes(const TForm *form);

// The form's side (platform/Form.cpp, platform/PortClient.cpp).
bool IsAccessibleStop(const TCustomControl *control);
std::vector<TCustomControl *> AccessibleStops(const TForm *form); // in the order they were made
TControl *AccessibleStopAfter(const TCustomControl *stop);
void ForgetAccessibility(const TControl *control);
void ForgetAccessibility(const TForm *form);
void AccessibleFormShown(TForm *form);
void AccessibleFormChanged(TForm *form);
void AccessibleFocusChanged(TForm *form, TCustomControl *from, TCustomControl *to);
void RunAccessibleAction(TForm *form, uint32_t node);
void FocusAccessibleNode(TForm *form, uint32_t node);
void ScreenReaderChanged(bool active);
