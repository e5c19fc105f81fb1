#pragma once
// The schedule's element ("chronos") and the workday calendar's element
// ("workdays") of the alarm file.

#include "COleDateTime.h"

#include <tinyxml2.h>
#include <vector>

class Chronos;
class IMessageSink;

namespace Xml {
class Writer;
}

// Writes the "chronos" element of an alarm.
void WriteChronosXml(Xml::Writer& out, const Chronos& chronos);
// Fills a newly constructed schedule. A date that does not parse is reported
// and replaced; a time-window bound that does not parse throws FileFormatError.
void ReadChronosXml(const tinyxml2::XMLElement& element, Chronos& chronos, IMessageSink& messages);

// Writes the children of the document's "workdays" element: "work_weekdays" and "non_workdays".
void WriteCalendarXml(Xml::Writer& out);
// Replaces the calendar's non-workdays with these dates, ascending and without
// repeats (the workday test relies on the order); no recomputation.
void SetNonWorkdays(std::vector<COleDateTime> dates);
// Replaces the process-wide calendar's contents, then recomputes every schedule.
void ReadCalendarXml(const tinyxml2::XMLElement* workdays, IMessageSink& messages);
