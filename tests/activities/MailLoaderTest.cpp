// Mail's connection comes from a module loaded at the first mail: the real
// module is found and carries a whole send (its log lines reaching the
// program's log); one that is missing or broken is reported, once, with where
// it was looked for or why it failed, and the send fails without a connection.

#include "MailLoader.h"
#include "CMailSMTP.h"
#include "MailTestSupport.h"

#include <gtest/gtest.h>

using namespace Orrin;

namespace {

// Each test captures the log for its whole run, and TearDown empties the process-wide SMTP
// settings again so no later test inherits them.
class MailLoaderTest : public testing::Test {
protected:
    void TearDown() override { CMailSMTP::Configure({}); }
    static void Configure(int port) {
        SmtpSettings settings;
        settings.server = "127.0.0.1";
        settings.port = port;
        settings.senderAddress = "me@example.org";
        CMailSMTP::Configure(settings);
    }
    static MailMessage Message() {
        MailMessage m;
        m.subject = "Tea";
        m.text = "Hello";
        m.to.Set("Ann", "ann@example.org");
        return m;
    }
    MailTest::LogCapture log;
};

TEST_F(MailLoaderTest, TheRealModuleSendsAMail) {
    // Only the built module folder is searched; a null module fails the test and prints the
    // loader's reason.
    MailLoader loader({QStringLiteral(BELVANE_MAIL_MODULE_FOLDER)});
    MailModule* module = loader.Module();
    ASSERT_NE(module, nullptr) << loader.Error().toStdString();
    // The loaded module must be a different object from the one linked into the test binary, so
    // the send below really passes through the loaded library.
    EXPECT_NE(module, &LinkedMailModule()) << "the module's own classes, not the test's";
    EXPECT_TRUE(
        log.Contains("Mail: " BELVANE_MAIL_MODULE_FOLDER "/" + MailLoader::ModuleFileName().toStdString()))
        << log.Text();

    // The script is one plain send: greeting, EHLO, sender, recipient, DATA, the message and QUIT.
    // A line in any other order is recorded as a mismatch.
    MailTest::ScriptedServer server("220 belvane.test ESMTP", {{"EHLO", "250 belvane.test"},
                                                               {"MAIL From: <me@example.org>", "250 ok"},
                                                               {"RCPT To: <ann@example.org>", "250 ok"},
                                                               {"DATA", "354 go ahead"},
                                                               {"<data>", "250 queued"},
                                                               {"QUIT", "221 bye"}});
    Configure(server.Port());
    // The sender gets its module through this function, which returns whatever the loader holds.
    auto smtp = std::make_shared<CMailSMTP>([&loader] { return loader.Module(); });
    smtp->SetTimeoutMs(5000);
    // SendAsync runs the send on a worker thread while this thread's event loop serves the
    // scripted server; the sender's own timeout was set to 5000 ms above.
    EXPECT_EQ(MailTest::SendAsync(smtp, Message()), CMail::eSent) << log.Text();
    EXPECT_TRUE(server.Finished()) << server.Mismatch();
    EXPECT_NE(server.Data().find("Subject: Tea"), std::string::npos) << server.Data();
    // Logged by the module's session, through the program's log.
    EXPECT_TRUE(log.Contains("Connecting to '127.0.0.1:" + std::to_string(server.Port()) + "'"))
        << log.Text();
}

TEST_F(MailLoaderTest, AMissingOrBrokenModuleIsReportedOnce) {
    TestSupport::TempDir dir{"belvane-mail"};
    const QString empty = QString::fromStdString((dir / "empty").string());
    const QString broken = QString::fromStdString((dir / "broken").string());
    std::filesystem::create_directories(dir / "empty");
    std::filesystem::create_directories(dir / "broken");
    // A file with the module's name but text inside, so the loader finds it and then fails to load
    // it.
    TestSupport::WriteFile(dir / "broken" / MailLoader::ModuleFileName().toStdString(), "not a library");

    const struct {
        QStringList folders;
        QString wanted;
    } cases[] = {
        {{empty, QStringLiteral("/no/such/folder")},
         QStringLiteral("the module libbelvane_mail.so is in none of these folders: ") + empty +
             QStringLiteral(", /no/such/folder")},
        {{empty, broken},
         QStringLiteral("the module ") + broken + QStringLiteral("/libbelvane_mail.so cannot be loaded: ")},
    };
    for (const auto& c : cases) {
        MailLoader loader(c.folders);
        EXPECT_EQ(loader.Module(), nullptr);
        EXPECT_TRUE(loader.Error().startsWith(c.wanted)) << loader.Error().toStdString();
        Configure(25);
        auto smtp = std::make_shared<CMailSMTP>([&loader] { return loader.Module(); });
        const std::string missing =
            "Error: no connection to the SMTP server: Belvane's mail module is not available.";
        std::string reason;
        // The send and the connection test both fail with the same reason, and neither may add a
        // second report to the log.
        EXPECT_EQ(smtp->Send("Tea", "Hello", Message().to, {}, {}, {}, &reason), CMail::eNoConnection);
        EXPECT_EQ(reason, missing);
        EXPECT_FALSE(smtp->TestConnection(CMailSMTP::Configuration()));
        EXPECT_EQ(smtp->FailureOfLastTest(), missing);
        const std::string text = log.Text();
        const std::string line = "Mail is not available: " + loader.Error().toStdString();
        // A search starting one past the first match finds another copy only if the line was
        // logged twice.
        const auto first = text.find(line);
        EXPECT_NE(first, std::string::npos) << text;
        EXPECT_EQ(text.find(line, first + 1), std::string::npos) << "logged twice:\n" << text;
    }
}

} // namespace
