#pragma once
// The test event windows a list view has opened: each is kept until it has
// told that it is gone, and released after that call has returned.

#include <QObject>

#include <memory>
#include <vector>

class CAlarm;
class IEventWindow;
class IEventWindowFactory;

// A QObject only so that a pending release ends with it.
class TestEventWindows final : public QObject {
public:
    TestEventWindows();
    ~TestEventWindows() override;
    void Open(CAlarm& alarm, IEventWindowFactory& factory);

private:
    std::vector<std::unique_ptr<IEventWindow>> m_windows;
};
