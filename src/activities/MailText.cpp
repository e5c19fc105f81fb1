/*
 * Builds the pieces of an outgoing message's text as std::string: cleaned addresses, encoded
 * header and display-name text, the quoted-printable body, dot-stuffing and the Date value.
 * FormatMailbox rests on EncodeDisplayName, which falls back to EncodeHeaderText for non-ASCII
 * names, and both strip line breaks first. DateNow reads the program's clock, works out the zone
 * offset and passes both to FormatDate.
 */
#include "MailText.h"

#include "Clock.h"
#include "EncodeBase64.h"
#include "LocalTime.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Orrin::MailText {

namespace {

bool IsAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Length of the UTF-8 sequence that starts with this byte (1 for stray bytes).
std::size_t SequenceLength(unsigned char lead) {
    // Lead bytes from 0xF0 count 4, from 0xE0 3, from 0xC0 2. ASCII and continuation bytes count
    // 1, so a broken sequence still moves the scan forward.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

} // namespace

std::string CleanAddress(std::string_view address) {
    // Only one leading "SMTP:" is removed, before filtering. For example, "SMTP:<a@b>" gives
    // "a@b".
    if (address.starts_with("SMTP:")) address.remove_prefix(5);
    std::string out;
    for (const char c : address)
        if (c != '\r' && c != '\n' && c != '\0' && c != '<' && c != '>' && c != ' ' && c != '\t') out += c;
    return out;
}

std::string EncodeHeaderText(std::string_view text) {
    const std::string clean = StripLineBreaks(text);
    if (IsAscii(clean)) return clean;
    // "=?UTF-8?B?" and "?=" take 12 of the 75 characters: 63 left, so at most
    // 45 bytes per word; words never split a character.
    constexpr std::size_t kMaxBytes = 45;
    std::string out;
    std::size_t i = 0;
    while (i < clean.size()) {
        std::size_t end = i;
        // Grows the word one whole UTF-8 sequence at a time while it stays within 45 bytes. 45
        // bytes make 60 Base64 characters, within the 63 left.
        while (end < clean.size()) {
            const std::size_t next = end + SequenceLength(static_cast<unsigned char>(clean[end]));
            if (next - i > kMaxBytes) break;
            end = next;
        }
        if (end == i) end = std::min(clean.size(), i + SequenceLength(static_cast<unsigned char>(clean[i])));
        // Each word after the first starts a folded line: CR LF, then a space.
        if (!out.empty()) out += "\r\n ";
        // end can pass the text's size when the last lead byte promises more bytes than remain.
        // The min keeps substr inside the text, and i past the end stops the loop.
        out += "=?UTF-8?B?" + EncodeBase64::EncodeUnbroken(clean.substr(i, std::min(end, clean.size()) - i)) +
               "?=";
        i = end;
    }
    return out;
}

std::string EncodeDisplayName(std::string_view name) {
    const std::string clean = StripLineBreaks(name);
    if (!IsAscii(clean)) return EncodeHeaderText(clean);
    // A name holding none of these goes out bare; one holding any is quoted.
    constexpr std::string_view kSpecials = "()<>[]:;@\\,.\"";
    if (clean.find_first_of(kSpecials) == std::string::npos) return clean;
    std::string quoted = "\"";
    for (const char c : clean) {
        // Inside the quotes only a quote or a backslash needs a backslash in front.
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string FormatMailbox(std::string_view name, std::string_view address) {
    const std::string display = EncodeDisplayName(name);
    std::string mailbox = "<";
    mailbox.append(CleanAddress(address)).append(">");
    // A name that is empty, or was only line breaks, gives just "<address>".
    return display.empty() ? mailbox : display + " " + mailbox;
}

std::string EncodeQuotedPrintable(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    std::size_t lineLength = 0;
    auto append = [&](const std::string& piece) {
        // A soft line break keeps every line within 76 characters, "=" included.
        if (lineLength + piece.size() > 75) {
            out += "=\r\n";
            lineLength = 0;
        }
        out += piece;
        lineLength += piece.size();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // LF alone and CR LF both become CR LF. A CR that no LF follows falls through and is
        // encoded as =0D.
        if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            if (c == '\r') ++i;
            out += "\r\n";
            lineLength = 0;
            continue;
        }
        // A space or tab right before a line end, or at the end of the text, is encoded (=20,
        // =09), as quoted-printable requires.
        const bool lineEnds = i + 1 == text.size() || text[i + 1] == '\n' || text[i + 1] == '\r';
        const bool literal = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !lineEnds);
        if (literal)
            append(std::string(1, static_cast<char>(c)));
        else
            append(std::string{'=', kHex[c >> 4], kHex[c & 15]});
    }
    return out;
}

std::string DotStuff(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool lineStart = true;
    for (const char c : text) {
        // lineStart begins true, so a period that is the text's first character is doubled too.
        // Only LF starts a new line here.
        if (lineStart && c == '.') out += '.';
        out += c;
        lineStart = c == '\n';
    }
    return out;
}

std::string FormatZoneOffset(int minutesEast) {
    const int total = std::abs(minutesEast);
    char text[8];
    // Hours are taken mod 100 to keep two digits. Example: -330 gives 330/60 = 5 and 330%60 = 30,
    // so "-0530".
    std::snprintf(text, sizeof text, "%c%02d%02d", minutesEast < 0 ? '-' : '+', total / 60 % 100, total % 60);
    return text;
}

std::string FormatDate(const COleDateTime& local, int minutesEast) {
    static constexpr const char* kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const CivilTime t = local.GetCivil();
    char text[40];
    // The shifts make dayOfWeek 1 pick "Sun" ((1+6)%7 = 0) and month 1 pick "Jan" ((1+11)%12 = 0);
    // month 12 picks "Dec".
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d ", kDays[(t.dayOfWeek + 6) % 7], t.day,
                  kMonths[(t.month + 11) % 12], static_cast<int>(t.year), t.hour, t.minute, t.second);
    return text + FormatZoneOffset(minutesEast);
}

std::string DateNow() {
    // The clock gives local wall time; its fields go to the platform to find the instant they
    // name.
    const COleDateTime now = GetClock().Now();
    const CivilTime t = now.GetCivil();
    Platform::LocalFields fields;
    fields.year = t.year;
    fields.month = t.month;
    fields.day = t.day;
    fields.hour = t.hour;
    fields.minute = t.minute;
    fields.second = t.second;
    // The offset is the wall-clock reading taken as UTC minus the instant it names.
    const std::int64_t instant = Platform::FromLocal(fields, std::numeric_limits<std::int32_t>::min());
    const std::int64_t asUtc =
        now.GetSerialSeconds() - 25569 * COleDateTime::kSecondsPerDay; // 1970-01-01 is day 25569
    // Example: a reading of 14:30 that names the instant 13:30 UTC differs by 3600 seconds, which
    // is 60 minutes, so "+0100".
    return FormatDate(now, static_cast<int>((asUtc - instant) / 60));
}

} // namespace Orrin::MailText
