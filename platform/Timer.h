#pragma once
#include "platform/Component.h"
#include <QObject>
#include <QTimer>

class TForm;

// A timer ticking every Interval ms while enabled. Enabling a running timer changes nothing
// (its rhythm goes on); enabling a stopped one begins a full period.
// Destroyed with its owner form.
class TTimer : private QObject, public TComponent {
    Q_OBJECT
public:
    explicit TTimer(TForm *owner = nullptr);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool v);
    int Interval() const { return m_interval; }
    void SetInterval(int ms);
    TNotifyEvent OnTimer;

private:
    void update();
    QTimer m_timer;
    bool m_enabled = true;
    int m_interval = 1000;
};
