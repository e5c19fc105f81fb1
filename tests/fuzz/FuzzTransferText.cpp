/*
 * Fuzz entry point that reads arbitrary bytes as transfer text. Alarms it accepts are written back
 * out as transfer text and must read in again.
 */
#include "FuzzSupport.h"
#include "TransferText.h"
#include "UserMessages.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PrepareFuzzInput();
    AlarmList alarms;
    NullMessageSink messages;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (Transfer::ReadTransferText(text, alarms, messages)) {
        // What was pasted must copy out and paste back.
        std::vector<const CAlarm*> pointers;
        for (const auto& a : alarms)
            pointers.push_back(a.get());
        const std::string again = Transfer::BuildTransferText(pointers);
        AlarmList reread;
        // Only the count is compared: the run traps if the copied text fails to parse or gives a
        // different number of alarms.
        if (!Transfer::ReadTransferText(again, reread, messages) || reread.size() != alarms.size())
            __builtin_trap();
    }
    return 0;
}
