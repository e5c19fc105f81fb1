/*
 * Tests the text conversions the alarms code depends on: the written and parsed forms of file
 * dates and times, plain text to RTF and back, and conversions between UTF-8, UTF-16 and the
 * single-byte legacy code page. Each test calls the functions directly with fixed inputs and
 * compares exact strings or dates.
 */
#include "DateOps.h"
#include "FileDateText.h"
#include "Rtf.h"
#include "RtfDocument.h"
#include "TextCodec.h"

#include "../engine/EngineTestSupport.h"

namespace {

// Fixed head that PlainTextToRtf puts before every body; each expected result is this prefix, the
// escaped text and a closing \par}.
const std::string kRtfHead =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}}\\pard\\plain\\f0\\fs17 ";

TEST(FileDateText, WrittenForms) {
    // FormatFileDateTime drops the seconds, so 14:30:59 is written as 14:30.
    const COleDateTime t = DT("2024-03-05 14:30:59");
    EXPECT_EQ(FormatFileDateTime(t), "5 March 2024 14:30");
    EXPECT_EQ(FormatFileDate(DT("2024-12-25 08:00")), "25 December 2024");
    // A time alone sits on 1899-12-30, the zero day of the date type, and only its time part is
    // written.
    EXPECT_EQ(FormatFileTime(DT("1899-12-30 08:00")), "08:00");
    // The timestamp form adds the weekday and a 12-hour clock: hour 0 shows as 12 AM and hour 13
    // as 1 PM.
    EXPECT_EQ(FormatFileTimestamp(DT("2024-03-05 00:07")), "Tuesday 5 March 2024 12:07 AM");
    EXPECT_EQ(FormatFileTimestamp(DT("2024-03-05 13:07")), "Tuesday 5 March 2024 1:07 PM");
    EXPECT_EQ(FormatFileDateTime(COleDateTime::Null()), "");
}

TEST(FileDateText, ReadersAcceptTheWrittenFormsAndMore) {
    // Cases cover the written forms, extra spaces and lower case, month-first, numeric and ISO
    // forms, 12-hour times and a time alone, plus inputs that must fail: an impossible day, an
    // unknown month, hour 25, PM after a 24-hour hour, empty text, a word and a date without a
    // year.
    struct Case {
        const char* text;
        const char* dateTime; // nullptr: does not parse
    } cases[] = {
        {"5 March 2024 14:30", "2024-03-05 14:30:00"},
        {"25 December 2024", "2024-12-25 00:00:00"},
        {"  5 march 2024   14:30  ", "2024-03-05 14:30:00"},
        {"March 5, 2024 2:30 PM", "2024-03-05 14:30:00"},
        {"Tuesday 5 Mar 2024 12:05 AM", "2024-03-05 00:05:00"},
        {"3/5/2024 14:30:15", "2024-03-05 14:30:15"},
        {"2024-03-05 14:30", "2024-03-05 14:30:00"},
        {"08:00", "1899-12-30 08:00:00"},
        {"30 February 2024", nullptr},
        {"5 Smarch 2024", nullptr},
        {"5 March 2024 25:00", nullptr},
        {"13:00 PM", nullptr},
        {"", nullptr},
        {"yesterday", nullptr},
        {"5 March", nullptr},
    };
    // A case either parses to the expected ISO text or leaves an invalid date; streaming the input
    // into the failure names the failing case.
    for (const auto& c : cases) {
        const COleDateTime t = ParseFileDateTime(c.text);
        if (c.dateTime)
            EXPECT_EQ(t.ToIsoString(), c.dateTime) << c.text;
        else
            EXPECT_FALSE(t.IsValid()) << c.text;
    }
    // The date reader keeps the date at midnight and the time reader keeps the time on 1899-12-30,
    // each ignoring the other part.
    EXPECT_EQ(ParseFileDate("5 March 2024 14:30").ToIsoString(), "2024-03-05 00:00:00");
    EXPECT_EQ(ParseFileTime("5 March 2024 14:30").ToIsoString(), "1899-12-30 14:30:00");
    EXPECT_FALSE(ParseFileDate("14:30").IsValid());
}

TEST(FileDateText, EveryDayOfALeapYearRoundTrips) {
    // Starting at 23:59 checks the last minute of each day keeps its date; stepping one day until
    // the year changes gives 366 rounds for 2024.
    for (COleDateTime t = DT("2024-01-01 23:59"); t.GetYear() == 2024; t += COleDateTimeSpan(1, 0, 0, 0)) {
        ASSERT_EQ(ParseFileDateTime(FormatFileDateTime(t)), t) << FormatFileDateTime(t);
        // The date form holds no time, so it reads back as DateOf(t), not as t.
        ASSERT_EQ(ParseFileDate(FormatFileDate(t)), DateOf(t));
    }
}

TEST(Rtf, PlainTextGivesTheFixedParagraphForm) {
    EXPECT_EQ(PlainTextToRtf("Tea"), kRtfHead + "Tea\\par}");
    // CR stays; the line feed becomes the paragraph mark.
    EXPECT_EQ(PlainTextToRtf("first\r\nsecond"), kRtfHead + "first\r\\par second\\par}");
    // A bare LF also becomes a paragraph mark.
    EXPECT_EQ(PlainTextToRtf("a\nb"), kRtfHead + "a\\par b\\par}");
}

TEST(Rtf, ResultIsAsciiWhateverTheText) {
    EXPECT_EQ(PlainTextToRtf("Caf\xC3\xA9 \xE2\x82\xAC"), kRtfHead + "Caf\\'e9 \\'80\\par}");
    EXPECT_EQ(PlainTextToRtf("\xE6\x97\xA5"), kRtfHead + "\\u26085?\\par}");               // U+65E5
    // Beyond the first plane the surrogate pair is written as two signed 16-bit units: 0xD83D -
    // 65536 = -10179 and 0xDE00 - 65536 = -8704.
    EXPECT_EQ(PlainTextToRtf("\xF0\x9F\x98\x80"), kRtfHead + "\\u-10179?\\u-8704?\\par}"); // U+1F600
    EXPECT_EQ(PlainTextToRtf("C:\\temp {x}"), kRtfHead + "C:\\\\temp \\{x\\}\\par}");
    // RtfToAscii leaves control words alone and only escapes the byte above 0x7F.
    EXPECT_EQ(RtfToAscii("{\\rtf1 caf\xE9}"), "{\\rtf1 caf\\'e9}");
}

TEST(Rtf, PlainTextReadsBackAsTheMessage) {
    const std::string message = "First {line} \\ \xC3\xA9\nSecond \xE2\x9C\x93 \xF0\x9F\x98\x80";
    const Brask::RtfDocument d = Brask::ReadRtf(PlainTextToRtf(message));
    EXPECT_EQ(Brask::PlainText(d), message);
    // The one LF gives exactly two paragraphs; the first run keeps the head's font f0 and size
    // fs17 in half points.
    ASSERT_EQ(d.paragraphs.size(), 2u);
    EXPECT_EQ(d.FontName(d.paragraphs[0].runs[0].format), "MS Sans Serif");
    EXPECT_EQ(d.paragraphs[0].runs[0].format.halfPoints, 17);
    // The CR of a CR LF line end is no text of its own.
    EXPECT_EQ(Brask::RtfToPlainText(PlainTextToRtf("a\r\nb")), "a\nb");
}

TEST(TextCodec, LegacyEncodings) {
    EXPECT_EQ(TextCodec::Cp1252ToUtf8("caf\xE9 \x80 \x93q\x94"),
              "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D");
    EXPECT_EQ(TextCodec::Utf16ToUtf8(u"a\u00e9\U0001F600"), "a\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(TextCodec::Utf16ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD"); // lone surrogate
    // A sequence cut off at the end decodes to U+FFFD in its place.
    EXPECT_EQ(TextCodec::DecodeUtf8("a\xC3"), (std::vector<char32_t>{'a', 0xFFFD}));
    EXPECT_EQ(TextCodec::UnicodeToCp1252(0x20AC), 0x80);
    // -1 marks a character the code page cannot hold.
    EXPECT_EQ(TextCodec::UnicodeToCp1252(0x65E5), -1);
}

} // namespace
