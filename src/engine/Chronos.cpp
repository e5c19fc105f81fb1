/*
 * Finishes an edit: allowed event, offset, past skipped, obsolete snooze dropped.
 */
#include "Chronos.h"

void Chronos::EndChange() {
    EnsureAllowed();
    CalcPostOffset();
    SkipPast();
    DropObsoleteSnooze();
}
