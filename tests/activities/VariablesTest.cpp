// Text variables and the splitting of an argument line: what an alarm's
// name or message can and cannot do to the command that runs.

#include "DateTexts.h"
#include "LaunchApplication.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Single-digit hour and minute show that the variables have no leading zeros. Tuesday comes out as
// weekday 3, so the count starts at 1 on Sunday.
const COleDateTime kTeaTime(2026, 12, 15, 9, 5, 0); // a Tuesday

// One row of the ExpandVariables table: the template text, the name and message to fill in,
// whether the time is valid, and the exact expected text.
struct VariableCase {
    const char* what;
    const char* text;
    const char* name;
    const char* message;
    bool validTime;
    const char* expected;
};

// Variable names match only in lower case, and each one is filled at every place it occurs. The
// name is filled before the message, so "%message%" inside a name gets filled, but "%name%" inside
// a message stays literal. Only a CR LF pair becomes one space. An invalid time leaves the date
// variables as literal text while the name and message are still filled.
const VariableCase kVariableCases[] = {
    {"no leading zeros", "%name% at %eventhour%:%eventminute%", "Tea", "", true, "Tea at 9:5"},
    {"every date field", "%eventyear%-%eventmonth%-%eventdate% day %eventweekday%", "", "", true,
     "2026-12-15 day 3"},
    {"locale texts", "%eventdateformat% %eventtimeformat%", "", "", true,
     "Tuesday, December 15, 2026 9:05 AM"},
    {"CR LF becomes one space", "[%message%]", "", "one\r\ntwo", true, "[one two]"},
    {"a lone LF stays", "[%message%]", "", "one\ntwo", true, "[one\ntwo]"},
    {"capitals are not a variable", "%Name% %NAME% %name%", "Tea", "", true, "%Name% %NAME% Tea"},
    {"invalid time leaves date variables", "%eventyear% %name% %message%", "Tea", "hot", false,
     "%eventyear% Tea hot"},
    {"every occurrence", "%name%/%name%", "a", "", true, "a/a"},
    {"a name holding a variable gets it filled", "%name%", "say %message%", "hi", true, "say hi"},
    {"a message is not scanned for the name", "%message%", "Tea", "%name%", true, "%name%"},
};

TEST(ExpandVariablesTest, Table) {
    for (const VariableCase& c : kVariableCases) {
        COleDateTime time = kTeaTime;
        // The invalid status is set on a per-case copy, so kTeaTime stays valid for the other
        // rows.
        if (!c.validTime) time.SetStatus(COleDateTime::invalid);
        EXPECT_EQ(ExpandVariables(QString::fromUtf8(c.text), QString::fromUtf8(c.name),
                                  QString::fromUtf8(c.message), time)
                      .toStdString(),
                  c.expected)
            << c.what;
    }
}

// A time format loses its seconds with the blanks and the one separator
// before them, as this expression takes them out: every locale's formats, and
// spellings no locale has yet.
TEST(DateTextsTest, TimeFormatsLoseTheirSeconds) {
    // Matches at most one ':', '.' or ',' separator, any blanks, then one or two 's'. For example,
    // "h:mm:ss" becomes "h:mm", " :ss" becomes blank, which trims to empty, and "sss" is removed
    // in two matches.
    const QRegularExpression seconds(QStringLiteral("[:.,]?\\s*ss?"));
    QStringList formats = {QStringLiteral("h:mm:ss"), QStringLiteral("HH.mm.ss t"),
                           QStringLiteral("ss"),      QStringLiteral("h:mm , s AP"),
                           QStringLiteral("sss"),     QStringLiteral("H 'h' mm ss"),
                           QStringLiteral(" :ss"),    QStringLiteral("h:mm")};
    // Adds the short and long time formats of every locale Qt knows to the hand-written spellings.
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        formats << locale.timeFormat(QLocale::ShortFormat) << locale.timeFormat(QLocale::LongFormat);
    }
    // Guards against an empty locale list turning the loop below into a pass that proves nothing.
    ASSERT_GT(formats.size(), 200);
    for (const QString& format : formats) {
        // The expected result is the regex applied to a copy, then trimmed. For "h:mm , s AP" the
        // regex removes ", s", leaving "h:mm  AP" with its inner double blank kept.
        const QString expected = QString(format).remove(seconds).trimmed();
        EXPECT_EQ(WithoutSeconds(format), expected) << format.toStdString();
        EXPECT_FALSE(WithoutSeconds(format).contains(QLatin1Char('s'))) << format.toStdString();
    }
}

// Each formatter returns empty text for an invalid time rather than formatting it.
TEST(DateTextsTest, UserLocaleAndInvalidTimes) {
    EXPECT_EQ(FormatLongDate(kTeaTime), QStringLiteral("Tuesday, December 15, 2026"));
    EXPECT_EQ(FormatTime(kTeaTime), QStringLiteral("9:05 AM"));
    EXPECT_EQ(FormatShortDateWithWeekday(kTeaTime), QStringLiteral("Tue 12/15/26"));
    COleDateTime invalid = kTeaTime;
    invalid.SetStatus(COleDateTime::invalid);
    EXPECT_TRUE(FormatLongDate(invalid).isEmpty());
    EXPECT_TRUE(FormatTime(invalid).isEmpty());
    EXPECT_TRUE(FormatShortDateWithWeekday(invalid).isEmpty());
}

// One row of the ExpandArguments table: the raw argument line, the name and message, and the
// expected list of arguments.
struct ArgumentCase {
    const char* what;
    const char* arguments;
    const char* name;
    const char* message;
    QStringList expected;
};

// ExpandArguments splits the raw line into words first and fills in variables afterwards. As a
// result, blanks, quotes, semicolons or "$(...)" inside a name or message stay inside one argument
// and never change how the line splits. For example, "--say %message%" always gives exactly two
// arguments. Splitting follows shell-like rules: single quotes keep everything, double quotes let
// a backslash escape a quote or a backslash, an unclosed quote runs to the end, and a trailing
// backslash is kept.
TEST(ExpandArgumentsTest, SplitBeforeFilling) {
    const ArgumentCase cases[] = {
        {"plain words", "a b  c", "", "", {"a", "b", "c"}},
        {"nothing", "", "Tea", "", {}},
        {"quotes keep blanks", R"("%message%" --x)", "", "two words", {"two words", "--x"}},
        {"quotes inside a word",
         R"(--title="%name%" --at %eventhour%:%eventminute%)",
         "Tea",
         "",
         {"--title=Tea", "--at", "9:5"}},
        {"a name with blanks stays one argument", "%name%", "tea for two", "", {"tea for two"}},
        {"a name cannot end the command", "%name%", "\"; rm -rf ~", "", {"\"; rm -rf ~"}},
        {"a message cannot add an option",
         "--say %message%",
         "",
         "hi\" --delete-all \"",
         {"--say", "hi\" --delete-all \""}},
        {"command substitution is text", "%name%", "$(touch pwned) `id`", "", {"$(touch pwned) `id`"}},
        {"a variable in quotes with text", R"("at %eventhour%" x)", "", "", {"at 9", "x"}},
        {"single quotes keep everything", R"('a "b" \c $x' y)", "", "", {R"(a "b" \c $x)", "y"}},
        {"a backslash escapes a blank and a quote", R"(a\ b \"c \'d)", "", "", {"a b", "\"c", "'d"}},
        {"a backslash inside double quotes", R"("say \"hi\" \\ now")", "", "", {R"(say "hi" \ now)"}},
        {"quotes joined in one word", R"('it'\''s' "x"'y'z)", "", "", {"it's", "xyz"}},
        {"empty quotes are an empty argument", R"('' "" x)", "", "", {"", "", "x"}},
        {"an unclosed quote runs to the end", R"(a 'b c)", "", "", {"a", "b c"}},
        {"a backslash at the end stands for itself", R"(a\)", "", "", {"a\\"}},
        {"variables in single quotes are filled after splitting", "'%name%' x", "a 'b", "", {"a 'b", "x"}},
    };
    // Each row is compared as a whole QStringList, so both the number of arguments and their exact
    // texts must match.
    for (const ArgumentCase& c : cases)
        EXPECT_EQ(ExpandArguments(QString::fromUtf8(c.arguments), QString::fromUtf8(c.name),
                                  QString::fromUtf8(c.message), kTeaTime),
                  c.expected)
            << c.what;
}

} // namespace
