// Launching for real into a private folder: a small script receives exactly
// the arguments of the template, addresses and folders go to the desktop's
// handler (caught here, so nothing opens), and failures give the Test
// button's messages.

#include "LaunchApplication.h"
#include "MyLog.h"
#include "TestSupport.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using TestSupport::TempDir;

// Hour 9 and minute 5 fill %eventhour% and %eventminute%, and the tests expect them as "9:5", with
// no leading zeros.
const COleDateTime kTeaTime(2026, 12, 15, 9, 5, 0);

// Receives what would have gone to the desktop's handler.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every URL handed over, in order; tests clear it before a launch and compare the whole list.
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls << url; }
};

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Sends the three schemes to catcher's Open slot, so addresses, documents and folders are
        // recorded instead of opened.
        for (const char* scheme : {"https", "file", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "Open");
        Brask::MyLog& log = Brask::MyLog::Get();
        log.SetEnabled(true);
        log.SetPath((dir / "belvane.log").string());
        // Each log line is appended to logLines, so a test can look for a launch's entry and exit
        // lines or the word for a failure.
        log.SetEcho([this](const std::string& line) { logLines += line; });
    }
    void TearDown() override {
        for (const char* scheme : {"https", "file", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        // The process-wide log was pointed into this test's folder in SetUp, so it is reset here.
        Brask::MyLog::Get().Reset();
    }
    // A script that writes each argument on a line of its own into "args".
    fs::path WriteScript() const {
        // The script writes into args.part and only then renames it to args, so once args exists
        // it holds every argument; Arguments relies on this to stop waiting.
        const fs::path script = dir / "record-args";
        TestSupport::WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                           (dir / "args.part").string() + "\"\nmv \"" +
                                           (dir / "args.part").string() + "\" \"" + (dir / "args").string() +
                                           "\"\n");
        // owner_all replaces the permission bits with read, write and execute for the owner, which
        // is what makes the file launchable.
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }
    // The detached script's output, once it has finished writing it.
    std::string Arguments() const {
        // Polls for up to 10 seconds, and qWait runs the event loop between checks, which an
        // asynchronous launch needs before it can start; after the time is up the file is read
        // anyway.
        QElapsedTimer waited;
        waited.start();
        while (!fs::exists(dir / "args") && waited.elapsed() < 10000)
            QTest::qWait(20);
        return TestSupport::ReadFile(dir / "args");
    }

    TempDir dir{"belvane-launch"};
    UrlCatcher catcher;
    std::string logLines;
};

TEST_F(LaunchTest, ScriptGetsEachArgumentWhole) {
    const fs::path script = WriteScript();
    // Quotes and a command that a shell would run if the name were spliced into a command line;
    // the script must get it unchanged as one argument, and no file named pwned may appear.
    const QString hostile =
        QStringLiteral("\"; touch %1/pwned; echo \"").arg(QString::fromStdString(dir.path().string()));
    // The template yields three arguments: the name, then the quoted message kept whole with its
    // CR LF turned into a space and its $( ) passed on as text, then "9:5".
    const LaunchResult result =
        LaunchApplication(QString::fromStdString(script.string()),
                          QStringLiteral("%name% \"%message%\" %eventhour%:%eventminute%"), hostile,
                          QStringLiteral("$(touch pwned)\r\nline two"), kTeaTime);
    ASSERT_TRUE(result.Succeeded());
    EXPECT_TRUE(result.MessageForUser(QStringLiteral("x")).isEmpty());
    EXPECT_EQ(Arguments(), hostile.toStdString() + "\n$(touch pwned) line two\n9:5\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    EXPECT_NE(logLines.find(" --> LaunchApplication: Alarm ("), std::string::npos) << logLines;
    EXPECT_NE(logLines.find("<--  LaunchApplication: Alarm ("), std::string::npos) << logLines;
}

TEST_F(LaunchTest, AsyncReturnsAtOnceAndLaunchesFromTheEventLoop) {
    const fs::path script = WriteScript();
    LaunchApplicationAsync(QString::fromStdString(script.string()), QStringLiteral("%name%"),
                           QStringLiteral("Tea"), {}, kTeaTime);
    // Checked right after the call: nothing has launched yet, because the launch waits for the
    // event loop that only Arguments runs.
    EXPECT_FALSE(fs::exists(dir / "args"));
    EXPECT_EQ(Arguments(), "Tea\n");
}

TEST_F(LaunchTest, AddressesDocumentsAndFoldersGoToTheDesktopHandler) {
    const fs::path document = dir / "notes.txt";
    TestSupport::WriteFile(document, "tea");
    const struct {
        QString application;
        QUrl expected;
    } cases[] = {
        {QStringLiteral("https://kestrune.example/tea?x=1"),
         QUrl(QStringLiteral("https://kestrune.example/tea?x=1"))},
        {QStringLiteral("mailto:tea@kestrune.example"), QUrl(QStringLiteral("mailto:tea@kestrune.example"))},
        {QString::fromStdString(document.string()),
         QUrl::fromLocalFile(QString::fromStdString(document.string()))},
        {QString::fromStdString(dir.path().string()),
         QUrl::fromLocalFile(QString::fromStdString(dir.path().string()))},
    };
    for (const auto& c : cases) {
        // Cleared per case, so each launch must produce exactly one URL, the expected one.
        catcher.urls.clear();
        EXPECT_TRUE(LaunchApplication(c.application, {}, QStringLiteral("Tea"), {}, kTeaTime).Succeeded())
            << c.application.toStdString();
        EXPECT_EQ(catcher.urls, QList<QUrl>{c.expected}) << c.application.toStdString();
    }
}

TEST_F(LaunchTest, FailuresGiveTheTestButtonsMessages) {
    const QString missing = QString::fromStdString((dir / "no-such-program").string());
    const LaunchResult notFound =
        LaunchApplication(missing, QStringLiteral("x"), QStringLiteral("Tea"), {}, kTeaTime);
    EXPECT_EQ(notFound.code, LaunchResult::notFound);
    EXPECT_EQ(notFound.MessageForUser(missing),
              QStringLiteral("Unable to invoke application. Cannot find '%1'.").arg(missing));
    EXPECT_EQ(LaunchApplication({}, {}, {}, {}, kTeaTime).code, LaunchResult::notFound);

    // Marked executable, but neither a program nor a script.
    const fs::path junk = dir / "junk";
    // Eleven bytes: the escape byte, then the ten characters of "ELF broken". The literal is split
    // because a hex escape would otherwise take the following E and F as more digits.
    TestSupport::WriteFile(junk, std::string("\x7f"
                                             "ELF broken",
                                             11));
    fs::permissions(junk, fs::perms::owner_all);
    const LaunchResult failed =
        LaunchApplication(QString::fromStdString(junk.string()), {}, QStringLiteral("Tea"), {}, kTeaTime);
    EXPECT_EQ(failed.code, LaunchResult::failure);
    EXPECT_EQ(failed.MessageForUser(QStringLiteral("junk")), QStringLiteral("Unable to invoke application."));
    // The failure must leave a log line with "failure" in it and must not fall back to the desktop
    // handler.
    EXPECT_NE(logLines.find("failure"), std::string::npos) << logLines;
    EXPECT_TRUE(catcher.urls.isEmpty());
}

// A name without a slash is a program on PATH, never a file of the working
// folder (where anyone may have left one with a common name).
TEST_F(LaunchTest, ABareNameIsLookedUpOnPathOnly) {
    (void)WriteScript();
    // The working folder holds record-args and PATH points nowhere, so the first launch could only
    // succeed if bare names were looked up in the working folder.
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent-belvane-test");
    const LaunchResult fromCwd =
        LaunchApplication(QStringLiteral("record-args"), QStringLiteral("x"), QStringLiteral("Tea"), {}, kTeaTime);
    // With the folder first on PATH the same name is found. PATH and the working folder are
    // restored before any check.
    qputenv("PATH", QByteArray::fromStdString(dir.path().string()) + ":" + path);
    const LaunchResult fromPath =
        LaunchApplication(QStringLiteral("record-args"), QStringLiteral("x"), QStringLiteral("Tea"), {}, kTeaTime);
    qputenv("PATH", path);
    fs::current_path(before);
    EXPECT_EQ(fromCwd.code, LaunchResult::notFound);
    EXPECT_TRUE(catcher.urls.isEmpty());
    EXPECT_TRUE(fromPath.Succeeded());
    EXPECT_EQ(Arguments(), "x\n");
}

// "~/" is the home folder, for the launch as for the Application page's check.
TEST_F(LaunchTest, AHomePathIsFoundAndLaunched) {
    const fs::path script = WriteScript();
    // The script is copied into the home folder so that "~/belvane-record-args" names it; the copy
    // is removed at the end.
    const fs::path home = QDir::homePath().toStdString();
    fs::copy_file(script, home / "belvane-record-args", fs::copy_options::overwrite_existing);
    const struct {
        const char* application;
        bool exists;
    } cases[] = {
        {"~/belvane-record-args", true},
        {"~/belvane-missing", false},
        {"https://example.org/tea", true},
        {"sh", true}, // on PATH
        {"belvane-no-such-program", false},
        {"/belvane-no-such-folder/program", false},
        {"", false},
    };
    // The expected results: an address counts as present unchecked, and sh is found on PATH. A
    // missing file under home, a missing bare name, a missing absolute path and an empty text are
    // all absent.
    for (const auto& c : cases)
        EXPECT_EQ(ApplicationExists(QString::fromLatin1(c.application)), c.exists) << c.application;
    const LaunchResult launched =
        LaunchApplication(QStringLiteral("~/belvane-record-args"), QStringLiteral("%name%"),
                          QStringLiteral("Tea"), {}, kTeaTime);
    EXPECT_TRUE(launched.Succeeded());
    EXPECT_EQ(Arguments(), "Tea\n");
    fs::remove(home / "belvane-record-args");
}

} // namespace

#include "LaunchTest.moc"
