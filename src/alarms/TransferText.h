#pragma once
// Alarms as they leave and enter the program through the clipboard and drag
// and drop: an XML text whose root "alarms" holds one "alarm" element per
// alarm, written exactly as in the alarm file. Files dropped on a list hold
// the same text. No calendar and no document element travel with them.

#include "CAlarm.h"

#include <string>
#include <string_view>
#include <vector>

class IMessageSink;

namespace Transfer {

// Texts of this reader that have no string-table number.
namespace Strings {
constexpr int kOwnText = 0;
} // namespace Strings

// The transfer text, UTF-8, in the XML library's default (indented) layout.
std::string BuildTransferText(const std::vector<const CAlarm*>& alarms);

// Where a transfer text comes from: the message for text without alarms names it.
enum class Source { Clipboard, Drop };

// "The clipboard holds no alarms." or "The dropped text holds no alarms."
std::string NoAlarmsText(Source source);

// Appends the alarms of a transfer text. The text ends at its first NUL.
// Text that holds no alarm element at all (plain words, other XML) says so
// and logs why; an alarm element that cannot be read is reported and
// skipped. True when the list holds at least one alarm; on an error outside
// the single alarms the list is emptied.
[[nodiscard]] bool ReadTransferText(std::string_view text, AlarmList& alarms, IMessageSink& messages,
                                    Source source = Source::Clipboard);

// Appends the alarms of dropped transfer files, in order. A file that cannot
// be loaded, or a whole alarm file (root "document_belvane"), refuses the
// drop: false, with the list emptied.
[[nodiscard]] bool ReadTransferFiles(const std::vector<std::string>& paths, AlarmList& alarms,
                                     IMessageSink& messages);

} // namespace Transfer
