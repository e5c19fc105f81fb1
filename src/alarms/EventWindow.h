#pragma once
// The alarm's view of its event window. The program implements it with a
// real window; tests and the simulator answer it directly.

#include "COleDateTime.h"
#include "Interval.h"

#include <functional>
#include <memory>

class CAlarm;

class IEventWindow {
public:
    virtual ~IEventWindow() = default;
    virtual bool IsAlive() const = 0;
    // How the window was closed: by Snooze, with the interval the user confirmed.
    virtual bool WasSnoozed() const = 0;
    virtual Interval GetSnoozeInterval() const = 0;
    // Closes the window if it is still open (the alarm is going away).
    virtual void DestroyWindow() = 0;
    // Session end: close as Off, or press Snooze when the window allows it (else Off).
    virtual void CloseAsOff() = 0;
    virtual void SnoozeOrDismiss() = 0;
};

struct EventWindowRequest {
    CAlarm* alarm;
    const COleDateTime* eventTime; // lives as long as the alarm
    bool firstEvent;               // a scheduled event rather than a returning snooze
    bool test;
    std::function<void()> notifyClosed; // called when the window is gone
};

class IEventWindowFactory {
public:
    virtual ~IEventWindowFactory() = default;
    virtual std::unique_ptr<IEventWindow> CreateEventWindow(const EventWindowRequest& request) = 0;
};
