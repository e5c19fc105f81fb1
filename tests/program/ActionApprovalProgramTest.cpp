// A received alarm file with a past-due alarm that runs "/bin/sh -c 'touch
// MARK'", opened as a double-click opens it, with the program's real
// launcher and settings store: no MARK until the user answers the question;
// "Always for this alarm" is kept in the settings, not in the file, and
// runs it from then on.

#include "ActionGate.h"
#include "AlarmFile.h"
#include "CAlarmDoc.h"
#include "CEventDlgFactory.h"
#include "Clock.h"
#include "DocumentUi.h"
#include "EventActivities.h"
#include "EventTimer.h"
#include "LogWindow.h"
#include "SettingsStore.h"
#include "TestSupport.h"
#include "UserMessages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSettings>
#include <QThread>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A started program works on its own: wait (at most 10 s) for what it leaves behind.
bool WaitForFile(const fs::path& path) {
    QElapsedTimer waited;
    waited.start();
    while (!fs::exists(path) && waited.elapsed() < 10000) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return fs::exists(path);
}

class ApprovalProgram : public ::testing::Test {
protected:
    ApprovalProgram() : clock(COleDateTime(2024, 5, 6, 9, 0, 10)), scoped(clock) {
        services.launcher = &launcher;
        services.gate = &gate;
        services.fileName = [this] { return doc.GetPathName(); };
        services.log = &log;
        services.buttonDelayMs = 0;
        windows.Services() = services;
    }
    ~ApprovalProgram() override { Settle(); }

    // The file as it arrives: the received alarm first, then the user's own (approved) one.
    std::string WriteReceivedFile() {
        // Written before the event: the file arrives once it is past due.
        clock.Set(COleDateTime(2024, 5, 6, 8, 0, 0));
        AlarmList list;
        for (const auto& [name, file] : {std::pair{"Received", mark}, std::pair{"Mine", done}}) {
            auto alarm = std::make_unique<CAlarm>();
            alarm->name = name;
            alarm->media.type = CAlarm::MediaNone;
            alarm->run.first_event = true;
            alarm->run.application = "/bin/sh";
            alarm->run.arguments = "-c 'touch " + file.string() + "'";
            alarm->chronos.BeginChange();
            alarm->chronos.SetBase(COleDateTime(2024, 5, 6, 9, 0, 0));
            alarm->chronos.SetRepeat({Interval::Days, 1});
            alarm->chronos.SetForever();
            alarm->chronos.EndChange();
            list.push_back(std::move(alarm));
        }
        clock.Set(COleDateTime(2024, 5, 6, 9, 0, 10));
        EXPECT_TRUE(approvals.ApproveAlarm(*list[1]));
        const std::string path = (temp / "downloaded.alarm").string();
        EXPECT_TRUE(AlarmFile::StoreAsXML(list, path));
        return path;
    }
    QPushButton* QuestionButton(const char* name) const {
        const auto open = gate.OpenQuestions();
        return open.size() == 1 ? open[0]->findChild<QPushButton*>(QString::fromLatin1(name)) : nullptr;
    }
    // Answers every open event window with Off, then the next day's events come.
    void NextDay() {
        for (const auto& alarm : doc.GetAlarms())
            if (IEventWindow* window = alarm->GetEventDlg()) window->CloseAsOff();
        Settle();
        clock.Advance(COleDateTimeSpan(1, 0, 0, 0));
        doc.RestartDelayer();
        Settle();
    }

    TestSupport::TempDir temp{"belvane-approval"};
    fs::path mark = temp / "MARK";
    fs::path done = temp / "DONE";
    ManualClock clock;
    ScopedClock scoped;
    QSettings qt{QString::fromStdString((temp / "Belvane.conf").string()), QSettings::IniFormat};
    Brask::FileSecretStore secrets{(temp / "password").string()};
    Brask::SettingsStore store{qt, secrets};
    ApprovalStorage storage{
        [this] { return store.GetApprovedActions(); },
        [this](const std::vector<std::string>& keys) { return store.SetApprovedActions(keys); }};
    ActionApprovals approvals{storage};
    Orrin::LogWindow log{false};
    EventActivities::DesktopLauncher launcher;
    ActionGate gate{approvals, &log};
    EventServices services;
    CEventDlgFactory windows{services};
    HeadlessDocumentUi ui;
    Orrin::HeadlessPrompter prompter;
    RecordingEventTimer timer;
    CAlarmDoc doc{ui, prompter, timer, windows};
};

TEST_F(ApprovalProgram, AReceivedFileRunsNoCommandUntilApprovedAndAlwaysIsKeptInTheSettings) {
    const std::string path = WriteReceivedFile();
    ASSERT_TRUE(doc.OpenDocument(path));
    doc.StartDelayer();
    Settle();
    // The user's own alarm ran; the received one waits for the question.
    ASSERT_TRUE(WaitForFile(done));
    EXPECT_FALSE(fs::exists(mark));
    ASSERT_NE(QuestionButton("alwaysButton"), nullptr);
    // The file by its name in the sentence (a long path loses its middle there), in full in the details.
    EXPECT_TRUE(gate.OpenQuestions()[0]->HeadText().contains(QStringLiteral("downloaded.alarm\"")));
    EXPECT_TRUE(gate.OpenQuestions()[0]->DetailsText().contains(QString::fromStdString(path)));

    QuestionButton("alwaysButton")->click();
    Settle();
    ASSERT_TRUE(WaitForFile(mark));

    // From then on it runs without a question, in this run and the next.
    fs::remove(mark);
    NextDay();
    EXPECT_TRUE(gate.OpenQuestions().empty());
    EXPECT_TRUE(WaitForFile(mark));
    QSettings reread(QString::fromStdString((temp / "Belvane.conf").string()), QSettings::IniFormat);
    Brask::SettingsStore again(reread, secrets);
    EXPECT_EQ(again.GetApprovedActions().size(), 2u);
    const std::string fileText = TestSupport::ReadFile(path);
    for (const std::string& key : again.GetApprovedActions())
        EXPECT_EQ(fileText.find(key), std::string::npos);
}

} // namespace
