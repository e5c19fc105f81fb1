#pragma once
// The fixed English text forms of date-times in alarm files, whatever the
// user's locale, and their readers. Seconds are never written.
//
//   date-time  "5 March 2024 14:30"
//   date       "25 December 2024"
//   time       "08:00"
//
// The readers accept these forms and a few more that an English (United
// States) date parser accepts: "March 5, 2024 2:30 PM", "3/5/2024 14:30",
// "2024-03-05 14:30:15", abbreviated month names and leading weekday names.

#include "COleDateTime.h"

#include <string>
#include <string_view>

std::string FormatFileDateTime(const COleDateTime& t);
std::string FormatFileDate(const COleDateTime& t);
std::string FormatFileTime(const COleDateTime& t);
// "Tuesday 5 March 2024 2:30 PM": the document's time stamp.
std::string FormatFileTimestamp(const COleDateTime& t);

// Each returns a value with status invalid when the text does not parse.
COleDateTime ParseFileDateTime(std::string_view text);
// Any time part is dropped.
COleDateTime ParseFileDate(std::string_view text);
// The time on the zero date (1899-12-30); any date part is dropped.
COleDateTime ParseFileTime(std::string_view text);

