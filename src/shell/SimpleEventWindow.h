#pragma once
// PLACEHOLDER until the event window exists: a plain always-on-top window
// "Event: NAME" with the alarm's name and message and the Snooze and Off
// buttons (enabled after the event-window delay). Closing it by its close box
// counts as Off. An alarm that is not to be shown closes as Off at once.
// Balloons of alarms that want one are shown through the frame.

#include "EventWindow.h"

#include <functional>

class CAlarm;

class SimpleEventWindowFactory final : public IEventWindowFactory {
public:
    // balloon shows an alarm's balloon (the frame's ShowAlarmBalloon).
    SimpleEventWindowFactory(int buttonDelayMs, std::function<void(const CAlarm&)> balloon)
        : m_buttonDelayMs(buttonDelayMs), m_balloon(std::move(balloon)) {}
    void SetButtonDelay(int ms) { m_buttonDelayMs = ms; }
    std::unique_ptr<IEventWindow> CreateEventWindow(const EventWindowRequest& request) override;

private:
    int m_buttonDelayMs;
    std::function<void(const CAlarm&)> m_balloon;
};
