/*
 * Checks the helpers that build mail header text, bodies and SMTP lines, the rule for using a
 * connection, and how a sender is chosen and unresolvable addresses are handled. Most tests call
 * static MailText functions with fixed inputs and compare exact strings. The date test also sets
 * the time zone and a manual clock through scoped objects, so the weekday, time and offset are
 * fixed. The selection tests share a fixture that captures the log and resets the static SMTP
 * settings after each test, so a server set in one test never carries into the next.
 */
#include "MailText.h"

#include "CMail.h"
#include "CMailSMTP.h"
#include "Clock.h"
#include "EncodeBase64.h"
#include "MailTestSupport.h"
#include "ScopedTimeZone.h"
#include "SmtpSession.h"

#include <gtest/gtest.h>

using namespace Orrin;

namespace {

// Each input puts a CR or LF into a header value or an address, and the line break must vanish so
// the text cannot start a new header or an SMTP command. CleanAddress also drops angle brackets
// and spaces, and removes only an upper-case SMTP: prefix.
TEST(MailText, LineBreaksNeverReachHeadersOrCommands) {
    EXPECT_EQ(MailText::StripLineBreaks("Tea\r\nBcc: eve@example.org"), "TeaBcc: eve@example.org");
    EXPECT_EQ(MailText::EncodeHeaderText("Tea\nX-Evil: 1"), "TeaX-Evil: 1");
    EXPECT_EQ(MailText::CleanAddress("ann@example.org>\r\nRCPT To:<eve@example.org"),
              "ann@example.orgRCPTTo:eve@example.org");
    EXPECT_EQ(MailText::CleanAddress("SMTP:ann@example.org"), "ann@example.org");
    EXPECT_EQ(MailText::CleanAddress("smtp:ann@example.org"),
              "smtp:ann@example.org"); // the prefix is case-sensitive
    // Only the CR LF is removed; the space that followed it stays, which gives a single space
    // between the two names.
    EXPECT_EQ(MailText::FormatMailbox("Ann\r\n Lee", "ann@example.org"), "Ann Lee <ann@example.org>");
}

// Names with a comma or quotes become quoted strings with the inner quotes escaped, and non-ASCII
// names become a UTF-8 Base64 encoded word.
TEST(MailText, DisplayNames) {
    const struct {
        const char* name;
        const char* input;
        const char* output;
    } cases[] = {
        {"plain", "Ann Lee", "Ann Lee"},
        {"comma is quoted", "Lee, Ann", "\"Lee, Ann\""},
        {"quotes are escaped", "Ann \"the\" Lee", "\"Ann \\\"the\\\" Lee\""},
        {"non-ASCII is an encoded word", "Zo\xC3\xAB", "=?UTF-8?B?Wm/Dqw==?="},
        {"empty", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MailText::EncodeDisplayName(c.input), c.output) << c.name;
    // With an empty display name only the bracketed address is left, with no leading space.
    EXPECT_EQ(MailText::FormatMailbox("", "ann@example.org"), "<ann@example.org>");
}

// The subject is 40 times three bytes plus a space, 160 bytes in all. That is too long for one
// encoded word, so the encoder must split it into several words joined by CR LF and a space.
TEST(MailText, LongNonAsciiSubjectBecomesShortWholeCharacterWords) {
    std::string subject;
    for (int i = 0; i < 40; ++i)
        subject += "\xE2\x98\x95 "; // a cup of tea, three bytes
    const std::string encoded = MailText::EncodeHeaderText(subject);
    std::string decoded;
    std::size_t start = 0;
    // Each pass takes the text up to the next folding separator as one encoded word and decodes
    // its payload.
    while (start < encoded.size()) {
        std::size_t end = encoded.find("\r\n ", start);
        if (end == std::string::npos) end = encoded.size();
        const std::string word = encoded.substr(start, end - start);
        // 75 characters is the longest encoded word that RFC 2047 allows.
        EXPECT_LE(word.size(), 75u);
        ASSERT_TRUE(word.starts_with("=?UTF-8?B?") && word.ends_with("?=")) << word;
        EncodeBase64 decoder;
        // Ten characters are the "=?UTF-8?B?" prefix; the extra two are the closing "?=". What is
        // left is the Base64 payload.
        decoder.SetEncoded(word.substr(10, word.size() - 12));
        const std::string piece = decoder.Decode();
        // A UTF-8 lead byte has both top bits set, so a last byte that matches 0xC0 under the mask
        // starts a character that the next word would finish.
        EXPECT_NE(static_cast<unsigned char>(piece.back()) & 0xC0, 0xC0u) << "a word ends inside a character";
        decoded += piece;
        // Three characters skip the CR, LF and space between words.
        start = end + 3;
    }
    // The pieces joined together must give the subject back, so no byte is lost or repeated across
    // the splits.
    EXPECT_EQ(decoded, subject);
}

TEST(MailText, QuotedPrintableBody) {
    const struct {
        const char* name;
        std::string text;
        std::string encoded;
    } cases[] = {
        {"ASCII stays", "Hello", "Hello"},
        {"equals sign", "a=b", "a=3Db"},
        {"UTF-8 bytes", "caf\xC3\xA9", "caf=C3=A9"},
        {"LF becomes CR LF", "one\ntwo", "one\r\ntwo"},
        {"CR LF stays", "one\r\ntwo", "one\r\ntwo"},
        {"space before a line end", "one \ntwo\t", "one=20\r\ntwo=09"},
        {"a leading period is left to dot-stuffing", ".dot", ".dot"},
        {"long lines get soft breaks", std::string(80, 'x'), std::string(75, 'x') + "=\r\n" + "xxxxx"},
    };
    // Spaces and tabs just before a line end, or at the end of the text, become =20 and =09. For
    // example "two\t" becomes "two=09". An 80-character line gets a soft "=" break after 75
    // characters, so no encoded line is longer than 76.
    for (const auto& c : cases)
        EXPECT_EQ(MailText::EncodeQuotedPrintable(c.text), c.encoded) << c.name;
}

// Every line that starts with a period gets one more period, including the lone period on the last
// line. The period inside "c.d" is not at a line start and stays as it is.
TEST(MailText, DotStuffing) {
    EXPECT_EQ(MailText::DotStuff(".a\r\n..b\r\nc.d\r\n."), "..a\r\n...b\r\nc.d\r\n..");
}

// The result is a sign, then hours and minutes with two digits each. For 330 that is 5 hours 30,
// "+0530". For -30 the hour is zero but the minus sign is still kept, "-0030".
TEST(MailText, ZoneOffsets) {
    const struct {
        int minutesEast;
        const char* text;
    } cases[] = {{60, "+0100"},   {-300, "-0500"}, {330, "+0530"},
                 {-210, "-0330"}, {0, "+0000"},    {-30, "-0030"}};
    for (const auto& c : cases)
        EXPECT_EQ(MailText::FormatZoneOffset(c.minutesEast), c.text);
}

// The zones are POSIX TZ strings. On 5 March the CET rule has not yet switched to summer time, so
// the offset is +0100; on 1 July it is +0200. EST5 lies five hours west of UTC, so it gives -0500.
TEST(MailText, DateLineFromTheProgramsClockAndZone) {
    const struct {
        const char* zone;
        COleDateTime now;
        const char* date;
    } cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", COleDateTime(2024, 3, 5, 14, 30, 7),
         "Tue, 05 Mar 2024 14:30:07 +0100"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", COleDateTime(2024, 7, 1, 9, 5, 0), "Mon, 01 Jul 2024 09:05:00 +0200"},
        {"EST5", COleDateTime(2023, 12, 31, 23, 59, 59), "Sun, 31 Dec 2023 23:59:59 -0500"},
        {"IST-5:30", COleDateTime(2025, 1, 4, 0, 0, 0), "Sat, 04 Jan 2025 00:00:00 +0530"},
        {"NST3:30", COleDateTime(2025, 2, 1, 12, 0, 0), "Sat, 01 Feb 2025 12:00:00 -0330"},
    };
    for (const auto& c : cases) {
        // The zone and clock objects live inside the loop body, so each case gets new ones before
        // DateNow reads them.
        ScopedTimeZone zone(c.zone);
        ManualClock clock(c.now);
        ScopedClock scoped(clock);
        EXPECT_EQ(MailText::DateNow(), c.date) << c.zone;
    }
}

// In these cases the connection is refused only when it is unencrypted, not loopback, and not
// allowed. Any one of the three flags being set is enough.
TEST(MailSecurity, ConnectionUsedOnlyOverTlsOrLoopbackOrWhenAllowed) {
    const struct {
        bool encrypted, loopback, allowed, expected;
    } cases[] = {
        {true, false, false, true},   {false, true, false, true}, {false, false, true, true},
        {false, false, false, false}, {true, true, true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MayUseConnection(c.encrypted, c.loopback, c.allowed), c.expected)
            << c.encrypted << c.loopback << c.allowed;
}

class MailSelectionTest : public testing::Test {
protected:
    // Configuring with default settings clears the server, so the next test starts with no SMTP
    // server.
    void TearDown() override { CMailSMTP::Configure({}); }
    static void SetServer(const std::string& server) {
        SmtpSettings settings;
        settings.server = server;
        CMailSMTP::Configure(settings);
    }
    // Collects the log lines written during the test, so log.Contains can check them.
    MailTest::LogCapture log;
};

TEST_F(MailSelectionTest, SmtpWhenAServerIsSet) {
    // The factory returns a fresh SMTP sender whenever the selection needs one.
    CMailSelection selection{[] { return std::shared_ptr<CMail>(MailTest::LinkedSmtp()); }};
    selection.Select(3, "");
    EXPECT_FALSE(selection.HasMail()) << "no server, no sender";
    SetServer("smtp.example.org");
    selection.Select(3, "");
    ASSERT_TRUE(selection.HasMail());
    EXPECT_TRUE(log.Contains("Mail: using SMTP."));
    const auto first = selection.Get();
    selection.Select(0, "");
    EXPECT_EQ(selection.Get(), first) << "0 keeps the sender selected earlier";
    SetServer("");
    selection.Select(3, "");
    EXPECT_EQ(selection.Get(), first) << "an SMTP choice that fails keeps the earlier sender";
    // After Shutdown the selection holds no sender at all.
    selection.Shutdown();
    EXPECT_FALSE(selection.HasMail());
}

TEST_F(MailSelectionTest, SystemMailProgramFallsBackToSmtpOrNothing) {
    // Both modes, given a mail program name, end with an SMTP sender (one without an address book)
    // when a server is set, and with no sender when none is.
    for (const int useMail : {1, 2}) {
        CMailSelection selection{[] { return std::shared_ptr<CMail>(MailTest::LinkedSmtp()); }};
        SetServer("smtp.example.org");
        selection.Select(useMail, "Outlook");
        EXPECT_TRUE(selection.HasMail() && !selection.Get()->SupportsAddressBook()) << useMail;
        SetServer("");
        selection.Select(useMail, "Outlook");
        EXPECT_FALSE(selection.HasMail()) << useMail;
        EXPECT_TRUE(log.Contains("Mail: no mail support."));
    }
}

TEST_F(MailSelectionTest, ResolveAddressesRemovesOrStops) {
    // The client gets its module through the callback. The ResolveAddresses calls here never make
    // a connection.
    CMailSMTP smtp{[] { return &LinkedMailModule(); }};
    CMailAddressList to, cc, bcc;
    to.Set("Ann", "ann@example.org");
    cc.Set("Bob", "");
    bcc.Set("Cy", "cy@example.org");
    // Copies keep the interactive call from touching the lists used by the non-interactive calls
    // that follow.
    CMailAddressList to2 = to, cc2 = cc, bcc2 = bcc;
    // In interactive mode the entry for Bob, which has no address, is reported as unresolved and
    // left in place.
    EXPECT_EQ(smtp.ResolveAddresses(to2, cc2, bcc2, true), CMail::eUnresolved);
    EXPECT_EQ(cc2.size(), 1u) << "an interactive check removes nothing";
    // In non-interactive mode the entry without an address is removed and logged. A second call
    // then finds every entry resolved.
    EXPECT_EQ(smtp.ResolveAddresses(to, cc, bcc, false), CMail::eRemoved);
    EXPECT_TRUE(cc.empty());
    EXPECT_EQ(to.size() + bcc.size(), 2u);
    EXPECT_TRUE(log.Contains("Removing address: 'Bob'"));
    EXPECT_EQ(smtp.ResolveAddresses(to, cc, bcc, false), CMail::eAllResolved);
}

} // namespace
