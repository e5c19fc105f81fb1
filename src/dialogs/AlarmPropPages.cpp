#include "AlarmPropPages.h"

#include "CAlarmPropInfo.h"

std::vector<std::unique_ptr<AlarmPropPage>> MakeAlarmPropPages(PropSheetContext& sheet) {
    std::vector<std::unique_ptr<AlarmPropPage>> pages;
    pages.push_back(std::make_unique<CAlarmPropInfo>(sheet));
    return pages;
}
