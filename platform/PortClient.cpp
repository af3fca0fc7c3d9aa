#include "platform/PortClient.h"
#include "platform/Timer.h"
#include <map>

namespace {

class TPlatformClient : public core::TPortClient {
public:
    std::map<core::TTimerId, TTimer *> Timers;

    void Paint(core::TWindowId, const core::TRect &) override {}
    void MouseDown(const core::TMouseInput &) override {}
    void MouseUp(const core::TMouseInput &) override {}
    void MouseMove(const core::TMouseInput &) override {}
    void KeyDown(const core::TKeyInput &) override {}
    void KeyUp(const core::TKeyInput &) override {}
    void CloseRequest(core::TWindowId) override {}
    void ActiveChanged(core::TWindowId, bool) override {}
    void Timer(core::TTimerId id) override
    {
        const auto it = Timers.find(id);
        if (it != Timers.end())
            it->second->Fire();
    }
    void SessionEnding(const core::TSessionNotice &notice) override { EndSession(notice); }
    void AccessibleAction(core::TWindowId, uint32_t) override {}
};

TPlatformClient &client()
{
    static TPlatformClient c;
    return c;
}

} // namespace

core::TPort &PlatformPort()
{
    static const bool handed = (core::SetPortClient(&client()), true);
    (void)handed;
    if (!core::CurrentPort())
        core::SetPort(&BuildPort());
    return core::Port();
}

void WatchTimer(core::TTimerId id, TTimer *timer)
{
    client().Timers[id] = timer;
}

void ForgetTimer(core::TTimerId id)
{
    client().Timers.erase(id);
}
