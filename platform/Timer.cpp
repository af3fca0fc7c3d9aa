#include "platform/Timer.h"
#include "platform/Application.h"
#include "platform/QtAccess.h"
#include <QWidget>

TTimer::TTimer(TForm *owner) : QObject(owner ? AsWidget(owner) : nullptr)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (OnTimer)
            Guarded([this] { OnTimer(this); });
    });
    update();
}

void TTimer::SetEnabled(bool v)
{
    if (v == m_enabled)
        return;
    m_enabled = v;
    update();
}

void TTimer::SetInterval(int ms)
{
    if (ms == m_interval)
        return;
    m_interval = ms;
    m_timer.stop(); // a new interval begins a new period
    update();
}

void TTimer::update()
{
    if (m_enabled && m_interval > 0) {
        if (!m_timer.isActive())
            m_timer.start(m_interval);
    } else {
        m_timer.stop();
    }
}
