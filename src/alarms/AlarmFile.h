#pragma once
// The alarm file: the workday calendar and every alarm, as XML.

#include "CAlarm.h"

#include <chrono>
#include <string>
#include <system_error>

class IMessageSink;

namespace AlarmFile {

constexpr unsigned kDocumentVersion = 10;

struct SaveOptions {
    // A file held by another program for a moment may be free at the next
    // attempt; a permanent failure is never tried again.
    int attempts = 3;
    std::chrono::milliseconds retryWait{1000};
};

// Whether a write that failed with this system error may work a moment later
// (a busy or briefly locked file, an interrupted call, too many open files).
// Permission denied, a read-only file system or a missing folder will not
// pass by waiting. An unknown cause (empty) counts as one that may pass.
bool MayPass(const std::error_code& cause);

// The document as the text of an alarm file.
std::string BuildXml(const AlarmList& alarms);
// Writes the file whole or leaves the old one untouched. error receives the
// reason on failure, cause the system's error when there is one.
[[nodiscard]] bool StoreAsXML(const AlarmList& alarms, const std::string& path, std::string* error = nullptr,
                              const SaveOptions& options = {}, std::error_code* cause = nullptr);
// Appends the file's alarms (the caller has emptied the list) and sets the
// workday calendar. False, with nothing appended, when the file cannot be
// read or is not an alarm file; error receives the reason.
[[nodiscard]] bool ReadFromXML(AlarmList& alarms, const std::string& path, IMessageSink& messages,
                               std::string* error = nullptr);
[[nodiscard]] bool ParseXml(AlarmList& alarms, const char* text, std::size_t size, IMessageSink& messages,
                            std::string* error = nullptr);

} // namespace AlarmFile
