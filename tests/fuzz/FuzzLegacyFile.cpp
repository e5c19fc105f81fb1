/*
 * Fuzz entry point that parses arbitrary bytes as a legacy alarm file. Every alarm list it accepts
 * must write out as XML and read back unchanged.
 */
#include "AlarmFile.h"
#include "FuzzSupport.h"
#include "LegacyFile.h"
#include "UserMessages.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PrepareFuzzInput();
    AlarmList alarms;
    LegacyDocument document;
    NullMessageSink messages;
    if (LegacyFile::Parse(data, size, alarms, document, messages)) CheckRoundTrip(alarms);
    return 0;
}
