#include "platform/Dialogs.h"
#include "platform/Accessibility.h"
#include "platform/Modal.h"
#include "platform/PortClient.h"
#include "platform/Seams.h"

static std::string appTitle()
{
    return ApplicationTitle();
}

static int runBox(const DialogRequest &req)
{
    const bool question = (req.flags & 0xF) == MB_YESNO;
    // The game window's close waits for the open boxes to end: this one would keep it waiting.
    if (CloseWaiting())
        return question ? IDNO : IDOK;
    TellAccessibleChanges(); // what led to the message is heard before it
    if (auto &hook = Seams().Dialog)
        return hook(req);
    const core::TMessageKind kind = question                  ? core::TMessageKind::Question
                                    : req.flags & MB_ICONSTOP ? core::TMessageKind::Error
                                                              : core::TMessageKind::Plain;
    // Open, it is a modal window of its own: a close asked for meanwhile closes it first.
    const ModalWindow open(nullptr, [] { PlatformPort().CloseMessageBoxes(); });
    return PlatformPort().MessageBox(WindowIdOf(req.owner), req.caption, req.text, kind);
}

void ShowMessage(const std::string &text)
{
    runBox({DialogRequest::Plain, appTitle(), text, MB_OK, nullptr});
}

int MessageBox(TForm *owner, const std::string &text, const std::string &caption, unsigned flags)
{
    return runBox({DialogRequest::Question, caption, text, flags, owner});
}

void ShowErrorBox(const std::string &text)
{
    runBox({DialogRequest::Error, appTitle(), text, MB_OK | MB_ICONSTOP, nullptr});
}
