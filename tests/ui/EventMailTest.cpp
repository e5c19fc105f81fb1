// An alarm's e-mail through the program's own sender and SMTP client to a
// scripted server on 127.0.0.1: what the event log tells the user when it fails.

#include "CMailSMTP.h"
#include "EventActivities.h"
#include "EventDlgTestSupport.h"
#include "MailTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// The program's sender; the connection classes are linked into this test
// instead of loaded as the module, so there is no module to ask about.
class LinkedSenderMail final : public IEventMail {
public:
    explicit LinkedSenderMail(std::shared_ptr<Orrin::CMail> smtp) : m_sender([smtp] { return smtp; }) {}
    void Send(const MailRequest& request, MailDone done) override { m_sender.Send(request, std::move(done)); }

private:
    EventActivities::SenderMail m_sender;
};

class EventMailTest : public EventDlgTest {
protected:
    ~EventMailTest() override { Orrin::CMailSMTP::Configure({}); }

    // A sender for this server, with the account "ann" and the password "s3cret".
    void UseServer(int port) {
        Orrin::SmtpSettings settings;
        settings.server = "127.0.0.1";
        settings.port = port;
        settings.senderAddress = "me@example.org";
        settings.account = "ann";
        settings.password = "s3cret";
        Orrin::CMailSMTP::Configure(settings);
        smtp->SetTimeoutMs(5000);
        realMail = &sender;
    }
    bool Logged(const std::string& text) const { return log.GetRtf().find(text) != std::string::npos; }

    std::shared_ptr<Orrin::CMailSMTP> smtp = MailTest::LinkedSmtp();
    LinkedSenderMail sender{smtp};
};

TEST_F(EventMailTest, ARefusedLoginIsExplainedBelowTheReport) {
    MailTest::ScriptedServer server("220 belvane.test ESMTP",
                                    {{"EHLO", "250-belvane.test greets you\n250 AUTH PLAIN"},
                                     {"AUTH PLAIN ", "535 5.7.8 Authentication failed"},
                                     {"QUIT", "221 bye"}});
    UseServer(server.Port());
    CAlarm& alarm = MakeAlarm();
    alarm.addresslist_to.Set("Bo", "bo@example.org");
    Fire(alarm);
    const std::string report =
        "Error: Alarm event \"Tea\" was unable to send e-mail, due to bad connectivity.";
    ASSERT_TRUE(QTest::qWaitFor([&] { return Logged(report); }, 15000)) << log.GetRtf();
    EXPECT_TRUE(Logged(report +
                       "\\par \tReason: SMTP server didn't accept AUTH LOGIN password: Server: '535 5.7.8 "
                       "Authentication failed'\\par "))
        << log.GetRtf();
    EXPECT_FALSE(Logged("s3cret"));
    EXPECT_FALSE(Logged("AGFubgBzM2NyZXQ=")); // the Base64 of the login
    EXPECT_EQ(server.Mismatch(), "");
}

} // namespace
