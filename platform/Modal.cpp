#include "platform/Modal.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/PortClient.h"
#include <algorithm>
#include <vector>

namespace {

struct Open {
    TForm *window;
    std::function<void()> close;
};

std::vector<Open *> g_open; // innermost last
TForm *g_waiting = nullptr; // the form whose close waits
bool g_closeWaits = false;

bool alive(TForm *form)
{
    const std::vector<TForm *> shown = ShownForms();
    return form && (std::find(shown.begin(), shown.end(), form) != shown.end() ||
                    (Application && Application->MainForm == form));
}

void closeWaiting()
{
    if (!g_open.empty() || !g_closeWaits)
        return; // a modal window opened in the meantime: its end posts this again
    g_closeWaits = false;
    TForm *form = std::exchange(g_waiting, nullptr);
    if (alive(form))
        form->Close();
}

} // namespace

ModalWindow::ModalWindow(TForm *window, std::function<void()> close)
{
    g_open.push_back(new Open{window, std::move(close)});
}

ModalWindow::~ModalWindow()
{
    delete g_open.back();
    g_open.pop_back();
    // Posted: it runs once the handler that opened the outermost window has finished.
    if (g_open.empty() && g_closeWaits)
        PostCall(closeWaiting);
}

bool ModalOpen()
{
    return !g_open.empty();
}

TForm *ModalForm()
{
    return g_open.empty() ? nullptr : g_open.back()->window;
}

bool CloseWaiting()
{
    return g_closeWaits;
}

void RequestClose(TForm *form)
{
    if (!form || form->Closing() || g_closeWaits)
        return;
    if (g_open.empty()) {
        form->Close();
        return;
    }
    g_closeWaits = true;
    g_waiting = form;
    // Each close only ends its window's loop: the list changes when the loops return.
    const std::vector<Open *> open = g_open;
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->close)
            (*it)->close();
}
