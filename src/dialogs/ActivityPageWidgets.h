#pragma once
// The enumeration lists of the activity pages under plain names, as the
// forms made in Designer name their custom widgets.

#include "CAlarm.h"
#include "CountBox.h"
#include "EnumCombo.h"

using WindowSizeBox = Orrin::CBox<CAlarm::ESize>;
using AnimationBox = Orrin::CBox<CAlarm::EAnimation>;
