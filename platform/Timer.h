#pragma once
#include "platform/Component.h"
#include "platform/Port.h"

class TForm;

// A timer ticking every Interval ms while enabled, through the port's timers. Enabling a
// running timer changes nothing (its rhythm goes on); enabling a stopped one begins a full
// period. Destroyed with its owner form.
class TTimer : public TComponent {
public:
    explicit TTimer(TForm *owner = nullptr);
    ~TTimer() override;
    TTimer(const TTimer &) = delete;
    TTimer &operator=(const TTimer &) = delete;
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool v);
    int Interval() const { return m_interval; }
    void SetInterval(int ms);
    TNotifyEvent OnTimer;
    // The port's call at the end of each period.
    void Fire();

private:
    void update();
    void stop();
    core::TTimerId m_id = 0; // 0 while stopped
    core::TPort *m_port = nullptr; // the port that runs it
    bool m_enabled = true;
    int m_interval = 1000;
};
