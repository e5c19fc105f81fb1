// Writes an alarm file of generated alarms for the program's benchmarks:
//   make_alarm_file COUNT PATH
// The alarms are placed from 30 days after now on, so that none is due when
// the program starts.

#include "AlarmFile.h"
#include "AlarmGenerator.h"
#include "Clock.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_alarm_file COUNT PATH\n");
        return 2;
    }
    const long count = std::strtol(argv[1], nullptr, 10);
    FixedNowClock later(SystemClock().Now() + COleDateTimeSpan(60, 0, 0, 0));
    ScopedClock scoped(later);
    const AlarmList alarms = GenerateAlarms(static_cast<std::size_t>(count > 0 ? count : 0));
    std::string error;
    if (!AlarmFile::StoreAsXML(alarms, argv[2], &error)) {
        std::fprintf(stderr, "make_alarm_file: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
