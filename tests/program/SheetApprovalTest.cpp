// The property sheet as the running program opens it: the program and mail
// the user set there run later without asking again, but only once the user
// confirmed the sheet with OK.

#include "ActionApprovals.h"
#include "AlarmFile.h"
#include "CAlarmApp.h"
#include "CAlarmDoc.h"
#include "CMainFrame.h"
#include "SettingsStore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <algorithm>

namespace {

// Answers the sheet, once it is open, with the button of this name.
class SheetAnswer {
public:
    // Polls every 10 ms for a modal dialog and clicks the named button once it is found. If the
    // button is missing, it closes the dialog so the test cannot hang. answered is set only when
    // the named button was clicked. The timer is a member, so polling stops when the object goes
    // out of scope.
    explicit SheetAnswer(const char* button) {
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this, button] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) return;
            if (auto* target = dialog->findChild<QPushButton*>(QString::fromLatin1(button))) {
                answered = true;
                target->click();
            } else {
                dialog->close();
            }
        });
        m_poll.start(10);
    }
    bool answered = false;

private:
    QTimer m_poll;
};

TEST(ProgramSheet, OkApprovesTheAlarmsProgramAndCancelDoesNot) {
    const TestSupport::TempDir temp("belvane-sheet");
    TestSupport::ScopedEnv env;
    // Neither the machine's session bus (its keychain) nor its display.
    env.Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (temp / "no-bus").string());
    env.Unset("DISPLAY");
    env.Unset("WAYLAND_DISPLAY");
    env.Unset("SESSION_MANAGER");
    const auto settings = Brask::SettingsStore::OpenUserSettings();
    settings->clear();
    settings->sync();

    // One alarm that runs /bin/true at its first event. Its base lies in 2099 and it repeats daily
    // forever, so it does not come due while the test runs.
    AlarmList list;
    auto made = std::make_unique<CAlarm>();
    made->name = "Backup";
    made->media.type = CAlarm::MediaNone;
    made->run.first_event = true;
    made->run.application = "/bin/true";
    made->chronos.BeginChange();
    made->chronos.SetBase(COleDateTime(2099, 5, 6, 9, 0, 0));
    made->chronos.SetRepeat({Interval::Days, 1});
    made->chronos.SetForever();
    made->chronos.EndChange();
    list.push_back(std::move(made));
    const std::string path = (temp / "backup.alarm").string();
    // The program opens this file at start-up through InitInstance's path argument.
    ASSERT_TRUE(AlarmFile::StoreAsXML(list, path));

    // Syncs again to see what the program wrote. It then looks for the approval key that
    // ActionApprovals derives from the alarm's launch.
    const auto approved = [&] {
        settings->sync();
        const QStringList keys = settings->value(QStringLiteral("ApprovedActions")).toStringList();
        const std::string key =
            ActionApprovals::KeyOf(ActionApprovals::LaunchOf(*list.front(), COleDateTime()));
        return keys.contains(QString::fromStdString(key));
    };
    {
        CAlarmApp app;
        ASSERT_TRUE(app.InitInstance({path}));
        ASSERT_EQ(app.Document()->GetCount(), 1u);
        CAlarm& alarm = *app.Document()->GetAlarms().front();
        {
            // Each answer is scoped to a single sheet, so the cancel poll cannot answer the later
            // OK sheet.
            const SheetAnswer cancel("cancelButton");
            app.Frame()->EditThisAlarm(alarm);
            EXPECT_TRUE(cancel.answered);
        }
        // Cancel must leave no approval; only the OK below may store one.
        EXPECT_FALSE(approved());
        {
            const SheetAnswer ok("okButton");
            app.Frame()->EditThisAlarm(alarm);
            EXPECT_TRUE(ok.answered);
        }
        EXPECT_TRUE(approved());
        app.ExitInstance(0);
    }
    settings->clear();
    settings->sync();
}

} // namespace
