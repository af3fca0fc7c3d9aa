/*
 * Keeps a port timer running while the component is enabled with an interval above zero. The
 * setters change the state and leave starting or stopping to update; the port's call comes back
 * through the WatchTimer entry to Fire.
 */
#include "platform/Timer.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/PortClient.h"

TTimer::TTimer(TForm *owner)
{
    if (owner)
        owner->Adopt(this);
    update();
}

TTimer::~TTimer()
{
    stop();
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
    stop(); // a new interval begins a new period
    update();
}

void TTimer::Fire()
{
    if (OnTimer)
        Guarded([this] { OnTimer(this); });
}

void TTimer::update()
{
    if (m_enabled && m_interval > 0) {
        if (!m_id) {
            m_port = &PlatformPort();
            m_id = m_port->StartTimer(uint32_t(m_interval));
            WatchTimer(m_id, this);
        }
    } else {
        stop();
    }
}

void TTimer::stop()
{
    if (!m_id)
        return;
    // Goes to the port that started the timer, which may no longer be the current one.
    m_port->StopTimer(m_id);
    ForgetTimer(m_id);
    m_id = 0;
}
