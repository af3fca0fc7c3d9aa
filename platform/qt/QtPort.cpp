#include "platform/qt/QtPort.h"
#include "platform/Application.h"
#include "platform/Color.h"
#include "platform/Density.h"
#include "platform/Form.h"
#include "platform/IniFile.h"
#include "platform/MemoryStatus.h"
#include "platform/PortClient.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/ScreenCentre.h"
#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cmath>

TQtPort::TQtPort() = default;
TQtPort::~TQtPort() = default;

core::TPort &BuildPort()
{
    static TQtPort port;
    return port;
}

core::TWindowId TQtPort::WindowOf(QWidget *window)
{
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        if (!it->second)
            it = m_windows.erase(it); // gone
        else if (it->second == window)
            return it->first;
        else
            ++it;
    }
    const core::TWindowId id = m_nextWindow++;
    m_windows[id] = window;
    return id;
}

QWidget *TQtPort::WidgetOf(core::TWindowId id) const
{
    const auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : it->second.data();
}

uint32_t TQtPort::TickCount()
{
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

core::TSystemTime TQtPort::SystemTime()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDate d = now.date();
    const QTime t = now.time();
    return core::TSystemTime{uint16_t(d.year()), uint16_t(d.month()), uint16_t(d.dayOfWeek() % 7), uint16_t(d.day()),
                             uint16_t(t.hour()), uint16_t(t.minute()), uint16_t(t.second()), uint16_t(t.msec())};
}

core::TTimerId TQtPort::StartTimer(uint32_t intervalMs)
{
    const core::TTimerId id = m_nextTimer++;
    auto timer = std::make_unique<QTimer>();
    // The coarse timer may fire 5 % early; the game's clock and splash keep their rhythm.
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [this, id] {
        ++m_calls;
        if (m_client)
            m_client->Timer(id);
        --m_calls;
    });
    bury();
    timer->start(int(intervalMs));
    m_timers[id] = std::move(timer);
    return id;
}

void TQtPort::StopTimer(core::TTimerId timer)
{
    const auto it = m_timers.find(timer);
    if (it == m_timers.end())
        return;
    // A timer stopped from a timer's call (its own, say) is deleted once that call has returned.
    it->second->stop();
    m_stopped.push_back(std::move(it->second));
    m_timers.erase(it);
    bury();
}

void TQtPort::bury()
{
    if (m_calls == 0)
        m_stopped.clear();
}

void TQtPort::SetApplication(std::string_view title, std::string_view desktopId,
                             const std::vector<const core::TPixelSurface *> &icons)
{
    // Only the name: a display name would be appended to every window title that lacks it,
    // and the exit question's caption is "Exit", not "Exit — Zoravel".
    if (!title.empty())
        QApplication::setApplicationName(QString::fromUtf8(title.data(), qsizetype(title.size())));
    if (!desktopId.empty())
        QGuiApplication::setDesktopFileName(QString::fromUtf8(desktopId.data(), qsizetype(desktopId.size())));
    if (!icons.empty()) {
        QIcon icon;
        for (const core::TPixelSurface *image : icons)
            icon.addPixmap(QPixmap::fromImage(ImageOf(*image)));
        QApplication::setWindowIcon(icon);
    }
}

void TQtPort::RunLoop()
{
    // The main form's close ends the loop explicitly, not the last window closing.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::exec();
}

void TQtPort::EndLoop()
{
    // Not quit(): that asks every visible window to close first, and a form that is closing
    // already (the splash in its close handler) would refuse and keep the loop running.
    QCoreApplication::exit(0);
}

void TQtPort::ProcessPending()
{
    bury();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TQtPort::WaitEvents(uint32_t maxMs)
{
    QTimer wake; // only there to end the sleep at the due moment
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(int(maxMs));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    wake.stop();
}

int TQtPort::MessageBox(core::TWindowId owner, std::string_view caption, std::string_view text,
                        core::TMessageKind kind)
{
    QWidget *ownerWidget = WidgetOf(owner);
    QMessageBox box(ownerWidget);
    box.setWindowTitle(QString::fromUtf8(caption.data(), qsizetype(caption.size())));
    QString shown = QString::fromUtf8(text.data(), qsizetype(text.size()));
    box.setText(shown.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    box.setTextFormat(Qt::PlainText);
    box.setIcon(kind == core::TMessageKind::Error      ? QMessageBox::Critical
                : kind == core::TMessageKind::Question ? QMessageBox::Question
                                                       : QMessageBox::NoIcon);
    if (kind == core::TMessageKind::Question) {
        QPushButton *yes = box.addButton(QMessageBox::Yes);
        box.addButton(QMessageBox::No);
        box.setDefaultButton(yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setDefaultButton(box.addButton(QMessageBox::Ok));
    }
    box.setWindowModality(ownerWidget ? Qt::WindowModal : Qt::ApplicationModal);
    // A box without an owner still belongs to the main window: a window manager keeps it above
    // that window and gives it no task-list entry of its own.
    if (!ownerWidget && Application && Application->MainForm && Application->MainForm->Visible()) {
        box.winId();
        if (QWidget *mainWidget = WidgetOf(WindowIdOf(Application->MainForm)); QWindow *main = mainWidget ? mainWidget->windowHandle() : nullptr)
            box.windowHandle()->setTransientParent(main);
    }
    box.adjustSize();
    CentreOnScreen(&box);
    QPointer<QWidget> before = QApplication::activeWindow();
    // Closed as by its close box when a close is asked for (CloseMessageBoxes, to come with
    // the Qt port's windows): the escape button (No, or the one OK) is its answer.
    box.exec();
    // Give the keyboard back to the window that had it; without a window manager nothing would.
    if (before && before->isVisible() && !QApplication::activeWindow())
        before->activateWindow();
    if (box.clickedButton() == box.button(QMessageBox::Yes))
        return core::IDYES;
    if (box.clickedButton() == box.button(QMessageBox::No))
        return core::IDNO;
    return core::IDOK;
}

core::TMemoryStatus TQtPort::MemoryStatus()
{
    return LinuxMemoryStatus();
}

std::string TQtPort::SettingsDirectory()
{
    return TIniFile::ConfigHome();
}

std::string TQtPort::NumberGroupSeparator()
{
    return QLocale().groupSeparator().toStdString();
}

int TQtPort::Density()
{
    if (!QGuiApplication::instance())
        return 0; // nothing to measure yet
    // The highest ratio of the screens, as Qt's own @Nx icons take it: the check board is one
    // bitmap, so every picture copied onto it must be of one density.
    return std::max(1, int(std::lround(qGuiApp->devicePixelRatio())));
}

core::TColor TQtPort::SystemColor(int index)
{
    return QtPaletteColor(index & 0xFF);
}

