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
    if (LegacyFile::Parse(data, size, alarms, document, messages)) {
        // A converted file must be a readable alarm file.
        const std::string text = AlarmFile::BuildXml(alarms);
        AlarmList again;
        if (!AlarmFile::ParseXml(again, text.data(), text.size(), messages) || again.size() != alarms.size())
            __builtin_trap();
    }
    return 0;
}
