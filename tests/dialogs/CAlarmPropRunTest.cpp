// The Application page alone on a test sheet: its values go in and come back
// out, a missing path is refused while web addresses and programs on PATH
// pass, Test hands the page's current values to the launcher through the
// action gate, and a dropped file becomes the application.

#include "CAlarmPropRun.h"
#include "LaunchApplication.h"
#include "PageTestSupport.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class RunPage : public PageTest {
protected:
    RunPage() { sheet.page = &page; }

    template <typename W>
    W* Find(const char* name) {
        W* widget = page.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* Application() { return Find<QLineEdit>("applicationEdit"); }
    QLineEdit* Arguments() { return Find<QLineEdit>("argumentsEdit"); }
    QPushButton* TestButton() { return Find<QPushButton>("testButton"); }
    void Type(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    std::vector<ActionQuestion*> Questions() const { return gate.OpenQuestions(); }
    static void Press(ActionQuestion* question, const char* button) {
        ASSERT_NE(question, nullptr);
        QPushButton* pressed = question->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(pressed, nullptr);
        pressed->click();
        QApplication::processEvents();
    }

    CAlarmPropRun page{sheet};
};

TEST_F(RunPage, LoadsAndLeavesEveryValue) {
    CAlarm::RunSettings each[] = {
        {true, false, true, false, true, "sh", "-c 'echo %name%'"},
        {false, true, false, true, false, "https://example.org/tea?x=1", ""},
        {false, false, false, false, false, "", ""},
    };
    for (const CAlarm::RunSettings& run : each) {
        AlarmProperties props;
        props.run = run;
        page.Load(props);
        AlarmProperties peeked;
        page.Peek(peeked);
        EXPECT_EQ(peeked.run, run) << run.application;
        AlarmProperties left;
        ASSERT_TRUE(page.Leave(left)) << run.application;
        EXPECT_EQ(left.run, run) << run.application;
        EXPECT_EQ(TestButton()->isEnabled(), !run.application.empty());
    }
    EXPECT_TRUE(prompter.shown.empty());
    // Every control is named for a screen reader, by its label or its own text.
    EXPECT_EQ(Find<QLabel>("applicationLabel")->buddy(), Application());
    EXPECT_EQ(Find<QLabel>("argumentsLabel")->buddy(), Arguments());
    EXPECT_FALSE(Find<QToolButton>("browseButton")->accessibleName().isEmpty());
}

TEST_F(RunPage, NothingIsCutOffOrOverlaps) {
    ExpectLaidOutCleanly(page);
}

TEST_F(RunPage, AMissingPathIsRefusedAndAddressesAndProgramsOnPathPass) {
    TestSupport::TempDir dir("belvane-run-page");
    TestSupport::WriteFile(dir / "tea.sh", "#!/bin/sh\n");
    const struct {
        const char* name;
        QString application;
        bool checked;
        int refusedWith; // 0: accepted
        const char* focus;
    } cases[] = {
        {"missing absolute path", QStringLiteral("/belvane-no-such-folder/tea"), true, 1608,
         "applicationEdit"},
        {"missing in the home folder", QStringLiteral("~/belvane-missing"), true, 1608, "applicationEdit"},
        {"existing file", QString::fromStdString((dir / "tea.sh").string()), true, 0, nullptr},
        {"existing folder", QString::fromStdString(dir.path().string()), true, 0, nullptr},
        {"program on PATH", QStringLiteral("sh"), true, 0, nullptr},
        {"web address", QStringLiteral("https://example.org/tea"), true, 0, nullptr},
        {"no application for a checked option", QString(), true, 1604, "applicationEdit"},
        {"an application without an option", QStringLiteral("sh"), false, 1602, "firstEventCheck"},
    };
    ShowActive(page);
    for (const auto& c : cases) {
        prompter.shown.clear();
        page.Load({});
        Find<QCheckBox>("offClickCheck")->setChecked(c.checked);
        Type(Application(), c.application);
        AlarmProperties props;
        props.run.application = "unchanged";
        const bool left = page.Leave(props);
        EXPECT_EQ(left, c.refusedWith == 0) << c.name;
        if (c.refusedWith == 0) {
            EXPECT_TRUE(prompter.shown.empty()) << c.name;
            EXPECT_EQ(props.run.application, c.application.toStdString()) << c.name;
            continue;
        }
        EXPECT_EQ(ShownIds(), std::vector<int>{c.refusedWith}) << c.name;
        EXPECT_EQ(props.run.application, "unchanged") << c.name; // nothing stored
        ASSERT_NE(QApplication::focusWidget(), nullptr) << c.name;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focus)) << c.name;
    }
    page.Load({});
    Find<QCheckBox>("firstEventCheck")->setChecked(true);
    Type(Application(), QStringLiteral("/belvane-no-such-folder/tea"));
    AlarmProperties props;
    ASSERT_FALSE(page.Leave(props));
    EXPECT_EQ(prompter.shown.back().text,
              "The specified application does not exist:\n\n/belvane-no-such-folder/tea");
}

// Test opens what the page shows now, with the name and message the General
// page shows now, and only after the user approved it like any launch.
TEST_F(RunPage, TestLaunchesThePagesCurrentValuesThroughTheGate) {
    SetNow("2026-12-15 09:05");
    sheet.current.name = "Tea";
    sheet.current.message = "Kettle\r\non";
    AlarmProperties props;
    props.run = {true, false, false, false, false, "sh", "-c 'old'"};
    page.Load(props);
    ShowActive(page);
    Type(Arguments(), QStringLiteral("-c 'echo %name%; touch x' \"%message%\""));
    QTest::mouseClick(TestButton(), Qt::LeftButton);
    EXPECT_TRUE(launcher.launched.empty()); // not approved: asked first
    ASSERT_EQ(Questions().size(), 1u);
    EXPECT_NE(Questions()[0]->DetailsText().indexOf(QStringLiteral("Argument 2: echo Tea; touch x")), -1)
        << Questions()[0]->DetailsText().toStdString();
    Press(Questions()[0], "runButton");
    ASSERT_EQ(launcher.launched.size(), 1u);
    const LaunchRequest& request = launcher.launched[0];
    // The program itself with the template as typed: the launcher splits it into
    // arguments and fills them in one by one; no shell ever reads the line.
    EXPECT_EQ(request.application, "sh");
    EXPECT_EQ(request.arguments, "-c 'echo %name%; touch x' \"%message%\"");
    EXPECT_EQ(request.name, "Tea");
    EXPECT_EQ(request.message, "Kettle\r\non");
    EXPECT_EQ(request.eventTime, DT("2026-12-15 09:05"));

    // "Always" approves this action: the next Test with the same values goes at once.
    QTest::mouseClick(TestButton(), Qt::LeftButton);
    Press(Questions().at(0), "alwaysButton");
    EXPECT_EQ(launcher.launched.size(), 2u);
    QTest::mouseClick(TestButton(), Qt::LeftButton);
    EXPECT_TRUE(Questions().empty());
    EXPECT_EQ(launcher.launched.size(), 3u);
    // A changed argument is a new action, asked about again.
    Type(Arguments(), QStringLiteral("-c 'other'"));
    QTest::mouseClick(TestButton(), Qt::LeftButton);
    EXPECT_EQ(launcher.launched.size(), 3u);
    EXPECT_EQ(Questions().size(), 1u);
    Press(Questions().at(0), "dontRunButton");
    EXPECT_EQ(launcher.launched.size(), 3u);
    EXPECT_TRUE(prompter.shown.empty());
}

// The sheet is modal: the question about its Test must still take the user's answer.
TEST_F(RunPage, TheQuestionOfATestCanBeAnsweredWhileTheModalSheetIsOpen) {
    QDialog modalSheet;
    modalSheet.setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(&modalSheet);
    CAlarmPropRun* sheetPage = new CAlarmPropRun(sheet);
    layout->addWidget(sheetPage);
    sheet.page = sheetPage;
    AlarmProperties props;
    props.run = {true, false, false, false, false, "sh", "-c true"};
    sheetPage->Load(props);
    modalSheet.show();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), &modalSheet);
    QTest::mouseClick(sheetPage->findChild<QPushButton*>(QStringLiteral("testButton")), Qt::LeftButton);
    ASSERT_EQ(Questions().size(), 1u);
    // A click as the window system delivers it: a window the modal sheet blocks would not get it.
    QPushButton* run = Questions()[0]->findChild<QPushButton*>(QStringLiteral("runButton"));
    ASSERT_NE(run, nullptr);
    QWindow* window = Questions()[0]->windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, {}, run->mapTo(Questions()[0], run->rect().center()));
    QApplication::processEvents();
    EXPECT_EQ(launcher.launched.size(), 1u);
    sheet.page = &page;
}

TEST_F(RunPage, TestOfWhatCannotBeFoundSaysSoAndLaunchesNothing) {
    page.Load({});
    Type(Application(), QStringLiteral("belvane-no-such-program"));
    QTest::mouseClick(TestButton(), Qt::LeftButton);
    EXPECT_EQ(ShownIds(), std::vector<int>{1400});
    EXPECT_EQ(prompter.shown.at(0).text,
              "Unable to invoke application. Cannot find 'belvane-no-such-program'.");
    EXPECT_TRUE(launcher.launched.empty());
    EXPECT_TRUE(Questions().empty());
    Type(Application(), QString());
    EXPECT_FALSE(TestButton()->isEnabled());
}

// With the program's own launcher behind the gate, a name full of shell
// syntax reaches the program as one argument and runs nothing else.
TEST_F(RunPage, TestRunsTheProgramWithoutAShell) {
    class ActivitiesLauncher final : public IEventLauncher {
    public:
        void LaunchAsync(const LaunchRequest& r) override {
            LaunchApplicationAsync(QString::fromStdString(r.application), QString::fromStdString(r.arguments),
                                   QString::fromStdString(r.name), QString::fromStdString(r.message),
                                   r.eventTime);
        }
    } real;
    sheet.services.events.launcher = &real;
    TestSupport::TempDir dir("belvane-run-test");
    const fs::path script = dir / "record";
    const fs::path out = dir / "args";
    TestSupport::WriteFile(script, "#!/bin/sh\nprintf '%s|' \"$@\" > \"" + out.string() + ".part\"\nmv \"" +
                                       out.string() + ".part\" \"" + out.string() + "\"\n");
    fs::permissions(script, fs::perms::owner_all);
    sheet.current.name = "$(touch " + (dir / "pwned").string() + "); x";
    page.Load({});
    Type(Application(), QString::fromStdString(script.string()));
    Type(Arguments(), QStringLiteral("%name% second"));
    QTest::mouseClick(TestButton(), Qt::LeftButton);
    Press(Questions().at(0), "runButton");
    QElapsedTimer waited;
    waited.start();
    while (!fs::exists(out) && waited.elapsed() < 10000)
        QTest::qWait(20);
    EXPECT_EQ(TestSupport::ReadFile(out), sheet.current.name + "|second|");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST_F(RunPage, ADroppedFileBecomesTheApplicationAndBrowseUsesTheChooser) {
    page.Load({});
    EXPECT_TRUE(Drop(&page, {QStringLiteral("/opt/tools/first.sh"), QStringLiteral("/opt/tools/second.sh")}));
    EXPECT_EQ(Application()->text(), QStringLiteral("/opt/tools/first.sh"));
    // A drop on the field itself sets the application too, instead of inserting text.
    EXPECT_TRUE(Drop(Application(), {QStringLiteral("/opt/tools/third.sh")}));
    EXPECT_EQ(Application()->text(), QStringLiteral("/opt/tools/third.sh"));
    EXPECT_TRUE(TestButton()->isEnabled());

    std::vector<bool> several;
    sheet.services.chooseFiles = [&](QWidget*, const QString&, const QString&, const QString&, bool many) {
        several.push_back(many);
        return QStringList{QStringLiteral("/usr/bin/chosen")};
    };
    Find<QToolButton>("browseButton")->click();
    EXPECT_EQ(Application()->text(), QStringLiteral("/usr/bin/chosen"));
    EXPECT_EQ(several, std::vector<bool>{false});
    sheet.services.chooseFiles = [](QWidget*, const QString&, const QString&, const QString&, bool) {
        return QStringList();
    };
    Find<QToolButton>("browseButton")->click(); // cancelled: unchanged
    EXPECT_EQ(Application()->text(), QStringLiteral("/usr/bin/chosen"));
}

} // namespace
