/*
 * The page icon comes from the page's SheetPage through FormatIcons.
 */
#include "AlarmPropPage.h"

#include "FormatIcons.h"

QIcon AlarmPropPage::Icon() const {
    return FormatIcons::PageIcon(Page());
}
