// The page base class is all inline; this file gives its moc output a home.
#include "AlarmPropPage.h"
