#pragma once
// Every input is read on the same fixed date and a fresh workday calendar, so
// that a finding can be replayed. The millisecond count stands still: no
// search budget ever runs out, so every loop a file's values drive must end by
// its own bounds, and an input that relies on a budget shows up as a hang
// (and the round trip below cannot differ by the speed of the machine).

#include "AlarmFile.h"
#include "Clock.h"
#include "UserMessages.h"
#include "WorkdayCalendar.h"

#include <cstdio>
#include <string>

inline void PrepareFuzzInput() {
    static ManualClock clock(COleDateTime(2024, 5, 6, 12, 0, 0));
    SetClock(&clock);
    WorkdayCalendar::Instance().ResetToDefault();
}

// The text as an XML reader sees it: every line end is one line feed.
inline std::string NormalizeLineEnds(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
        } else {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        }
    }
    return out;
}

// What a reader accepted must write out as a file that reads back with the
// same alarms, without a repair: written again, it gives the same text (up
// to the line ends inside texts, which XML reads as line feeds).
inline void CheckRoundTrip(const AlarmList& alarms) {
    const std::string text = NormalizeLineEnds(AlarmFile::BuildXml(alarms));
    AlarmList again;
    RecordingMessageSink messages;
    std::string error;
    if (!AlarmFile::ParseXml(again, text.data(), text.size(), messages, &error)) {
        std::fprintf(stderr, "the written file is rejected: %s\n", error.c_str());
        __builtin_trap();
    }
    for (const UserMessage& m : messages.messages) {
        // Whether a program to run exists is the machine's business, not the file's.
        if (m.stringId == Strings::kApplicationMissing) continue;
        std::fprintf(stderr, "reading the written file reports: %s\n", m.text.c_str());
        __builtin_trap();
    }
    const std::string rewritten = AlarmFile::BuildXml(again);
    if (again.size() != alarms.size() || rewritten != text) {
        // The first line that differs says which value did not survive.
        std::size_t line = 0;
        while (line < text.size() && line < rewritten.size() &&
               text.compare(line, text.find('\n', line) - line, rewritten, line,
                            rewritten.find('\n', line) - line) == 0)
            line = text.find('\n', line) + 1;
        std::fprintf(stderr, "the written file reads back differently:\n%s\n--- read back as\n%s\n",
                     text.substr(line, text.find('\n', line) - line).c_str(),
                     rewritten.substr(line, rewritten.find('\n', line) - line).c_str());
        __builtin_trap();
    }
}
