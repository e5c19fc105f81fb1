/*
 * Fuzz entry point that reads arbitrary bytes as alarm XML, with fixed time settings. Any list the
 * parser accepts must round-trip unchanged.
 */
#include "AlarmFile.h"
#include "FuzzSupport.h"
#include "UserMessages.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PrepareFuzzInput();
    AlarmList alarms;
    NullMessageSink messages;
    if (AlarmFile::ParseXml(alarms, reinterpret_cast<const char*>(data), size, messages))
        CheckRoundTrip(alarms);
    return 0;
}
