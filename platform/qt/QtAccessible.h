#pragma once
#include "platform/Port.h"
#include <QString>
#include <functional>
#include <vector>

class QAccessibleEvent;
class QObject;
class TQtPort;
class TQtWindow;

// A screen reader's view of one of the core's windows, through Qt's accessibility bridge (AT-SPI
// on Linux): its nodes in reading order, each an object of its own that Qt makes an interface
// for, what the reader was last told of each, and the notifications of its status bar.
class TQtWindowAccess {
public:
    explicit TQtWindowAccess(TQtWindow *window);
    ~TQtWindowAccess();
    TQtWindowAccess(const TQtWindowAccess &) = delete;
    TQtWindowAccess &operator=(const TQtWindowAccess &) = delete;

    void SetNodes(std::vector<core::TAccessibleNode> nodes);
    // Tells the reader what changed of the node since it was last told, in the parts named.
    void Changed(uint32_t id, uint8_t changes);
    void Announce(const QString &text);
    // The window became the active one: the reader hears where the keyboard is.
    void Activated();

    // The nodes' objects, in reading order; the node of an object, or nothing.
    const std::vector<QObject *> &Objects() const { return m_objects; }
    QObject *ObjectOf(uint32_t id) const;
    const core::TAccessibleNode *Node(uint32_t id) const;
    TQtWindow *Window() const { return m_window; }

    struct Entry;

private:
    Entry *find(uint32_t id);
    TQtWindow *m_window;
    std::vector<Entry> m_entries;
    std::vector<QObject *> m_objects;
    int m_nextNote = 0;
};

// Makes Qt's interfaces for the windows and their nodes, and follows whether a screen reader
// listens, telling the port's client. Once; before the first window.
void InstallQtAccessibility(TQtPort &port);
// The port goes: nothing is told any more.
void ForgetQtAccessibility(TQtPort &port);
bool QtScreenReaderActive();
// Every event told to the bridge is handed here first (tests see them without a screen reader).
void SetAccessibleEventListener(std::function<void(QAccessibleEvent *)> listener);
