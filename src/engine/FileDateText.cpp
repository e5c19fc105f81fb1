/*
 * Writes dates and times in fixed English forms and reads text back into COleDateTime values.
 * Parse first tries ParseWritten, a strict reader of exactly the forms the Format functions
 * produce (day, full month name, four-digit year, optional HH:MM, or HH:MM alone). Anything else
 * goes to Tokenize and a looser grammar: a time with optional seconds and AM/PM, then a date given
 * either as a month name with day and year or as three numbers joined by matching separators. Both
 * paths fill a Parsed record, which the public Parse functions turn into a value or into one
 * marked invalid.
 */
#include "FileDateText.h"

#include "AsciiText.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr const char* kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kWeekdays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};

std::string Lower(std::string_view s) {
    return Brask::AsciiLowered(s);
}

// A word that is a month name or an abbreviation of at least three letters.
int MonthFromWord(const std::string& word) {
    // Words under three letters never match, so "ma" is rejected; a longer word matches only when
    // it is a prefix of a full name, and the first month in list order wins.
    if (word.size() < 3) return 0;
    for (int m = 0; m < 12; ++m) {
        const std::string full = Lower(kMonths[m]);
        if (full.compare(0, word.size(), word) == 0) return m + 1;
    }
    return 0;
}

bool IsWeekdayWord(const std::string& word) {
    // Weekday words are only tolerated by the date pass; their meaning is never used or checked
    // against the date.
    if (word.size() < 3) return false;
    for (const char* day : kWeekdays) {
        const std::string full = Lower(day);
        if (full.compare(0, word.size(), word) == 0) return true;
    }
    return false;
}

struct Token {
    enum Kind { Number, Word, Colon, Slash, Dash } kind;
    std::string text;
    long value = 0;
};

std::optional<std::vector<Token>> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Commas and periods are dropped like spaces, so "March 5, 2024." tokenizes the same as
        // "March 5 2024".
        if (std::isspace(c) || c == ',' || c == '.') {
            ++i;
        } else if (std::isdigit(c)) {
            std::size_t j = i;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
                ++j;
            // A run of more than six digits fails the whole parse, which also keeps std::stol
            // within range.
            if (j - i > 6) return std::nullopt;
            Token t{Token::Number, std::string(text.substr(i, j - i))};
            t.value = std::stol(t.text);
            tokens.push_back(t);
            i = j;
        } else if (std::isalpha(c)) {
            std::size_t j = i;
            while (j < text.size() && std::isalpha(static_cast<unsigned char>(text[j])))
                ++j;
            // Words are lowercased here, so month names and AM/PM are matched without regard to
            // case.
            tokens.push_back({Token::Word, Lower(text.substr(i, j - i))});
            i = j;
        } else if (c == ':') {
            tokens.push_back({Token::Colon, ":"});
            ++i;
        } else if (c == '/') {
            tokens.push_back({Token::Slash, "/"});
            ++i;
        } else if (c == '-') {
            tokens.push_back({Token::Dash, "-"});
            ++i;
        } else {
            // Any other character fails the whole parse.
            return std::nullopt;
        }
    }
    return tokens;
}

struct Parsed {
    bool hasDate = false, hasTime = false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

int FullYear(const Token& t) {
    // Two-digit years pivot at 30: "29" gives 2029 and "30" gives 1930; three or more digits are
    // taken as written, so "024" gives 24.
    if (t.text.size() <= 2) return static_cast<int>(t.value < 30 ? 2000 + t.value : 1900 + t.value);
    return static_cast<int>(t.value);
}

// The forms this program writes, read without building tokens: files hold
// thousands of them.
bool ParseDigits(std::string_view text, std::size_t& pos, std::size_t minDigits, std::size_t maxDigits,
                 int& value) {
    std::size_t n = 0;
    value = 0;
    // At most maxDigits digits are consumed, building the value in decimal.
    while (pos < text.size() && n < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos++] - '0');
        ++n;
    }
    // pos has already moved past the digits read even when too few were found.
    return n >= minDigits;
}

bool ParseWrittenTime(std::string_view text, std::size_t& pos, Parsed& p) {
    // Exactly two digits are required on each side, so "9:05" fails here and is left to the token
    // parser.
    if (!ParseDigits(text, pos, 2, 2, p.hour) || pos >= text.size() || text[pos++] != ':' ||
        !ParseDigits(text, pos, 2, 2, p.minute) || p.hour > 23 || p.minute > 59)
        return false;
    p.hasTime = true;
    return true;
}

std::optional<Parsed> ParseWritten(std::string_view text) {
    Parsed p;
    std::size_t pos = 0;
    // Among the written forms only HH:MM has five characters; a date form needs at least ten, as
    // in "1 May 2024".
    if (text.size() == 5) {
        if (ParseWrittenTime(text, pos, p) && pos == text.size()) return p;
        return std::nullopt;
    }
    if (!ParseDigits(text, pos, 1, 2, p.day) || pos >= text.size() || text[pos++] != ' ') return std::nullopt;
    const std::size_t nameEnd = text.find(' ', pos);
    if (nameEnd == std::string_view::npos) return std::nullopt;
    // Month names must match the full name exactly, including case; "march" or "Mar" fail here and
    // go on to the token parser.
    for (int m = 0; m < 12 && !p.month; ++m)
        if (text.substr(pos, nameEnd - pos) == kMonths[m]) p.month = m + 1;
    pos = nameEnd + 1;
    if (!p.month || !ParseDigits(text, pos, 4, 4, p.year)) return std::nullopt;
    p.hasDate = true;
    if (pos == text.size()) return p;
    // After the date only a single space and HH:MM may follow; any trailing text fails the written
    // form.
    if (text[pos++] != ' ' || !ParseWrittenTime(text, pos, p) || pos != text.size()) return std::nullopt;
    return p;
}

std::optional<Parsed> Parse(std::string_view text) {
    if (auto written = ParseWritten(text)) return written;
    auto tokens = Tokenize(text);
    if (!tokens) return std::nullopt;
    std::vector<Token>& tok = *tokens;
    Parsed p;

    // The time: H:MM[:SS] with an optional AM/PM.
    for (std::size_t i = 0; i + 2 < tok.size(); ++i) {
        if (tok[i].kind != Token::Number || tok[i + 1].kind != Token::Colon ||
            tok[i + 2].kind != Token::Number)
            continue;
        std::size_t end = i + 3;
        p.hour = static_cast<int>(tok[i].value);
        p.minute = static_cast<int>(tok[i + 2].value);
        if (end + 1 < tok.size() && tok[end].kind == Token::Colon && tok[end + 1].kind == Token::Number) {
            p.second = static_cast<int>(tok[end + 1].value);
            end += 2;
        }
        if (end < tok.size() && tok[end].kind == Token::Word &&
            (tok[end].text == "am" || tok[end].text == "pm")) {
            // With AM/PM the hour must be 1 to 12: 12 AM gives 12 % 12 + 0 = 0, and 7 PM gives 7 +
            // 12 = 19.
            if (p.hour < 1 || p.hour > 12) return std::nullopt;
            p.hour = p.hour % 12 + (tok[end].text == "pm" ? 12 : 0);
            ++end;
        }
        if (p.hour > 23 || p.minute > 59 || p.second > 59) return std::nullopt;
        p.hasTime = true;
        // The time's tokens are removed so that the date pass sees only what remains.
        tok.erase(tok.begin() + static_cast<long>(i), tok.begin() + static_cast<long>(end));
        break;
    }

    // The date: day and month name and year in either order, or numbers.
    std::vector<Token> numbers;
    std::vector<Token::Kind> separators;
    int monthFromName = 0;
    for (const Token& t : tok) {
        if (t.kind == Token::Number) {
            numbers.push_back(t);
        } else if (t.kind == Token::Word) {
            const int m = MonthFromWord(t.text);
            // Only the first month name is used; a second one, or any word that is neither a month
            // nor a weekday, fails, including a stray "am" or "pm".
            if (m && !monthFromName)
                monthFromName = m;
            else if (!IsWeekdayWord(t.text))
                return std::nullopt;
        } else if (t.kind == Token::Colon) {
            return std::nullopt;
        } else {
            separators.push_back(t.kind);
        }
    }
    if (monthFromName) {
        // Word order is ignored, so "March 5, 2024" and "5 March 2024" both give day 5 and year
        // 2024; the first number is always the day.
        if (numbers.size() != 2 || !separators.empty()) return std::nullopt;
        p.month = monthFromName;
        p.day = static_cast<int>(numbers[0].value);
        p.year = FullYear(numbers[1]);
        p.hasDate = true;
    } else if (numbers.size() == 3 && separators.size() == 2 && separators[0] == separators[1]) {
        // The first number's digit count decides the order: "2024-03-05" gives year 2024, month 3,
        // day 5, while "3/5/2024" gives month 3, day 5.
        if (numbers[0].text.size() >= 3) { // year first: 2024-03-05
            p.year = static_cast<int>(numbers[0].value);
            p.month = static_cast<int>(numbers[1].value);
            p.day = static_cast<int>(numbers[2].value);
        } else { // month first, as in the United States: 3/5/2024
            p.month = static_cast<int>(numbers[0].value);
            p.day = static_cast<int>(numbers[1].value);
            p.year = FullYear(numbers[2]);
        }
        p.hasDate = true;
    } else if (!numbers.empty() || !separators.empty()) {
        return std::nullopt;
    }
    if (!p.hasDate && !p.hasTime) return std::nullopt;
    return p;
}

COleDateTime Invalid() {
    COleDateTime t;
    t.SetStatus(COleDateTime::invalid);
    return t;
}

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::string Printf(const char* format, ...) {
    // Output longer than 63 characters is truncated by vsnprintf.
    char buffer[64];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

} // namespace


std::string FormatFileDateTime(const COleDateTime& t) {
    if (!t.IsValid()) return "";
    const CivilTime c = t.GetCivil();
    return Printf("%d %s %lld %02d:%02d", c.day, kMonths[c.month - 1], static_cast<long long>(c.year), c.hour,
                  c.minute);
}

std::string FormatFileDate(const COleDateTime& t) {
    if (!t.IsValid()) return "";
    const CivilTime c = t.GetCivil();
    return Printf("%d %s %lld", c.day, kMonths[c.month - 1], static_cast<long long>(c.year));
}

std::string FormatFileTime(const COleDateTime& t) {
    if (!t.IsValid()) return "";
    return Printf("%02d:%02d", t.GetHour(), t.GetMinute());
}

std::string FormatFileTimestamp(const COleDateTime& t) {
    if (!t.IsValid()) return "";
    const CivilTime c = t.GetCivil();
    // Hour 0 prints as 12 AM, 12 as 12 PM and 13 as 1 PM.
    const int hour12 = c.hour % 12 == 0 ? 12 : c.hour % 12;
    return Printf("%s %d %s %lld %d:%02d %s", kWeekdays[c.dayOfWeek - 1], c.day, kMonths[c.month - 1],
                  static_cast<long long>(c.year), hour12, c.minute, c.hour < 12 ? "AM" : "PM");
}

COleDateTime ParseFileDateTime(std::string_view text) {
    const auto p = Parse(text);
    if (!p) return Invalid();
    COleDateTime t;
    // Without a parsed time, hour, minute and second stay 0, so a date alone gives its midnight.
    if (p->hasDate)
        t.SetDateTime(p->year, p->month, p->day, p->hour, p->minute, p->second);
    else
        t.SetTime(p->hour, p->minute, p->second);
    return t;
}

COleDateTime ParseFileDate(std::string_view text) {
    const auto p = Parse(text);
    // A date is required; any parsed time is ignored.
    if (!p || !p->hasDate) return Invalid();
    COleDateTime t;
    t.SetDate(p->year, p->month, p->day);
    return t;
}

COleDateTime ParseFileTime(std::string_view text) {
    const auto p = Parse(text);
    // A text holding only a date still passes and gives 00:00:00; its date part is dropped.
    if (!p) return Invalid();
    COleDateTime t;
    t.SetTime(p->hour, p->minute, p->second);
    return t;
}
