#pragma once
// The enumeration lists of the activity pages under plain names, as the
// forms made in Designer name their custom widgets, and the sizing of their
// count boxes.

#include "CAlarm.h"
#include "CountBox.h"
#include "EnumCombo.h"

using WindowSizeBox = Orrin::CBox<CAlarm::ESize>;
using AnimationBox = Orrin::CBox<CAlarm::EAnimation>;

// Makes a count box wide enough to show every number of its range; left to
// itself it asks for the width of a digit or two.
void FitToRange(Orrin::CountBox& box);
