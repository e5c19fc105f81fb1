#pragma once
// Reading alarm files of the older binary format (.alm). Nothing is ever
// written in this format: the document is saved as an .alarm file instead.

#include "CAlarm.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CArchiveReader;
class IMessageSink;

// What an older file holds beside the alarms, for the program to take over
// into its settings when it has none of its own yet.
struct LegacyListColumn {
    std::int32_t width;
    std::uint16_t alignment; // 1 left, 2 right, 3 centre
};
struct LegacyListBlock {
    std::uint16_t version = 0;
    std::vector<LegacyListColumn> columns; // version 1-8: widths only (alignment left)
    std::vector<std::uint16_t> order;      // version 10
};
struct LegacyWindowPlacement {
    std::uint32_t flags = 0, showCommand = 0;
    std::int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};
struct LegacyFont {
    std::string face;
    std::int32_t height = 0, weight = 0;
    bool italic = false;
};
struct LegacyDocument {
    std::uint16_t version = 0;
    std::optional<LegacyWindowPlacement> placement;
    std::vector<std::pair<int, LegacyListBlock>> views; // view index, its columns
    std::optional<LegacyFont> font;
    bool converted = false; // the file came from before version 10: the program shows its progress
};

namespace LegacyFile {

constexpr std::uint16_t kDocumentVersion = 10;

// Progress of the conversion: alarms read so far, alarm count.
using Progress = std::function<void(int done, int total)>;

// A path of the older format: its name ends with ".alm" in any case.
bool IsLegacyPath(const std::string& path);

// Appends the file's alarms and sets the workday calendar; throws ArchiveError.
// A value that an alarm file could not hold (a date out of range, a number
// outside its enumeration) is replaced as the alarm file's reader would
// replace it; replacements the user must know of are reported to messages.
void ReadDocument(CArchiveReader& ar, AlarmList& alarms, LegacyDocument& document, IMessageSink& messages,
                  const Progress& progress = {});
// One alarm record of the given class schema; throws ArchiveError.
void ReadAlarm(CArchiveReader& ar, std::uint16_t version, CAlarm& alarm, IMessageSink& messages);
void ReadCalendar(CArchiveReader& ar, std::uint16_t documentVersion);

// The file's bytes; false when it cannot be opened or read to the end, with
// the system's reason in error.
[[nodiscard]] bool ReadBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::string* error = nullptr);
// The whole file: false, with nothing appended, when it cannot be read or is
// damaged ("Unexpected file format." is shown); error receives the reason.
// Replaced values are reported to messages whether or not the file is read.
[[nodiscard]] bool Read(const std::string& path, AlarmList& alarms, LegacyDocument& document, IMessageSink& messages,
          std::string* error = nullptr, const Progress& progress = {});
[[nodiscard]] bool Parse(const std::uint8_t* data, std::size_t size, AlarmList& alarms, LegacyDocument& document,
           IMessageSink& messages, std::string* error = nullptr, const Progress& progress = {});

} // namespace LegacyFile
