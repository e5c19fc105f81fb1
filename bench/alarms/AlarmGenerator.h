#pragma once
// A document of many alarms of realistic variety, for benchmarks.

#include "CAlarm.h"

#include <cstddef>

// Deterministic: the same count gives the same alarms. Uses the installed clock.
AlarmList GenerateAlarms(std::size_t count);
