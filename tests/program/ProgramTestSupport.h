#pragma once
// Support for the program's widget tests: the prompter answered in advance
// (RecordingPrompter) and event windows that only record.

#include "../alarms/RecordingPrompter.h"
#include "EventWindow.h"

#include <string>
#include <vector>

class NoEventWindows final : public IEventWindowFactory {
public:
    std::unique_ptr<IEventWindow> CreateEventWindow(const EventWindowRequest&) override {
        ++created;
        return nullptr;
    }
    int created = 0;
};
