// The error paths of the SMTP client against a scripted server on 127.0.0.1:
// each row is one conversation, checked line by line.
#include "CMailSMTP.h"
#include "MailTestSupport.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Orrin;
using MailTest::Step;

namespace {

// The per-wait time limit given to every client this file builds, kept short so the timeout cases
// end quickly.
constexpr int kTimeoutMs = 1500;
// Generous: the sanitizer build on a busy machine can pause the server's loop.
constexpr int kWriteTimeoutMs = 1500;
// The greeting the scripted server sends first; a 220 code means the service is ready.
const std::string kGreeting = "220 belvane.test ESMTP";
// A multi-line EHLO reply: "250-" lines continue it and "250 " ends it. It offers neither AUTH nor
// STARTTLS.
const std::string kEhloPlain = "250-belvane.test greets you\n250-SIZE 100000\n250 8BITMIME";
// Offers AUTH LOGIN and AUTH PLAIN, so a client with an account tries to log in.
const std::string kEhloAuth = "250-belvane.test greets you\n250-AUTH LOGIN PLAIN\n250 SIZE 100000";
const std::string kAccountB64 = "YW5u";           // "ann"
const std::string kPasswordB64 = "czNjcmV0";      // "s3cret"
const std::string kPlainB64 = "AGFubgBzM2NyZXQ="; // "\0ann\0s3cret"

// Takes the first list by value, so the shared kMessage tail can be added after a handshake
// without being changed.
std::vector<Step> Concat(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// After the greeting and authentication: the envelope, the data and QUIT.
const std::vector<Step> kMessage = {{"MAIL From: <me@example.org>", "250 ok"},
                                    {"RCPT To: <ann@example.org>", "250 ok"},
                                    {"DATA", "354 go ahead"},
                                    {"<data>", "250 queued"},
                                    {"QUIT", "221 bye"}};

// One scripted conversation: its greeting, the expected client lines with the server's replies,
// the CMail result code, and a text that must appear in the log and, on failure, in the reason.
struct Case {
    const char* name;
    std::string account;
    std::string greeting;
    std::vector<Step> steps;
    int result;
    const char* logged;      // a line the log must hold ("" for none)
    bool wholeScript = true; // the client must follow the script to its end
};

// count lines of this text, one reply (lines joined with "\n").
std::string Repeated(const std::string& line, int count) {
    // For example, Repeated("250-more", 3) gives "250-more\n250-more\n250-more", with no newline
    // after the last line.
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "\n" : "") + line;
    return text;
}

MailMessage Message() {
    MailMessage m;
    m.subject = "Tea";
    m.text = "Hello";
    m.to.Set("Ann", "SMTP:ann@example.org"); // the prefix is not sent
    return m;
}

// Configure stores the settings statically, so each call replaces the settings of the case before.
// The client is made after that and gets the short time limit.
std::shared_ptr<CMailSMTP> Client(int port, const std::string& account) {
    SmtpSettings settings;
    settings.server = "127.0.0.1";
    settings.port = port;
    settings.senderName = "Me";
    settings.senderAddress = "me@example.org";
    settings.account = account;
    settings.password = "s3cret";
    CMailSMTP::Configure(settings);
    auto smtp = MailTest::LinkedSmtp();
    smtp->SetTimeoutMs(kTimeoutMs);
    return smtp;
}

class SmtpScripted : public testing::Test {
protected:
    // Resets the static SMTP settings, so the next test does not inherit this one's server and
    // port.
    void TearDown() override { CMailSMTP::Configure({}); }
    // One capture lives for the whole test, so it holds the log lines of every case in a table,
    // not only the last one.
    MailTest::LogCapture log;
};

TEST_F(SmtpScripted, ConversationsAndTheirResults) {
    // The cases include falling back from EHLO to HELO, falling back from AUTH LOGIN to AUTH PLAIN
    // after each kind of refusal, refused greetings, recipients and data, connections that close
    // early, no answer at all, and replies that are too long. Rows with wholeScript false end
    // before the script does, so only their result and log line are checked.
    const Case cases[] = {
        {"EHLO refused, HELO accepted, no AUTH without an account", "", kGreeting,
         Concat({{"EHLO [127.0.0.1]", "502 not implemented"}, {"HELO [127.0.0.1]", "250 hello"}}, kMessage),
         CMail::eSent, "Error: SMTP server error"},
        {"AUTH LOGIN refused at once, then AUTH PLAIN", "ann", kGreeting,
         Concat({{"EHLO", kEhloAuth}, {"AUTH LOGIN", "504 not that"}, {"AUTH PLAIN " + kPlainB64, "235 ok"}},
                kMessage),
         CMail::eSent, "Command: 'AUTH PLAIN ******'"},
        {"AUTH LOGIN refuses the account, then AUTH PLAIN", "ann", kGreeting,
         Concat({{"EHLO", kEhloAuth},
                 {"AUTH LOGIN", "334 VXNlcm5hbWU6"},
                 {kAccountB64, "535 no such user"},
                 {"AUTH PLAIN " + kPlainB64, "235 ok"}},
                kMessage),
         CMail::eSent, "AUTH LOGIN (or accept LOGIN name)"},
        {"AUTH LOGIN refuses the password, then AUTH PLAIN", "ann", kGreeting,
         Concat({{"EHLO", kEhloAuth},
                 {"AUTH LOGIN", "334 VXNlcm5hbWU6"},
                 {kAccountB64, "334 UGFzc3dvcmQ6"},
                 {kPasswordB64, "535 wrong"},
                 {"AUTH PLAIN " + kPlainB64, "235 ok"}},
                kMessage),
         CMail::eSent, "Error: SMTP server didn't accept AUTH LOGIN password"},
        {"AUTH PLAIN refused too: no connection",
         "ann",
         kGreeting,
         {{"EHLO", kEhloAuth},
          {"AUTH LOGIN", "504 no"},
          {"AUTH PLAIN " + kPlainB64, "535 no"},
          {"QUIT", "221 bye"}},
         CMail::eNoConnection,
         "Error: SMTP server didn't accept AUTH LOGIN password"},
        {"250 accepted for DATA",
         "",
         kGreeting,
         {{"EHLO", kEhloPlain},
          {"MAIL From: <me@example.org>", "250 ok"},
          {"RCPT To: <ann@example.org>", "250 ok"},
          {"DATA", "250 send it"},
          {"<data>", "250 queued"},
          {"QUIT", "221 bye"}},
         CMail::eSent,
         ""},
        {"greeting refused",
         "",
         "554 go away",
         {{"QUIT", "221 bye"}},
         CMail::eNoConnection,
         "Error: SMTP server not available"},
        {"recipient refused",
         "",
         kGreeting,
         {{"EHLO", kEhloPlain},
          {"MAIL From: <me@example.org>", "250 ok"},
          {"RCPT To: <ann@example.org>", "550 no such mailbox"},
          {"QUIT", "221 bye"}},
         CMail::eSendFailed,
         "Error: SMTP server error"},
        {"message refused at the end of the data",
         "",
         kGreeting,
         {{"EHLO", kEhloPlain},
          {"MAIL From: <me@example.org>", "250 ok"},
          {"RCPT To: <ann@example.org>", "250 ok"},
          {"DATA", "354 go ahead"},
          {"<data>", "554 spam"},
          {"QUIT", "221 bye"}},
         CMail::eSendFailed,
         "Error: SMTP server didn't accept the message"},
        {"connection closed after EHLO",
         "",
         kGreeting,
         {{"EHLO", "", true}},
         CMail::eNoConnection,
         "The server closed the connection.",
         false},
        {"connection closed after MAIL From",
         "",
         kGreeting,
         {{"EHLO", kEhloPlain}, {"MAIL From: <me@example.org>", "", true}},
         CMail::eSendFailed,
         "The server closed the connection.",
         false},
        {"STARTTLS offered, then no TLS",
         "",
         kGreeting,
         {{"EHLO", "250-belvane.test\n250 STARTTLS"}, {"STARTTLS", "220 go ahead", true}},
         CMail::eNoConnection,
         "Error: TLS with '127.0.0.1' failed",
         false},
        {"EHLO never answered",
         "",
         kGreeting,
         {{"EHLO", ""}},
         CMail::eNoConnection,
         "No answer from the server within 2 seconds.",
         false},
        {"an endless EHLO reply: given up after 1000 lines, no QUIT",
         "",
         kGreeting,
         {{"EHLO", Repeated("250-more", 1200)}},
         CMail::eNoConnection,
         "Error: the server's reply is too long (over 1000 lines or 64 KB); giving up."},
        {"an EHLO reply over 64 KB",
         "",
         kGreeting,
         {{"EHLO", Repeated("250-" + std::string(4000, 'x'), 20)}},
         CMail::eNoConnection,
         "Error: the server's reply is too long"},
        {"an overlong reply line: its tail dropped, the next line still read",
         "ann",
         kGreeting,
         Concat({{"EHLO", "250-belvane.test\n250-" + std::string(9000, 'A') + "\n250 AUTH PLAIN"},
                 {"AUTH PLAIN " + kPlainB64, "235 ok"}},
                kMessage),
         CMail::eSent,
         "Warning: a reply line of the server is longer than 4096 bytes; the rest was dropped."},
        {"a server that never greets",
         "",
         "",
         {},
         CMail::eNoConnection,
         "No answer from the server within 2 seconds.",
         false},
    };
    // Each case gets a new scripted server on its own port and a client configured for that port.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server is built from the case's greeting and steps.
        MailTest::ScriptedServer server(c.greeting, c.steps);
        auto smtp = Client(server.Port(), c.account);
        std::string reason;
        // The outer wait of 20000 ms is far longer than the client's own time limit, so each case
        // ends through the client's own handling.
        EXPECT_EQ(MailTest::SendAsync(smtp, Message(), 20000, &reason), c.result);
        // Mismatch returns an empty string when every line the client sent matched the script.
        // Finished means the script ran to its last step.
        if (c.wholeScript) {
            EXPECT_EQ(server.Mismatch(), "");
            EXPECT_TRUE(server.Finished());
        }
        // An empty logged text means the case has no log line to check.
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        }
        // A failure comes with the line that says why, for the event log.
        if (c.result == CMail::eSent)
            EXPECT_EQ(reason, "");
        else
            EXPECT_NE(reason.find(c.logged), std::string::npos) << reason;
        // Neither the PLAIN token nor the password may appear in the reason, even when
        // authentication failed.
        EXPECT_EQ(reason.find(kPlainB64), std::string::npos);
        EXPECT_EQ(reason.find("s3cret"), std::string::npos);
    }
    // Credentials never reach the log.
    EXPECT_FALSE(log.Contains(kPasswordB64));
    // These checks run once after all the cases, against the log gathered across every
    // conversation.
    EXPECT_FALSE(log.Contains(kPlainB64));
    EXPECT_FALSE(log.Contains("s3cret"));
    // The account and password lines of AUTH LOGIN are logged as stars, which shows they were sent
    // but masked.
    EXPECT_TRUE(log.Contains("Command: '******'"));
}

// A server that is not on this computer (here the loopback address stands in
// for one) and whose EHLO answer leaves STARTTLS out, as someone in between
// may strip it: no account, no envelope, no message goes out in the clear,
// unless the user allowed unencrypted connections.
TEST_F(SmtpScripted, NoStartTlsMeansNothingIsSentUnlessAllowed) {
    // Each case has a server that offers no STARTTLS. Only the allowed case may send the envelope
    // and the data.
    const struct {
        const char* name;
        std::string account;
        bool allowed;
        std::vector<Step> steps;
        int result;
    } cases[] = {
        {"without an account", "", false, {{"EHLO", kEhloPlain}, {"QUIT", "221 bye"}}, CMail::eNoConnection},
        {"with an account", "ann", false, {{"EHLO", kEhloAuth}, {"QUIT", "221 bye"}}, CMail::eNoConnection},
        {"allowed", "", true, Concat({{"EHLO", kEhloPlain}}, kMessage), CMail::eSent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MailTest::ScriptedServer server(kGreeting, c.steps);
        auto smtp = Client(server.Port(), c.account);
        // The settings are read back, changed and stored again, because Client has just configured
        // them.
        SmtpSettings settings = CMailSMTP::Configuration();
        settings.allowUnencrypted = c.allowed;
        CMailSMTP::Configure(settings);
        // Turning off the loopback exemption makes the loopback server count as a remote one, so
        // the encryption rule applies.
        smtp->SetLoopbackExempt(false);
        EXPECT_EQ(MailTest::SendAsync(smtp, Message()), c.result);
        EXPECT_EQ(server.Mismatch(), "");
        EXPECT_TRUE(server.Finished());
        // For a refused case, the log must name the missing STARTTLS, and the server must have
        // received no message data.
        if (c.result != CMail::eSent) {
            EXPECT_TRUE(log.Contains("Error: '127.0.0.1' offers no encryption (no STARTTLS)")) << log.Text();
            EXPECT_EQ(server.Data(), "");
        }
    }
    // The test of the settings follows the same rule.
    SmtpSettings settings = CMailSMTP::Configuration();
    settings.allowUnencrypted = false;
    MailTest::ScriptedServer server(kGreeting, {{"EHLO", kEhloPlain}, {"QUIT", "221 bye"}});
    settings.port = server.Port();
    auto smtp = MailTest::LinkedSmtp();
    smtp->SetTimeoutMs(kTimeoutMs);
    smtp->SetLoopbackExempt(false);
    // The settings test sends EHLO, sees no STARTTLS, and quits. It must report failure.
    EXPECT_FALSE(MailTest::TestAsync(smtp, settings));
    EXPECT_EQ(server.Mismatch(), "");
}

// A reply that dribbles in, each line well within the time, still has the
// time for the whole reply only.
TEST_F(SmtpScripted, AReplyHasOneDeadlineForAllItsLines) {
    // The EHLO reply starts with a continuation line and the script sends no final line, so the
    // reply never ends.
    MailTest::ScriptedServer server(kGreeting, {{"EHLO", "250-belvane.test"}});
    QTimer drip;
    // Every tick adds another continuation line to the connection.
    QObject::connect(&drip, &QTimer::timeout, &server, [&server] { server.SendToAll("250-more"); });
    // A tick every kTimeoutMs / 10, which is 150 ms, so each line arrives well within the limit
    // while the reply as a whole runs past it.
    drip.start(kTimeoutMs / 10);
    auto smtp = Client(server.Port(), "");
    // The client gives up on the reply as a whole, even though each line came in time.
    EXPECT_EQ(MailTest::SendAsync(smtp, Message()), CMail::eNoConnection);
    EXPECT_TRUE(log.Contains("No answer from the server within 2 seconds.")) << log.Text();
    // After the timeout the client neither falls back to HELO nor sends QUIT.
    EXPECT_FALSE(log.Contains("Command: 'HELO")) << log.Text();
    EXPECT_FALSE(log.Contains("Command: 'QUIT'")) << log.Text();
}

// The time limit for writing is one for a pause: a large attachment to a
// server that reads slowly but steadily goes through; a server that stops
// reading fails the send at once, without QUIT.
TEST_F(SmtpScripted, WritingWaitsForPausesNotForTheWholeTransfer) {
    TestSupport::TempDir dir;
    // 3 × 1024 × 1024 bytes of varied content, which Base64 turns into roughly 4 MB of data lines.
    std::string bytes(3 * 1024 * 1024, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    TestSupport::WriteFile(dir / "big.bin", bytes);
    MailMessage m = Message();
    m.attachments.push_back((dir / "big.bin").string());
    const struct {
        const char* name;
        int paceMs;
        int result;
        const char* logged;
    } cases[] = {{"slow but reading", 25, CMail::eSent, "Sending attachment"},
                 {"stalled", 0, CMail::eAttachmentFailed, "The server took no data for 2 seconds."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MailTest::ScriptedServer server(kGreeting, Concat({{"EHLO", kEhloPlain}}, kMessage));
        // 32 KB a step: the whole attachment (about 4 MB encoded) takes over
        // twice the time limit.
        server.SetDataPace(32 * 1024, c.paceMs);
        auto smtp = Client(server.Port(), "");
        // The write timeout is per pause, so the slow case succeeds only if each step resets the
        // wait.
        smtp->SetTimeoutMs(kWriteTimeoutMs);
        EXPECT_EQ(MailTest::SendAsync(smtp, m), c.result);
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        if (c.result == CMail::eSent) {
            EXPECT_EQ(server.Mismatch(), "");
            EXPECT_TRUE(server.Finished());
            EXPECT_NE(server.Data().find("Content-Disposition: attachment; filename=\"big.bin\""),
                      std::string::npos);
        } else {
            const std::string text = log.Text();
            // The search starts at the stall message, so QUIT must not appear anywhere after it.
            EXPECT_EQ(text.find("Command: 'QUIT'", text.find(c.logged)), std::string::npos) << text;
        }
    }
}

// At exit the jobs still running are cancelled: a session waiting for the
// server ends at once instead of after its (here one minute) time limit.
TEST_F(SmtpScripted, CancelEndsARunningSendAtOnce) {
    // Two points where a send can be waiting: for an EHLO reply, or in the TLS handshake after
    // STARTTLS.
    const struct {
        const char* name;
        std::vector<Step> steps;
        bool handshake;      // the client waits in the TLS handshake, else for a reply
        const char* logged;
    } cases[] = {
        {"waiting for a reply", {{"EHLO", ""}}, false, "Cancelled: the program is ending."},
        {"in the TLS handshake",
         {{"EHLO", "250-belvane.test greets you\n250 STARTTLS"}, {"STARTTLS", "220 go ahead", false, true}},
         true,
         "Error: TLS with '127.0.0.1' failed: Cancelled: the program is ending."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MailTest::ScriptedServer server(kGreeting, c.steps);
        auto smtp = Client(server.Port(), "");
        // With a one-minute limit, only cancelling can end the send within the five seconds
        // checked below.
        smtp->SetTimeoutMs(60000);
        auto* job = CMailSendJob::StartSend(smtp, Message());
        // The spy is attached right after the job starts, so it cannot miss the finished signal.
        QSignalSpy spy(job, &CMailSendJob::finished);
        // The client waits: its EHLO came, or its first handshake bytes.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return c.handshake ? server.Unread() > 0 : !server.Received().empty(); }, 10000));
        QElapsedTimer took;
        took.start();
        // CancelAll is expected to return 0 here.
        EXPECT_EQ(CMailSendJob::CancelAll(10000), 0);
        EXPECT_LT(took.elapsed(), 5000); // not the minute of the time limit
        ASSERT_TRUE(spy.wait(10000));
        // The first argument of finished is the result code, which must not be eSent.
        EXPECT_NE(spy.at(0).at(0).toInt(), CMail::eSent);
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        // A cancelled session ends without QUIT.
        EXPECT_FALSE(log.Contains("Command: 'QUIT'")) << log.Text();
    }
    // With none left to cancel, the next send goes ahead.
    MailTest::ScriptedServer next(kGreeting, Concat({{"EHLO", kEhloPlain}}, kMessage));
    // A send made after CancelAll still goes through.
    EXPECT_EQ(MailTest::SendAsync(Client(next.Port(), ""), Message()), CMail::eSent);
}

TEST_F(SmtpScripted, DataArrivesDotStuffedWithHeadersInOrder) {
    MailMessage m = Message();
    // Lines that start with one or two periods check dot-stuffing and LF to CR LF together.
    m.text = ".starts with a period\nand\n..two";
    m.bcc.Set("Di", "di@example.org");
    // The Bcc recipient appears only as a second RCPT in the script.
    MailTest::ScriptedServer withBcc(kGreeting, {{"EHLO", kEhloPlain},
                                                 {"MAIL From: <me@example.org>", "250 ok"},
                                                 {"RCPT To: <ann@example.org>", "250 ok"},
                                                 {"RCPT To: <di@example.org>", "250 ok"},
                                                 {"DATA", "354 go ahead"},
                                                 {"<data>", "250 queued"},
                                                 {"QUIT", "221 bye"}});
    auto smtp = Client(withBcc.Port(), "");
    EXPECT_EQ(MailTest::SendAsync(smtp, m), CMail::eSent);
    EXPECT_EQ(withBcc.Mismatch(), "");
    const std::string& data = withBcc.Data();
    // Each leading period gains one more, and every LF has become CR LF.
    EXPECT_NE(data.find("\r\n..starts with a period\r\nand\r\n...two\r\n"), std::string::npos) << data;
    // From, Reply-To and To must follow one another directly, in this order.
    EXPECT_NE(
        data.find("From: Me <me@example.org>\r\nReply-To: me@example.org\r\nTo: Ann <ann@example.org>\r\n"),
        std::string::npos)
        << data;
    // The Bcc address appears nowhere in the data.
    EXPECT_EQ(data.find("di@example.org"), std::string::npos) << "bcc stays out of the headers";
    EXPECT_NE(data.find("\r\nSubject: Tea\r\n"), std::string::npos);
    EXPECT_NE(data.find("\r\nX-Mailer: Belvane -- "), std::string::npos);
    // The body is declared as UTF-8 in quoted-printable encoding.
    EXPECT_NE(
        data.find(
            "\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: quoted-printable"),
        std::string::npos);
}

// The server script is empty, so any connection at all would break the test.
TEST_F(SmtpScripted, NoRecipientMeansNoConnection) {
    MailTest::ScriptedServer server(kGreeting, {});
    auto smtp = Client(server.Port(), "");
    MailMessage m = Message();
    m.to.clear();
    EXPECT_EQ(MailTest::SendAsync(smtp, m), CMail::eNoRecipient);
    m.to.Set("Ann", ""); // an entry without address cannot be named to the server
    EXPECT_EQ(MailTest::SendAsync(smtp, m), CMail::eNoRecipient);
    // Neither send opened a connection.
    EXPECT_EQ(server.Connections(), 0);
}

// With no account, the connection test uses the sender's own address as the RCPT. The server's
// answer to that RCPT decides the result.
TEST_F(SmtpScripted, TestConnectionNamesTheAddressWithoutAnAccount) {
    SmtpSettings settings;
    settings.server = "127.0.0.1";
    settings.senderAddress = "me@example.org";
    const struct {
        const char* name;
        const char* rcptReply;
        bool works;
    } cases[] = {{"recipient accepted", "250 ok", true}, {"recipient refused", "550 relaying denied", false}};
    for (const auto& c : cases) {
        MailTest::ScriptedServer server(kGreeting, {{"EHLO", kEhloPlain},
                                                    {"MAIL From: <me@example.org>", "250 ok"},
                                                    {"RCPT To: <me@example.org>", c.rcptReply},
                                                    {"QUIT", "221 bye"}});
        // The same settings object is reused; only the port changes for each new server.
        settings.port = server.Port();
        auto smtp = MailTest::LinkedSmtp();
        smtp->SetTimeoutMs(kTimeoutMs);
        EXPECT_EQ(MailTest::TestAsync(smtp, settings), c.works) << c.name;
        EXPECT_EQ(server.Mismatch(), "") << c.name;
        EXPECT_TRUE(server.Finished()) << c.name;
    }
}

} // namespace
