// The Mail page's Test against the real SMTP server of the mail tests: good
// and bad settings give messages 1664 and 1665 (with the reason), the sheet
// answers while the test runs, and closing the sheet cancels the test.
#include "../activities/MailTestSupport.h"
#include "COptionsMail.h"
#include "OptionsSheetTestSupport.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class OptionsMailTest : public OptionsSheetTest {
protected:
    static void SetUpTestSuite() {
        s_dir = new TestSupport::TempDir("belvane-options-cert");
        s_certificate = new MailTest::Certificate;
        s_certified = MailTest::MakeCertificate(s_dir->path(), *s_certificate);
    }
    static void TearDownTestSuite() {
        delete s_server;
        s_server = nullptr;
        delete s_certificate;
        delete s_dir;
    }
    OptionsMailTest() {
        services.makeSmtp = [] {
            auto smtp = MailTest::LinkedSmtp();
            smtp->SetTimeoutMs(20000);
            smtp->SetExtraCaCertificates(s_certificate->Trusted());
            return smtp;
        };
    }
    static MailTest::RealServer& Server() {
        if (!s_server) s_server = new MailTest::RealServer(*s_certificate, "starttls");
        return *s_server;
    }
    // The Mail page with these settings typed in.
    COptionsMail* MailPage(int port, const char* password) {
        Open();
        sheet->SetActivePage(3);
        Type("smtpServer", QStringLiteral("127.0.0.1"));
        Type("smtpPort", QString::number(port));
        Type("smtpAccount", QString::fromLatin1(MailTest::RealServer::kAccount));
        Type("smtpPassword", QString::fromUtf8(password));
        Type("smtpAddress", QStringLiteral("alarm@example.org"));
        return qobject_cast<COptionsMail*>(sheet->Page(3));
    }
    bool WaitForTest(COptionsMail* page) {
        return QTest::qWaitFor([&] { return !page->IsTesting(); }, 25000);
    }

    static inline TestSupport::TempDir* s_dir = nullptr;
    static inline MailTest::Certificate* s_certificate = nullptr;
    static inline bool s_certified = false;
    static inline MailTest::RealServer* s_server = nullptr;
};

TEST_F(OptionsMailTest, GoodAndBadSettings) {
    ASSERT_TRUE(s_certified);
    ASSERT_TRUE(Server().Started()) << Server().Error();
    const struct {
        const char* name;
        int port;
        const char* password;
        int message;
        const char* reason;
    } cases[] = {
        {"the account's password", Server().Port(), MailTest::RealServer::kPassword, 1664, nullptr},
        {"a wrong password", Server().Port(), "wrong", 1665, "Server: '535"},
        {"nothing listening", 1, MailTest::RealServer::kPassword, 1665, "Unable to open a socket with '127.0.0.1:1'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.shown.clear();
        COptionsMail* page = MailPage(c.port, c.password);
        auto* test = Find<QPushButton>("testButton");
        test->click();
        // Off the user-interface thread: the button says so and the sheet answers meanwhile.
        EXPECT_TRUE(page->IsTesting());
        EXPECT_FALSE(test->isEnabled());
        EXPECT_EQ(test->text(), QStringLiteral("Testing..."));
        sheet->SetActivePage(0);
        EXPECT_EQ(sheet->ActivePage(), 0);
        ASSERT_TRUE(WaitForTest(page));
        EXPECT_TRUE(test->isEnabled());
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].stringId, c.message);
        if (c.reason) {
            EXPECT_NE(prompter.shown[0].text.find(c.reason), std::string::npos) << prompter.shown[0].text;
        }
        // A test changes nothing.
        EXPECT_TRUE(saved.empty());
    }
}

TEST_F(OptionsMailTest, ClosingTheSheetCancelsTheTest) {
    // A server that never greets: the test would wait its 20 seconds.
    MailTest::ScriptedServer silent("", {});
    COptionsMail* page = MailPage(silent.Port(), "pw");
    Find<QPushButton>("testButton")->click();
    ASSERT_TRUE(page->IsTesting());
    EXPECT_TRUE(QTest::qWaitFor([&] { return silent.Connections() > 0; }, 5000));
    Cancel();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(page->IsTesting());
    // The worker gives up at once; nobody is told about it.
    EXPECT_TRUE(QTest::qWaitFor([] { return Orrin::CMailSendJob::Running() == 0; }, 3000));
    QTest::qWait(50);
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(saved.empty());
}

} // namespace

namespace {

// The program's mail module is looked for beside the test program, where there is none.
TEST_F(OptionsMailTest, WithoutTheMailModuleTheTestSaysWhy) {
    services.makeSmtp = nullptr;
    COptionsMail* page = MailPage(25, "pw");
    Find<QPushButton>("testButton")->click();
    EXPECT_FALSE(page->IsTesting());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Warning);
    EXPECT_NE(prompter.shown[0].text.find("Belvane's mail module cannot be loaded.\n\nReason: the module "
                                          "libbelvane_mail.so is in none of these folders: "),
              std::string::npos)
        << prompter.shown[0].text;
    EXPECT_TRUE(saved.empty());
}

} // namespace
