#include "platform/Dialogs.h"
#include "platform/Accessibility.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Modal.h"
#include "platform/QtAccess.h"
#include "platform/ScreenCentre.h"
#include "platform/Seams.h"
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QWindow>

static QString appTitle()
{
    return Application ? Application->Title() : QApplication::applicationName();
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
    QMessageBox box(req.owner ? AsWidget(req.owner) : nullptr);
    box.setWindowTitle(req.caption);
    QString shown = req.text;
    box.setText(shown.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    box.setTextFormat(Qt::PlainText);
    if (req.flags & MB_ICONSTOP)
        box.setIcon(QMessageBox::Critical);
    else if (req.flags & MB_ICONQUESTION)
        box.setIcon(QMessageBox::Question);
    else
        box.setIcon(QMessageBox::NoIcon);
    if (question) {
        QPushButton *yes = box.addButton(QMessageBox::Yes);
        box.addButton(QMessageBox::No);
        box.setDefaultButton(yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setDefaultButton(box.addButton(QMessageBox::Ok));
    }
    box.setWindowModality(req.owner ? Qt::WindowModal : Qt::ApplicationModal);
    // A box without an owner still belongs to the main window: a window manager keeps it above
    // that window and gives it no task-list entry of its own.
    if (!req.owner && Application && Application->MainForm && Application->MainForm->Visible()) {
        box.winId();
        if (QWindow *main = AsWidget(Application->MainForm)->windowHandle())
            box.windowHandle()->setTransientParent(main);
    }
    box.adjustSize();
    CentreOnScreen(&box);
    QPointer<QWidget> before = QApplication::activeWindow();
    {
        // Closed as by its close box: the escape button (No, or the one OK) is its answer.
        const ModalWindow open(&box, [&box] { box.close(); });
        box.exec();
    }
    // Give the keyboard back to the window that had it; without a window manager nothing would.
    if (before && before->isVisible() && !QApplication::activeWindow())
        before->activateWindow();
    if (box.clickedButton() == box.button(QMessageBox::Yes))
        return IDYES;
    if (box.clickedButton() == box.button(QMessageBox::No))
        return IDNO;
    return IDOK;
}

void ShowMessage(const QString &text)
{
    runBox({DialogRequest::Plain, appTitle(), text, MB_OK, nullptr});
}

int MessageBox(TForm *owner, const QString &text, const QString &caption, unsigned flags)
{
    return runBox({DialogRequest::Question, caption, text, flags, owner});
}

void ShowErrorBox(const QString &text)
{
    runBox({DialogRequest::Error, appTitle(), text, MB_OK | MB_ICONSTOP, nullptr});
}
