#include "TestEventWindows.h"

#include "CAlarm.h"
#include "EventWindow.h"

#include <QMetaObject>

TestEventWindows::TestEventWindows() = default;

TestEventWindows::~TestEventWindows() = default;

void TestEventWindows::Open(CAlarm& alarm, IEventWindowFactory& factory) {
    // The window tells when it is gone; it is released once that call has returned.
    m_windows.push_back(alarm.TestEvent(factory, [this] {
        QMetaObject::invokeMethod(
            this, [this] { std::erase_if(m_windows, [](const auto& w) { return !w || !w->IsAlive(); }); },
            Qt::QueuedConnection);
    }));
}
