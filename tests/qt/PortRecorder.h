#pragma once
// A client of the Qt port that writes down what the port tells it, and a port of its own with
// windows made as the core makes them; for the Qt port's tests beside tst_qtport.cpp.
#include "platform/qt/QtPort.h"
#include "platform/qt/QtWindow.h"
#include <QCoreApplication>
#include <QStringList>
#include <QtTest>
#include <map>

class PortRecorder : public core::TPortClient {
public:
    QStringList log; // "down B X,Y[ double]", "up B X,Y", "key K S", "keyup K S", "active W A", "session W S"
    std::map<core::TWindowId, core::TPixelSurface> surfaces;

    void Paint(core::TWindowId, const core::TRect &) override {}
    void MouseDown(const core::TMouseInput &m) override { log << mouse("down", m); }
    void MouseUp(const core::TMouseInput &m) override { log << mouse("up", m); }
    void MouseMove(const core::TMouseInput &) override {}
    void KeyDown(const core::TKeyInput &k) override { log << QStringLiteral("key %1 %2").arg(k.Key).arg(int(k.Shift)); }
    void KeyUp(const core::TKeyInput &k) override { log << QStringLiteral("keyup %1 %2").arg(k.Key).arg(int(k.Shift)); }
    void CloseRequest(core::TWindowId w) override { log << QStringLiteral("close %1").arg(w); }
    void ActiveChanged(core::TWindowId w, bool active) override { log << QStringLiteral("active %1 %2").arg(w).arg(active); }
    void Timer(core::TTimerId) override {}
    void SessionEnding(const core::TSessionNotice &n) override
    {
        log << QStringLiteral("session %1 %2").arg(int(n.Why)).arg(n.Signal);
    }
    void AccessibleAction(core::TWindowId, uint32_t) override {}
    void AccessibleFocus(core::TWindowId, uint32_t) override {}
    void ScreenReaderChanged(bool) override {}

    // The entries that begin so.
    QStringList only(const QString &prefix) const
    {
        QStringList out;
        for (const QString &s : log)
            if (s.startsWith(prefix))
                out << s;
        return out;
    }

private:
    static QString mouse(const char *what, const core::TMouseInput &m)
    {
        return QStringLiteral("%1 %2 %3,%4%5").arg(what).arg(int(m.Button)).arg(m.X).arg(m.Y)
            .arg(m.Shift & core::ssDouble ? QStringLiteral(" double") : QString());
    }
};

struct PortFixture {
    TQtPort port;
    PortRecorder client;
    PortFixture() { port.SetClient(&client); }
    ~PortFixture()
    {
        for (const auto &[id, s] : client.surfaces)
            port.DestroyWindow(id);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    PortFixture(const PortFixture &) = delete;
    PortFixture &operator=(const PortFixture &) = delete;
    core::TWindowId make(int w, int h, core::TWindowStyle style = {})
    {
        const core::TWindowId id = port.CreateWindow(style);
        port.SetWindowSize(id, w, h);
        client.surfaces.emplace(id, core::TPixelSurface(w, h, port.Density(), false, 0xFF000000u));
        port.SetWindowSurface(id, &client.surfaces.at(id));
        return id;
    }
    core::TWindowId shown(int w, int h, core::TWindowStyle style = {})
    {
        const core::TWindowId id = make(w, h, style);
        port.ShowWindow(id, true);
        if (!QTest::qWaitForWindowExposed(widget(id)))
            qWarning("window not exposed");
        return id;
    }
    TQtWindow *widget(core::TWindowId id) { return port.Window(id); }
};
