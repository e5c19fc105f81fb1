#pragma once
// A sheet for testing one page alone: it holds the working copy and the
// services, and records what the page asked of the sheet.

#include "AlarmPropPage.h"
#include "PropSheetServices.h"

#include <QDate>

#include <functional>
#include <vector>

class FakeSheetContext final : public PropSheetContext {
public:
    // The values Current() returns; a page under test peeks into them when set.
    AlarmProperties current;
    AlarmPropPage* page = nullptr;
    PropSheetServices services;
    std::vector<QDate> eventDates; // every SetEventDate call
    std::vector<double> opacities; // every PreviewOpacity call

    AlarmProperties Current() const override {
        AlarmProperties props = current;
        if (page)
            page->Peek(props);
        return props;
    }
    void SetEventDate(int year, int month, int day) override {
        eventDates.emplace_back(year, month, day);
        current.schedule.base.SetDateTime(year, month, day, current.schedule.base.GetHour(),
                                          current.schedule.base.GetMinute(), current.schedule.base.GetSecond());
    }
    void PreviewOpacity(double opacity) override { opacities.push_back(opacity); }
    const PropSheetServices& Services() const override { return services; }
};
