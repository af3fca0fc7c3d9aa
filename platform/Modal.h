#pragma once
#include <functional>

class TForm;

// A modal window while it is open: from its showing to the end of its loop. `close` closes it
// as its close box would. Modal windows nest; the innermost opened last.
class ModalWindow {
public:
    ModalWindow(TForm *window, std::function<void()> close);
    ~ModalWindow();
    ModalWindow(const ModalWindow &) = delete;
    ModalWindow &operator=(const ModalWindow &) = delete;
};

bool ModalOpen();

// A close of `form` that the window system or a signal asks for. With no modal window open it
// is the form's Close() at once. Otherwise every modal window open closes, one that would open
// while the close waits does not open at all (it answers as its close box would), and the form
// closes once the outermost modal loop has ended and the handler that opened it has finished:
// what that handler still does (a record taken after its message) comes before the close's save.
// Ignored while the form is in its own close already, or a close waits.
void RequestClose(TForm *form);

// A close waits for the modal windows to end: a modal window is not to open now.
bool CloseWaiting();
