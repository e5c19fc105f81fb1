/*
 * Checks how HandleInitialFile picks the file the program starts with, using the start-up facts,
 * the command line and a RecordingPrompter whose answers are set in advance. Each row of the
 * decision table sets the facts and the canned answers. It calls HandleInitialFile once, then
 * compares the shell command and file name it leaves in the command line info, the questions and
 * browse dialogs it recorded, and whether the user made the choice. A second test checks the
 * wording of message 130. A third starts the whole application on a later run with nothing to
 * open, and inspects the tray icon while the start-up dialog is up.
 */
#include "InitialFile.h"

#include "ProgramTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// One row of the table: the fields before "Expected" are inputs and the rest are outcomes. The
// defaults describe a later run with open-last-file on and a documents folder that holds no
// MyAlarms file.
struct Case {
    const char* name;
    bool runBefore = true;
    bool openLastFile = true;
    bool fileArgument = false;
    std::string mru{};
    std::string recent{};
    bool documentsFolder = true;
    bool myAlarmsExists = false;
    std::deque<bool> answers{}; // to message 130
    bool browseChooses = false;
    // Expected:
    CMyCommandLineInfo::EShellCommand command = CMyCommandLineInfo::FileNew;
    std::string file{}; // "<found>", "<browsed>" or a path
    int asked130 = 0;
    int browsed = 0;
    bool chosenByUser = false;
};

} // namespace

TEST(InitialFile, TheDecisionTable) {
    // Rows that expect FileNew leave the command at its default, and the loop then skips the file
    // name check for them.
    const Case cases[] = {
        {.name = "first run opens nothing", .runBefore = false, .mru = "/a/last.alarm"},
        {.name = "open-last-file off", .openLastFile = false, .mru = "/a/last.alarm"},
        {.name = "a file on the command line wins over MRUFile",
         .fileArgument = true,
         .mru = "/a/last.alarm",
         .command = CMyCommandLineInfo::FileOpen,
         .file = "/cmd/line.alarm"},
        {.name = "the last-used file",
         .mru = "/a/last.alarm",
         .command = CMyCommandLineInfo::FileOpen,
         .file = "/a/last.alarm"},
        {.name = "no MRUFile: the first recent file",
         .recent = "/a/recent.alarm",
         .command = CMyCommandLineInfo::FileOpen,
         .file = "/a/recent.alarm"},
        {.name = "MyAlarms found and taken",
         .myAlarmsExists = true,
         .answers = {true},
         .command = CMyCommandLineInfo::FileOpen,
         .file = "<found>",
         .asked130 = 1,
         .chosenByUser = true},
        {.name = "MyAlarms found, refused, then browsed",
         .myAlarmsExists = true,
         .answers = {false},
         .browseChooses = true,
         .command = CMyCommandLineInfo::FileOpen,
         .file = "<browsed>",
         .asked130 = 1,
         .browsed = 1,
         .chosenByUser = true},
        {.name = "MyAlarms found, refused, browse cancelled",
         .myAlarmsExists = true,
         .answers = {false},
         .asked130 = 1,
         .browsed = 1},
        {.name = "no MyAlarms: browse",
         .browseChooses = true,
         .command = CMyCommandLineInfo::FileOpen,
         .file = "<browsed>",
         .browsed = 1,
         .chosenByUser = true},
        {.name = "no documents folder: browse, cancelled", .documentsFolder = false, .browsed = 1},
    };
    // Each row gets a fresh documents folder, so a MyAlarms file written for one row cannot be
    // found by the next.
    for (const Case& c : cases) {
        const TestSupport::TempDir docsFolder("belvane-docs");
        const std::string docs = docsFolder.path().string();
        const std::string found = (std::filesystem::path(docs) / "MyAlarms.alarm").string();
        // The found-file rows only need the file to exist; a bare XML declaration is all it holds.
        if (c.myAlarmsExists) std::ofstream(found) << "<?xml version=\"1.0\"?>";
        RecordingPrompter prompter;
        prompter.yes = true;
        prompter.yesNoAnswers = c.answers;
        // An empty browse answer models a cancelled browse dialog: those rows expect FileNew and
        // no user choice.
        prompter.browseAnswer = c.browseChooses ? "/browsed/chosen.alarm" : "";
        CMyCommandLineInfo cmd;
        // Puts /cmd/line.alarm on the command line, which must win even though the row also has an
        // MRU file.
        if (c.fileArgument) cmd.Parse({"/cmd/line.alarm"}, "/");
        // An empty folder string models a missing documents folder; that row expects a browse
        // without asking message 130.
        const InitialFileFacts facts{c.runBefore, c.openLastFile, c.mru, c.recent,
                                     c.documentsFolder ? docs : ""};

        // The result says whether the user picked the file, by answering message 130 or through
        // the browse dialog; it is false when the facts alone decided.
        const bool chosen = HandleInitialFile(cmd, facts, prompter);

        // The placeholders become real paths here because the found file lies in this iteration's
        // temporary folder, known only at run time.
        std::string expected = c.file;
        if (expected == "<found>") expected = found;
        if (expected == "<browsed>") expected = "/browsed/chosen.alarm";
        EXPECT_EQ(cmd.m_nShellCommand, c.command) << c.name;
        if (c.command == CMyCommandLineInfo::FileOpen) {
            EXPECT_EQ(cmd.m_strFileName, expected) << c.name;
        }
        // asked holds the ID of each yes-no question and browsePurposes holds one entry per browse
        // dialog, so their sizes are the counts the row expects.
        EXPECT_EQ(static_cast<int>(prompter.asked.size()), c.asked130) << c.name;
        EXPECT_EQ(static_cast<int>(prompter.browsePurposes.size()), c.browsed) << c.name;
        EXPECT_EQ(chosen, c.chosenByUser) << c.name;
        // Beyond the counts, every browse must be for the start-up file and every question must be
        // message 130.
        for (const Orrin::OpenPurpose purpose : prompter.browsePurposes)
            EXPECT_EQ(purpose, Orrin::OpenPurpose::StartUpFile) << c.name;
        for (const int id : prompter.asked)
            EXPECT_EQ(id, 130) << c.name;
        std::filesystem::remove_all(docs);
    }
}

TEST(InitialFile, Message130NamesTheFoundFile) {
    const std::string text = FoundFileQuestion("/home/me/Documents/MyAlarms.alarm");
    EXPECT_NE(
        text.find(
            "Belvane has located this file:\r\r/home/me/Documents/MyAlarms.alarm\r\rDo you want to open it?"),
        std::string::npos);
    // rfind starting at position 0 can only match at 0, so this asserts that the text begins with
    // the option sentence.
    EXPECT_EQ(text.rfind("The option to open the most recent alarm file is set", 0), 0u);
}

#include "CAlarmApp.h"
#include "CAlarmDoc.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "QtPrompter.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QTimer>

// A later start with nothing to open asks which file to run with: by then the
// tray icon shows that the program runs, the dialog says what it is for, and
// the icon's commands wait for the file.
TEST(InitialFile, TheTrayIconComesBeforeTheStartUpDialog) {
    const TestSupport::TempDir temp("belvane-start");
    TestSupport::ScopedEnv env;
    // Neither the machine's session bus (its keychain) nor its display.
    env.Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (temp / "no-bus").string());
    env.Unset("DISPLAY");
    env.Unset("WAYLAND_DISPLAY");
    // With the settings cleared and only RunBefore set, there is no MRU or recent file, so the
    // start reaches the start-up file dialog; sync writes this before the application reads it.
    const auto settings = Brask::SettingsStore::OpenUserSettings();
    settings->clear();
    settings->setValue(QStringLiteral("RunBefore"), 1);
    settings->sync();

    CAlarmApp app;
    QString title;
    bool trayAdded = false;
    QString tip;
    // Starts true so the check fails if the poll never found a frame.
    bool shownByTheIcon = true;
    auto* poll = new QTimer;
    // InitInstance blocks inside the modal dialog, so this 10 ms poll runs within that dialog's
    // event loop. It records the tray state, fires the tray's Open command and notes that the
    // frame stays hidden, then closes the dialog and deletes itself.
    QObject::connect(poll, &QTimer::timeout, poll, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        title = dialog->windowTitle();
        if (CMainFrame* frame = app.Frame()) {
            trayAdded = frame->Tray().IsAdded();
            tip = frame->Tray().Tip();
            emit frame->Tray().command(Cmd::Open);
            shownByTheIcon = frame->isVisible();
        }
        dialog->close();
        poll->deleteLater();
    });
    poll->start(10);

    // InitInstance gets no arguments, so there is no file on the command line either.
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_EQ(title, Orrin::QtPrompter::StartUpFileTitle());
    EXPECT_TRUE(trayAdded);
    EXPECT_EQ(tip, QStringLiteral("No alarms active"));
    EXPECT_FALSE(shownByTheIcon);
    // Cancelled: a new, untitled file.
    EXPECT_TRUE(app.Document()->GetPathName().empty());
    app.ExitInstance(0);
    // Clears the settings this test wrote so that later tests start from empty ones.
    settings->clear();
    settings->sync();
}
