#include "platform/Application.h"
#include "platform/Dialogs.h"
#include <QApplication>
#include <QEventLoop>

TApplication *Application = nullptr;

TApplication::TApplication()
{
    Application = this;
    // The main form's close ends the loop explicitly, not the last window closing.
    QApplication::setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication()
{
    if (Application == this)
        Application = nullptr;
}

void TApplication::SetTitle(const QString &title)
{
    m_title = title;
    // Only the name: a display name would be appended to every window title that lacks it,
    // and the exit question's caption is "Exit", not "Exit — Zoravel".
    QApplication::setApplicationName(title);
}

void TApplication::Run()
{
    if (!m_terminated)
        QApplication::exec();
}

void TApplication::ProcessMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TApplication::Terminate()
{
    m_terminated = true;
    QCoreApplication::quit();
}

void TApplication::ShowException(const Exception &e)
{
    QString text = e.Message;
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    ShowErrorBox(text);
}
