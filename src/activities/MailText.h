#pragma once
// The texts of an outgoing message: header values cleaned of line breaks
// (so no one can add a header or a command through an alarm's name or an
// address), non-ASCII words encoded (RFC 2047), the body as UTF-8
// quoted-printable, SMTP's dot-stuffing, and the Date line.

#include "COleDateTime.h"

#include <string>
#include <string_view>

namespace Orrin::MailText {

// The text without CR, LF and NUL. Inline: the mail module uses it too.
inline std::string StripLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        if (c != '\r' && c != '\n' && c != '\0') out += c;
    return out;
}
// An address fit for a header or a command: no line breaks, angle brackets or
// white space, and no leading "SMTP:" (how the system mail library marks addresses).
std::string CleanAddress(std::string_view address);
// A header value: ASCII as it is, otherwise "=?UTF-8?B?...?=" words of at
// most 75 characters joined by CR LF and a space (a folded header line).
std::string EncodeHeaderText(std::string_view text);
// A display name for From, To and cc: encoded as above, or quoted when it
// holds characters with a meaning in an address.
std::string EncodeDisplayName(std::string_view name);
// "Name <address>", or "<address>" without a name.
std::string FormatMailbox(std::string_view name, std::string_view address);
// UTF-8 text as quoted-printable lines of at most 76 characters; every line
// break of the text (LF or CR LF) becomes CR LF.
std::string EncodeQuotedPrintable(std::string_view text);
// A period at the start of a line gets one more in front (SMTP transparency).
// The text starts at the beginning of a line.
std::string DotStuff(std::string_view text);
// "+0100", "-0530": minutes east of UTC as sign, hours and minutes.
std::string FormatZoneOffset(int minutesEast);
// "Tue, 05 Mar 2024 14:30:07 +0100" for a local time and its zone offset.
std::string FormatDate(const COleDateTime& local, int minutesEast);
// The Date value for now: the program's clock and the system's time zone.
std::string DateNow();

} // namespace Orrin::MailText
