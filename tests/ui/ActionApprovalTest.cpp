// What an alarm from a received file, the clipboard or a drop may do on its
// own: nothing that runs a program or sends files, until the user approves
// it. The event window shows as usual; a separate question names the action;
// "Run" runs it once, "Always for this alarm" from then on, and a changed
// action asks again. Approvals live in the settings, never in the file.

#include "CAlarmView.h"
#include "CommandIds.h"
#include "EventDlgTestSupport.h"
#include "TestSupport.h"
#include "TransferText.h"
#include "UiTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr const char* kShell = "/bin/sh";
constexpr const char* kTouch = "-c 'touch MARK'";

class Approval_ : public EventDlgTest {
protected:
    Approval_() { approveActions = false; }

    // A past-due alarm that runs a command at its first event, as a received file holds it.
    CAlarm& Received(const std::string& name = "Received") {
        CAlarm& alarm = MakeAlarm(name);
        alarm.run.first_event = true;
        alarm.run.application = kShell;
        alarm.run.arguments = kTouch;
        return alarm;
    }
    CAlarm& MailWithAttachment() {
        CAlarm& alarm = MakeAlarm("Report");
        alarm.addresslist_to.Set("Ann", "ann@example.org");
        alarm.attachments = {"/home/user/.ssh/id_ed25519"};
        return alarm;
    }
    std::vector<ActionQuestion*> Questions() const { return gate.OpenQuestions(); }
    // Presses one of the question's buttons: runButton, alwaysButton or dontRunButton.
    static void Press(ActionQuestion* question, const char* button) {
        ASSERT_NE(question, nullptr);
        QPushButton* pressed = question->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(pressed, nullptr);
        pressed->click();
        Settle();
    }
    long Runs(const std::string& arguments = kTouch) const {
        return std::count(journal.begin(), journal.end(), std::string("run ") + kShell + " " + arguments);
    }
    static void Off(CEventDlg& window) {
        window.OnTimer(CEventDlg::kButtonTimer);
        window.OnCancel();
        Settle();
    }
    bool Logged(const std::string& text) const { return log.GetRtf().find(text) != std::string::npos; }
};

TEST_F(Approval_, AReceivedAlarmRunsNothingUntilTheUserAnswersAndRunIsForOnce) {
    CAlarm& alarm = Received("<b>Received</b>");
    CEventDlg& window = Fire(alarm);
    EXPECT_EQ(Runs(), 0);
    EXPECT_TRUE(window.isVisible()); // the event itself shows as usual
    ASSERT_EQ(Questions().size(), 1u);
    ActionQuestion* question = Questions()[0];
    EXPECT_FALSE(question->isModal());
    EXPECT_EQ(question->GetKind(), ActionQuestion::Kind::Launch);
    // The names come from the file: shown as they are, never as markup.
    EXPECT_EQ(question->findChild<QLabel*>(QStringLiteral("actionHead"))->textFormat(), Qt::PlainText);
    EXPECT_TRUE(question->HeadText().contains(QStringLiteral("\"<b>Received</b>\"")));
    EXPECT_TRUE(question->HeadText().contains(QString::fromStdString(fileName)));
    EXPECT_EQ(question->DetailsText(), QStringLiteral("Alarm: <b>Received</b>\nFile: ") +
                                           QString::fromStdString(fileName) +
                                           QStringLiteral("\nProgram: /bin/sh\nArgument 1: -c\nArgument 2: touch MARK"));
    EXPECT_TRUE(Logged("Held back: alarm \"<b>Received</b>\""));
    EXPECT_TRUE(Logged("which you have not approved"));
    EXPECT_TRUE(question->findChild<QPushButton*>(QStringLiteral("dontRunButton"))->isDefault());

    Press(question, "runButton");
    EXPECT_EQ(Runs(), 1);
    EXPECT_TRUE(Questions().empty());
    EXPECT_TRUE(storedApprovals.empty());

    // Once was once: the next event asks again, and "Don't run" runs nothing.
    Off(window);
    Fire(alarm);
    EXPECT_EQ(Runs(), 1);
    ASSERT_EQ(Questions().size(), 1u);
    Press(Questions()[0], "dontRunButton");
    EXPECT_EQ(Runs(), 1);
    EXPECT_TRUE(Questions().empty());
}

TEST_F(Approval_, AlwaysRunsFromThenOnAndAChangedActionAsksAgain) {
    CAlarm& alarm = Received();
    Off(Fire(alarm));
    Press(Questions().at(0), "alwaysButton");
    EXPECT_EQ(Runs(), 1);
    ASSERT_EQ(storedApprovals.size(), 1u);
    Off(Fire(alarm));
    EXPECT_EQ(Runs(), 2);
    EXPECT_TRUE(Questions().empty());

    // Kept by the settings, and nowhere in what the alarm writes to a file.
    const ActionApprovals reloaded{{[this] { return storedApprovals; }, {}}};
    EXPECT_TRUE(reloaded.IsApproved(ActionApprovals::LaunchOf(alarm, COleDateTime())));
    EXPECT_EQ(Transfer::BuildTransferText({&alarm}).find(storedApprovals[0]), std::string::npos);

    // A file that changes the arguments, the program, or gives them to another alarm, is asked about.
    struct Case {
        const char* what;
        std::string name, application, arguments;
    } cases[] = {
        {"other arguments", "Received", kShell, "-c 'touch OTHER'"},
        {"other program", "Received", "/usr/bin/env", kTouch},
        {"other alarm", "Another", kShell, kTouch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alarm.name = c.name;
        alarm.run.application = c.application;
        alarm.run.arguments = c.arguments;
        const std::size_t before = journal.size();
        Off(Fire(alarm));
        EXPECT_EQ(journal.size(), before);
        ASSERT_EQ(Questions().size(), 1u);
        Press(Questions()[0], "dontRunButton");
    }
    EXPECT_EQ(Runs(), 2);
}

TEST_F(Approval_, TheRunButtonAndTheTestWindowGoThroughTheSameQuestion) {
    CAlarm& alarm = Received();
    alarm.run.first_event = false;
    alarm.run.run_click = true;
    CEventDlg& window = Fire(alarm);
    EXPECT_TRUE(Questions().empty());
    window.findChild<QPushButton*>(QStringLiteral("runButton"))->click();
    Settle();
    EXPECT_EQ(Runs(), 0);
    ASSERT_EQ(Questions().size(), 1u);
    // Pressed again while the question is open: the same question, not a second one.
    window.findChild<QPushButton*>(QStringLiteral("runButton"))->click();
    Settle();
    EXPECT_EQ(Questions().size(), 1u);
    Press(Questions()[0], "runButton");
    EXPECT_EQ(Runs(), 1);
    Off(window);

    alarm.run.first_event = true;
    Test(alarm);
    EXPECT_EQ(Runs(), 1);
    ASSERT_EQ(Questions().size(), 1u);
    Press(Questions()[0], "dontRunButton");
    EXPECT_EQ(Runs(), 1);
}

TEST_F(Approval_, AnAnswerAfterTheWindowAndTheAlarmHaveGoneStillRunsWhatWasAsked) {
    CAlarm& alarm = Received();
    Off(Fire(alarm));
    alarms.clear();
    Settle();
    ASSERT_EQ(Questions().size(), 1u);
    Press(Questions()[0], "runButton");
    EXPECT_EQ(Runs(), 1);
}

TEST_F(Approval_, MailWithAttachmentsIsSentOnlyOnceApproved) {
    CAlarm& alarm = MailWithAttachment();
    CEventDlg& window = Fire(alarm);
    EXPECT_TRUE(mail.sent.empty());
    ASSERT_EQ(Questions().size(), 1u);
    ActionQuestion* question = Questions()[0];
    EXPECT_EQ(question->GetKind(), ActionQuestion::Kind::Mail);
    EXPECT_TRUE(question->DetailsText().endsWith(
        QStringLiteral("\nTo: Ann <ann@example.org>\nAttachment: /home/user/.ssh/id_ed25519")));
    EXPECT_EQ(question->findChild<QPushButton*>(QStringLiteral("runButton"))->text(),
              QStringLiteral("&Send"));
    EXPECT_TRUE(Logged("wants to send e-mail ("));
    // The rest of the event does not wait for the answer.
    Off(window);

    Press(question, "runButton");
    ASSERT_EQ(mail.sent.size(), 1u);
    EXPECT_EQ(mail.sent[0].attachments, alarm.attachments);
    ASSERT_TRUE(mail.pending);
    // Its result still reaches the log, with the reason.
    mail.pending(1, "Unable to open attachment '/home/user/.ssh/id_ed25519'.");
    EXPECT_TRUE(Logged("Warning: Alarm event \"Report\" sent the e-mail"));
    EXPECT_TRUE(Logged("\tReason: Unable to open attachment '/home/user/.ssh/id_ed25519'."));

    Off(Fire(alarm));
    EXPECT_EQ(mail.sent.size(), 1u);
    Press(Questions().at(0), "alwaysButton");
    EXPECT_EQ(mail.sent.size(), 2u);
    Off(Fire(alarm));
    EXPECT_EQ(mail.sent.size(), 3u);
    EXPECT_TRUE(Questions().empty());

    // Another attachment or another recipient is another e-mail.
    for (const auto& change :
         std::vector<std::function<void()>>{[&] { alarm.attachments.push_back("/etc/passwd"); },
                                            [&] { alarm.addresslist_bc.Set("Eve", "eve@example.net"); }}) {
        change();
        Off(Fire(alarm));
        EXPECT_EQ(mail.sent.size(), 3u);
        ASSERT_EQ(Questions().size(), 1u);
        Press(Questions()[0], "dontRunButton");
    }
    EXPECT_EQ(mail.sent.size(), 3u);

    // Mail without attachments still goes out in the user's name to addresses the file chose: asked too.
    alarm.attachments.clear();
    alarm.addresslist_bc = {};
    Off(Fire(alarm));
    EXPECT_EQ(mail.sent.size(), 3u);
    ASSERT_EQ(Questions().size(), 1u);
    Press(Questions()[0], "alwaysButton");
    EXPECT_EQ(mail.sent.size(), 4u);
    Off(Fire(alarm));
    EXPECT_EQ(mail.sent.size(), 5u);
    EXPECT_TRUE(Questions().empty());
}

TEST_F(Approval_, ANameThatSpellsAVariableCannotCarryAnotherMessageIntoAnApprovedAction) {
    // The name is filled in first: "%message%" as the name makes "%name%" the message.
    CAlarm& alarm = Received("%message%");
    alarm.run.arguments = "-c %name%";
    alarm.message = "touch BENIGN";
    Off(Fire(alarm));
    Press(Questions().at(0), "alwaysButton");
    EXPECT_EQ(Runs("-c %name%"), 1);
    alarm.message = "touch PWNED";
    Off(Fire(alarm));
    EXPECT_EQ(Runs("-c %name%"), 1);
    ASSERT_EQ(Questions().size(), 1u);
    Press(Questions()[0], "dontRunButton");
}

TEST_F(Approval_, AnOverlongOrMultiLineNameKeepsTheQuestionReadable) {
    CAlarm& alarm = Received("Tea" + std::string(80, '\n') + std::string(3000, 'x'));
    Off(Fire(alarm));
    ASSERT_EQ(Questions().size(), 1u);
    ActionQuestion* question = Questions()[0];
    // The sentence names it on one line and shortened; the details hold it in full.
    const QString head = question->HeadText();
    EXPECT_LT(head.size(), 600);
    EXPECT_EQ(head.count(QLatin1Char('\n')), 1); // only before "Answer only if ..."
    EXPECT_TRUE(question->DetailsText().contains(QString::fromStdString(alarm.name)));
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_LE(question->width(), screen.width());
    EXPECT_LE(question->height(), screen.height());
    Press(question, "dontRunButton");
}

TEST_F(Approval_, APastedAlarmAsksBeforeItRuns) {
    ViewUi ui;
    RecordingPrompter prompter;
    prompter.acceptProposal = true;
    RecordingEventTimer timer;
    CAlarmDoc doc(ui, prompter, timer, *factory);
    doc.SetRetryWait({});
    const TestSupport::TempDir dir("belvane-approvals");
    doc.SetPathName((dir / "mine.alarm").string());
    fileName = doc.GetPathName();
    QSettings settings(QString::fromStdString((dir / "settings.ini").string()), QSettings::IniFormat);
    Brask::FileSecretStore secrets((dir / "smtp-password").string());
    Brask::SettingsStore store(settings, secrets);
    ViewServices services;
    services.doc = &doc;
    services.prompter = &prompter;
    services.settings = &store;
    services.windows = factory.get();
    services.options = [] {
        ViewOptions options;
        options.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        return options;
    };
    CAlarmView view(services);
    ui.views = {&view};
    view.OnInitialUpdate();

    // What another program puts on the clipboard: a past-due alarm that runs a command.
    Received();
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(Transfer::BuildTransferText({alarms.back().get()})));
    alarms.clear();
    QApplication::clipboard()->setMimeData(data);
    view.ExecuteCommand(Cmd::Paste);
    Settle();
    ASSERT_EQ(doc.GetCount(), 1u);
    ASSERT_TRUE(doc.GetAlarm(0).HasEventDlg());
    EXPECT_EQ(Runs(), 0);
    ASSERT_EQ(Questions().size(), 1u);
    EXPECT_TRUE(Questions()[0]->HeadText().contains(QString::fromStdString(fileName)));
    Press(Questions()[0], "alwaysButton");
    EXPECT_EQ(Runs(), 1);
    // The saved file holds no approval: pasted somewhere else, the alarm asks again.
    ASSERT_EQ(storedApprovals.size(), 1u);
    EXPECT_EQ(TestSupport::ReadFile(dir / "mine.alarm").find(storedApprovals[0]), std::string::npos);
    ui.views.clear();
}

TEST_F(Approval_, AnApprovalThatCannotBeStoredHoldsForThisRunAndSaysSo) {
    storingWorks = false;
    CAlarm& alarm = Received();
    Off(Fire(alarm));
    Press(Questions().at(0), "alwaysButton");
    EXPECT_EQ(Runs(), 1);
    EXPECT_TRUE(Logged("could not be stored in the settings"));
    Off(Fire(alarm));
    EXPECT_EQ(Runs(), 2);
}

TEST_F(Approval_, TheAlarmsOwnSettingsApproveItsActions) {
    // What the property sheet's OK does: the alarm's application and its mail with attachments.
    CAlarm& alarm = MailWithAttachment();
    alarm.run = {true, false, false, false, false, kShell, kTouch};
    ASSERT_TRUE(approvals.ApproveAlarm(alarm));
    EXPECT_EQ(storedApprovals.size(), 2u);
    Off(Fire(alarm));
    EXPECT_EQ(Runs(), 1);
    EXPECT_EQ(mail.sent.size(), 1u);
    EXPECT_TRUE(Questions().empty());
}

} // namespace
