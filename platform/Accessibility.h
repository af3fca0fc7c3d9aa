#pragma once
#include "platform/Rect.h"
#include <QString>
#include <functional>

class TControl;
class TForm;

// What a screen reader is told about a control: its role, the name it speaks, the text it
// reads, its one action and its pressed state. Enabled, visible and focused follow the
// control itself.
enum class TAccessibleRole {
    None,         // left out: decoration, second copies, hidden holders of pictures
    PushButton,
    ToggleButton, // a push button that stays pressed (Pressed says when)
    Graphic,
    Label,        // a name, and Text for what it shows
    ReadOnlyText, // a text the player reads but cannot change
};

struct TAccessibleDescription {
    TAccessibleRole Role = TAccessibleRole::None;
    QString Name;
    QString Description;           // empty: the control's hint, when it shows one
    QString Shortcut;              // the key that does the action, e.g. "S"
    std::function<QString()> Text; // read each time it is asked for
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
// pressed state): once the current handler has finished, the changes are told as events.
// Costs nothing while no screen reader listens. Captions, visibility and drawing on an image's
// or a paint box's canvas call it themselves.
void AccessibleChanged(TControl *control);

// What a window tells a screen reader at once, wherever the keyboard is: asked whenever what a
// screen reader reads of the window may have changed, `news` says what is new since it was last
// asked (nothing: empty). Each answer is spoken as one message, after the changes of the
// controls.
void SetAccessibleNews(TForm *form, std::function<QString()> news);
// Something may be news though nothing a screen reader reads has changed (a refused entry).
void AccessibleNewsDue(TForm *form);

// A place of the window for a screen reader's player: it draws nothing, takes no mouse, and
// Tab reaches it, right after `after`, only while a screen reader is active (a sighted player's
// Tab is unchanged). On focus a screen reader reads `description` whole, its Text read then; the
// Text's changes are never told, so a figure that keeps changing stays quiet there. `bounds`:
// where it lies, in the window's client area.
void SetAccessibleStop(TForm *form, TControl *after, TRect bounds, TAccessibleDescription description);
// Puts the stops of a window into its Tab order, after the order of its controls was set.
void PlaceAccessibleStops(TForm *form);

// Called once per window before its controls exist: interfaces are created by this layer.
void InstallAccessibility();
// Tells the changes now rather than after the handler: before a modal window opens, so that a
// screen reader hears the last row before the message about it.
void TellAccessibleChanges();
