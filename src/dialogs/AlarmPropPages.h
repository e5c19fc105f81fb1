#pragma once
// The pages of the alarm property sheet. Each page adds one line to
// MakeAlarmPropPages; the sheet orders them by their SheetPage.

#include <memory>
#include <vector>

class AlarmPropPage;
class PropSheetContext;

std::vector<std::unique_ptr<AlarmPropPage>> MakeAlarmPropPages(PropSheetContext& sheet);
