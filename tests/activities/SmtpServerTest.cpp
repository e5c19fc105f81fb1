// The SMTP client against a real server (aiosmtpd) on 127.0.0.1 with
// STARTTLS, implicit TLS and AUTH, its certificate made for this test and
// trusted only by the client objects of this test.
#include "CMailSMTP.h"
#include "Clock.h"
#include "MailTestSupport.h"
#include "ScopedTimeZone.h"

#include <QJsonArray>

#include <map>

#include <gtest/gtest.h>

using namespace Orrin;

namespace {

// The temporary folder, the certificate and the servers are suite-wide statics, owned through raw
// pointers and deleted in TearDownTestSuite.
class SmtpServer : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new TestSupport::TempDir("belvane-smtp-cert");
        s_certificate = new MailTest::Certificate;
        // Records whether openssl made the certificate, so each test can stop at once if it did
        // not.
        s_certified = MailTest::MakeCertificate(s_dir->path(), *s_certificate);
    }
    static void TearDownTestSuite() {
        for (auto& [mode, server] : s_servers)
            delete server;
        s_servers.clear();
        delete s_certificate;
        delete s_dir;
    }
    void SetUp() override {
        ASSERT_TRUE(s_certified) << "openssl could not make the certificate";
        // Empties every server already started, so the messages a test reads come only from that
        // test.
        for (auto& [mode, server] : s_servers)
            server->Clear();
    }
    void TearDown() override { CMailSMTP::Configure({}); }

    // Each server starts when a test first needs it (ctest runs every test
    // in a process of its own) and is emptied for each test.
    static MailTest::RealServer& Server(const std::string& mode) {
        // The reference binds to the map entry, which operator[] creates as null on first use.
        // Assigning to it stores the new server.
        MailTest::RealServer*& server = s_servers[mode];
        if (!server) {
            server = new MailTest::RealServer(*s_certificate, mode);
            // EXPECT rather than ASSERT, because this function returns a reference and cannot
            // return early.
            EXPECT_TRUE(server->Started()) << server->Error();
        }
        return *server;
    }
    static MailTest::RealServer& StartTls() { return Server("starttls"); }
    static MailTest::RealServer& Implicit() { return Server("implicit"); }
    static MailTest::RealServer& Open() { return Server("open"); }

    static SmtpSettings Settings(int port, const std::string& password = MailTest::RealServer::kPassword) {
        SmtpSettings settings;
        settings.server = "127.0.0.1";
        settings.port = port;
        settings.senderName = "Belvane Alarm";
        settings.senderAddress = "alarm@example.org";
        settings.account = MailTest::RealServer::kAccount;
        settings.password = password;
        return settings;
    }
    // Only a trusted client gets the test certificate as an extra CA. An untrusted one has to
    // reject the self-made certificate.
    static std::shared_ptr<CMailSMTP> Client(bool trusted = true) {
        auto smtp = MailTest::LinkedSmtp();
        smtp->SetTimeoutMs(5000);
        if (trusted) smtp->SetExtraCaCertificates(s_certificate->Trusted());
        return smtp;
    }

    MailTest::LogCapture log;
    TestSupport::TempDir files{"belvane-smtp-files"};

    static inline TestSupport::TempDir* s_dir = nullptr;
    static inline MailTest::Certificate* s_certificate = nullptr;
    static inline bool s_certified = false;
    static inline std::map<std::string, MailTest::RealServer*> s_servers;
};

std::string Str(const QJsonValue& value) {
    return value.toString().toStdString();
}

TEST_F(SmtpServer, WholeMessageArrivesOverStartTls) {
    // The zone and clock are fixed so the Date header can be compared exactly.
    ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    ManualClock clock(COleDateTime(2024, 3, 5, 14, 30, 7));
    ScopedClock scopedClock(clock);
    std::string binary;
    for (int i = 0; i < 1000; ++i)
        binary += static_cast<char>((i * 37 + i / 256) & 0xFF);
    TestSupport::WriteFile(files / "data.bin", binary);
    // 57 bytes encode to exactly 76 Base64 characters, one full line.
    TestSupport::WriteFile(files / "line.txt", std::string(57, 'q'));

    CMailSMTP::Configure(Settings(StartTls().Port()));
    MailMessage m;
    // The subject holds non-ASCII text and a CR LF followed by a Bcc header. Only the line break
    // is expected to be removed.
    m.subject = "Tea \xE2\x98\x95 at five\r\nBcc: eve@example.org";
    m.text = "Hello Ann,\n.a line that starts with a period\n..and two\nun caf\xC3\xA9\n";
    m.to.Set("Ann Lee", "ann@example.org");
    // The SMTP: prefix must be stripped both from the envelope and from the To header.
    m.to.Set("Bob", "SMTP:bob@example.org");
    m.cc.Set("Zo\xC3\xAB", "zoe@example.org");
    m.bcc.Set("Di", "di@example.org");
    m.attachments = {(files / "data.bin").string(), (files / "line.txt").string()};
    EXPECT_EQ(MailTest::SendAsync(Client(), m), CMail::eSent) << log.Text();

    const auto messages = StartTls().Messages();
    ASSERT_EQ(messages.size(), 1u);
    const QJsonObject& got = messages[0];
    EXPECT_TRUE(got["tls"].toBool());
    EXPECT_TRUE(got["authenticated"].toBool());
    EXPECT_EQ(Str(got["mail_from"]), "alarm@example.org");
    const QJsonArray rcpt = got["rcpt_tos"].toArray();
    // The envelope lists the recipients in To, Cc, Bcc order, with Di only there.
    ASSERT_EQ(rcpt.size(), 4);
    EXPECT_EQ(Str(rcpt[0]), "ann@example.org");
    EXPECT_EQ(Str(rcpt[1]), "bob@example.org");
    EXPECT_EQ(Str(rcpt[2]), "zoe@example.org");
    EXPECT_EQ(Str(rcpt[3]), "di@example.org");
    // The line break is gone, so "Bcc:" stays inside the subject instead of becoming a header.
    EXPECT_EQ(Str(got["subject"]), "Tea \xE2\x98\x95 at fiveBcc: eve@example.org");
    EXPECT_EQ(Str(got["from"]), "Belvane Alarm <alarm@example.org>");
    EXPECT_EQ(Str(got["to"]), "Ann Lee <ann@example.org>, Bob <bob@example.org>");
    EXPECT_EQ(Str(got["cc"]), "Zo\xC3\xAB <zoe@example.org>");
    const std::string raw = Str(got["raw"]);
    EXPECT_NE(raw.find("\r\nDate: Tue, 05 Mar 2024 14:30:07 +0100\r\n"), std::string::npos) << raw;
    EXPECT_EQ(raw.find("di@example.org"), std::string::npos) << "bcc in the envelope only";
    EXPECT_EQ(raw.find("\r\nBcc:"), std::string::npos);
    // After decoding, the body matches the original text, periods and non-ASCII included.
    EXPECT_EQ(Str(got["text"]), m.text);
    const QJsonArray attachments = got["attachments"].toArray();
    ASSERT_EQ(attachments.size(), 2);
    EXPECT_EQ(Str(attachments[0].toObject()["filename"]), "data.bin");
    EXPECT_EQ(QByteArray::fromBase64(attachments[0].toObject()["data"].toString().toLatin1()).toStdString(),
              binary);
    EXPECT_EQ(Str(attachments[1].toObject()["filename"]), "line.txt");
    EXPECT_EQ(QByteArray::fromBase64(attachments[1].toObject()["data"].toString().toLatin1()).toStdString(),
              std::string(57, 'q'));
    // The server's parser found no defects in the raw message.
    EXPECT_TRUE(got["defects"].toArray().isEmpty()) << raw;
    EXPECT_FALSE(log.Contains("s3cret"));
}

TEST_F(SmtpServer, MissingAttachmentIsLeftOut) {
    TestSupport::WriteFile(files / "one.txt", "one");
    CMailSMTP::Configure(Settings(StartTls().Port()));
    MailMessage m;
    m.subject = "Tea";
    m.text = "Hello";
    m.to.Set("Ann", "ann@example.org");
    // Besides one real file, the list has a file that does not exist and a folder. Both of those
    // are left out, and the message is sent anyway.
    m.attachments = {(files / "one.txt").string(), (files / "gone.txt").string(), files.path().string()};
    std::string reason;
    // The result reports attachments left out, not a failed send.
    EXPECT_EQ(MailTest::SendAsync(Client(), m, 20000, &reason), CMail::eAttachmentLeftOut);
    // Each file left out is named, with what went wrong with it.
    EXPECT_EQ(reason, "Unable to open attachment '" + (files / "gone.txt").string() +
                          "'. Unable to open attachment '" + files.path().string() + "'.");
    EXPECT_TRUE(
        log.Contains("Error encoding attachment '" + (files / "gone.txt").string() + "' -- might not exist"));
    const auto messages = StartTls().Messages();
    ASSERT_EQ(messages.size(), 1u);
    const QJsonArray attachments = messages[0]["attachments"].toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(Str(attachments[0].toObject()["filename"]), "one.txt");
}

TEST_F(SmtpServer, ImplicitTlsAndFailures) {
    MailMessage m;
    m.subject = "Tea";
    m.text = "Hello";
    m.to.Set("Ann", "ann@example.org");
    auto implicit = Client();
    // The client is told that this port speaks TLS from the start, so it does not wait for
    // STARTTLS.
    implicit->SetImplicitTlsPort(Implicit().Port());
    CMailSMTP::Configure(Settings(Implicit().Port()));
    EXPECT_EQ(MailTest::SendAsync(implicit, m), CMail::eSent) << log.Text();
    ASSERT_EQ(Implicit().Messages().size(), 1u);
    EXPECT_TRUE(Implicit().Messages()[0]["tls"].toBool());

    // A certificate nobody vouches for, and a wrong password: no connection.
    CMailSMTP::Configure(Settings(StartTls().Port()));
    // Without the extra CA, the self-made certificate fails verification and no connection is
    // made.
    EXPECT_EQ(MailTest::SendAsync(Client(false), m), CMail::eNoConnection);
    EXPECT_TRUE(log.Contains("Error: TLS with '127.0.0.1' failed")) << log.Text();
    EXPECT_TRUE(log.Contains("\tCertificate not accepted: "));
    CMailSMTP::Configure(Settings(StartTls().Port(), "wrong"));
    std::string reason;
    // A wrong password ends the session with eNoConnection, and the reason quotes the server's 535
    // reply.
    EXPECT_EQ(MailTest::SendAsync(Client(), m, 20000, &reason), CMail::eNoConnection) << log.Text();
    // The server's own words, never the password.
    EXPECT_NE(reason.find("Server: '535 "), std::string::npos) << reason;
    EXPECT_EQ(reason.find("wrong"), std::string::npos) << reason;
    // Neither failed attempt stored a message, because SetUp emptied the server for this test.
    EXPECT_TRUE(StartTls().Messages().empty());
}

TEST_F(SmtpServer, TestConnectionWithGoodAndBadSettings) {
    // The open server is used without an account: the connection test then names the sender as the
    // recipient.
    SmtpSettings noAccount = Settings(Open().Port());
    noAccount.account.clear();
    SmtpSettings wrongPort = Settings(Open().Port());
    // Port 1 has nothing listening, so opening the socket fails and the failure is logged.
    wrongPort.port = 1; // nothing listens there
    const struct {
        const char* name;
        SmtpSettings settings;
        bool trusted;
        bool works;
    } cases[] = {
        {"account and password over STARTTLS", Settings(StartTls().Port()), true, true},
        {"no account: sender named as recipient", noAccount, true, true},
        {"wrong password", Settings(StartTls().Port(), "wrong"), true, false},
        {"untrusted certificate", Settings(StartTls().Port()), false, false},
        {"server that requires an account",
         [&] {
             // The STARTTLS server requires login, so dropping the account must make the test
             // fail.
             SmtpSettings s = Settings(StartTls().Port());
             s.account.clear();
             return s;
         }(),
         true, false},
        {"nothing listening", wrongPort, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MailTest::TestAsync(Client(c.trusted), c.settings), c.works) << c.name;
    // The failed socket names the server and port in the log.
    EXPECT_TRUE(log.Contains("Unable to open a socket with '127.0.0.1:1'"));
}

} // namespace
