#include "AlarmFile.h"
#include "FuzzSupport.h"
#include "UserMessages.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PrepareFuzzInput();
    AlarmList alarms;
    NullMessageSink messages;
    if (AlarmFile::ParseXml(alarms, reinterpret_cast<const char*>(data), size, messages)) {
        // What was read must write out and read back.
        const std::string text = AlarmFile::BuildXml(alarms);
        AlarmList again;
        if (!AlarmFile::ParseXml(again, text.data(), text.size(), messages) || again.size() != alarms.size())
            __builtin_trap();
    }
    return 0;
}
