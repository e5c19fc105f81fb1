#pragma once
// The alarm file: the workday calendar and every alarm, as XML.

#include "CAlarm.h"

#include <chrono>
#include <string>

class IMessageSink;

namespace AlarmFile {

constexpr unsigned kDocumentVersion = 10;

struct SaveOptions {
    // A file that cannot be opened is usually held by another program for a moment.
    int attempts = 3;
    std::chrono::milliseconds retryWait{1000};
};

// The document as the text of an alarm file.
std::string BuildXml(const AlarmList& alarms);
// Writes the file whole or leaves the old one untouched. error receives the reason on failure.
[[nodiscard]] bool StoreAsXML(const AlarmList& alarms, const std::string& path, std::string* error = nullptr,
                const SaveOptions& options = {});
// Appends the file's alarms (the caller has emptied the list) and sets the
// workday calendar. False, with nothing appended, when the file cannot be
// read or is not an alarm file; error receives the reason.
[[nodiscard]] bool ReadFromXML(AlarmList& alarms, const std::string& path, IMessageSink& messages,
                 std::string* error = nullptr);
[[nodiscard]] bool ParseXml(AlarmList& alarms, const char* text, std::size_t size, IMessageSink& messages,
              std::string* error = nullptr);

} // namespace AlarmFile
