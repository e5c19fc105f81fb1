#include "AlarmPropPages.h"

#include "CAlarmPropAdvanced.h"
#include "CAlarmPropDate.h"
#include "CAlarmPropInfo.h"
#include "CAlarmPropMail.h"
#include "CAlarmPropMedia.h"
#include "CAlarmPropRun.h"
#include "CAlarmPropSpeech.h"
#include "CAlarmPropWindow.h"

std::vector<std::unique_ptr<AlarmPropPage>> MakeAlarmPropPages(PropSheetContext& sheet) {
    // The sheet orders them by their page; the Repeat page's preview is
    // recomputed whenever it becomes the current page, so it follows the others.
    std::vector<std::unique_ptr<AlarmPropPage>> pages;
    pages.push_back(std::make_unique<CAlarmPropInfo>(sheet));
    pages.push_back(std::make_unique<CAlarmPropDate>(sheet));
    pages.push_back(std::make_unique<CAlarmPropAdvanced>(sheet));
    pages.push_back(std::make_unique<CAlarmPropMedia>(sheet));
    pages.push_back(std::make_unique<CAlarmPropSpeech>(sheet));
    pages.push_back(std::make_unique<CAlarmPropWindow>(sheet));
    pages.push_back(std::make_unique<CAlarmPropRun>(sheet));
    pages.push_back(std::make_unique<CAlarmPropMail>(sheet));
    return pages;
}
