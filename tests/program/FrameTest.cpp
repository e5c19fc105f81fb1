/*
 * Exercises the main frame that FrameFixture builds over a document with a fixed clock, a prompter
 * that answers in advance and a notification area said to be present. The tests drive the frame
 * through OnCommand, its actions and its tray, and they read the results back from widgets found
 * by object name, from the fixture's QSettings and from the prompter's records. Several tests call
 * QCoreApplication::processEvents, because native windows, clipboard signals and font or locale
 * changes only arrive through the event loop. The URL tests put a shell script named xdg-open
 * alone on PATH and wait on the event loop for the asynchronous result that the opener reports.
 */
#include "FrameFixture.h"

#include "CLogDialog.h"
#include "CSuperRichEditCtrl.h"
#include "CommandIds.h"
#include "DateTexts.h"
#include "RtfDocument.h"
#include "TrayTip.h"
#include "UrlOpener.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QTextCursor>
#include <QTextEdit>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QWindow>

#include <functional>
#include <optional>

TEST_F(FrameFixture, TheTrayTipWithoutAlarmsAndWhilePaused) {
    // A null next alarm stands for an empty schedule, and while the document is paused the tip
    // says only that, whatever alarms exist.
    frame->UpdateTray(nullptr);
    EXPECT_EQ(frame->Tray().Tip(), QStringLiteral("No alarms active"));
    doc.OnAlarmPause();
    frame->UpdateTray(nullptr);
    EXPECT_EQ(frame->Tray().Tip(), QStringLiteral("Paused"));
}

TEST_F(FrameFixture, TheTrayTipNamesTheNextAlarm) {
    // 09:45 falls later on the fixed clock's day (08:00), so the tip starts with "Today ", and the
    // name is quoted with its ampersand kept.
    AddAlarm("Tea & biscuits", COleDateTime(2024, 3, 5, 9, 45, 0));
    frame->UpdateTray(doc.FindNextAlarm());
    EXPECT_TRUE(frame->Tray().Tip().startsWith(QStringLiteral("Today ")));
    // As it is: a tip has no mnemonics to escape.
    EXPECT_TRUE(frame->Tray().Tip().endsWith(QStringLiteral("\"Tea & biscuits\"")))
        << frame->Tray().Tip().toStdString();
}

// A start shows its tray icon first: it tells that the program runs while
// the window's lists, menus and toolbar are still being built.
TEST_F(FrameFixture, TheTrayIconIsUpBeforeTheWindowIsBuilt) {
    // Wraps the real factory and notes whether the tray icon was already added when the frame
    // asked for its first pane; the cast relies on the frame passing itself as the pane's parent.
    struct Recording final : IAlarmPaneFactory {
        std::unique_ptr<IAlarmPane> CreateTemplatePane(const PaneContext& context, QWidget* parent) override {
            trayAdded = static_cast<CMainFrame*>(parent)->Tray().IsAdded();
            return real.CreateTemplatePane(context, parent);
        }
        std::unique_ptr<IAlarmPane> CreateAlarmPane(const PaneContext& context, QWidget* parent) override {
            return real.CreateAlarmPane(context, parent);
        }
        AlarmViewPaneFactory real;
        bool trayAdded = false;
    } recording;
    // A second frame over the fixture's document and ui; it is never set as the ui's frame and
    // goes away at the end of the test.
    CMainFrame second(PaneContext{doc, ui, prompter, windows, options}, recording, log, store,
                      CMainFrame::AppCommands{}, &shuttingDown);
    EXPECT_TRUE(recording.trayAdded);
    EXPECT_TRUE(second.Tray().IsAdded());
}

TEST_F(FrameFixture, TheCloseBoxHidesAndExitEnds) {
    frame->OpenWindow();
    EXPECT_TRUE(frame->isVisible());
    frame->close();
    EXPECT_FALSE(frame->isVisible());
    // Disabling as well as hiding keeps the hidden window's actions and shortcuts from being
    // reached.
    EXPECT_FALSE(frame->isEnabled()); // hidden means disabled and invisible
    frame->OnCommand(Cmd::Open);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->isEnabled());
}

// Hidden in the tray, the window keeps no native window (nor the image of
// itself it paints into); shown again it has both, at its size. While a window
// of its own (the log) is shown, it keeps them.
TEST_F(FrameFixture, HiddenInTheTrayTheWindowKeepsNoNativeWindow) {
    frame->OpenWindow();
    frame->resize(700, 500);
    // The native window is only created, and after close destroyed, once the event loop has run.
    QCoreApplication::processEvents();
    ASSERT_NE(frame->windowHandle(), nullptr);
    frame->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->windowHandle(), nullptr);

    frame->OnCommand(Cmd::Open);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->isVisible());
    ASSERT_NE(frame->windowHandle(), nullptr);
    EXPECT_TRUE(frame->windowHandle()->isVisible());
    // The size set before hiding must survive the native window being destroyed and made again.
    EXPECT_EQ(frame->size(), QSize(700, 500));

    // With the log window open, closing the frame hides it but keeps its native window.
    frame->OnCommand(Cmd::Log);
    frame->close();
    QCoreApplication::processEvents();
    EXPECT_NE(frame->windowHandle(), nullptr);
}

// A new native window would come back neither maximized nor with the size to restore it to.
TEST_F(FrameFixture, AMaximizedWindowComesBackMaximized) {
    frame->OpenWindow();
    frame->resize(700, 500);
    frame->setWindowState(Qt::WindowMaximized);
    QCoreApplication::processEvents();
    frame->close();
    QCoreApplication::processEvents();
    // A maximized frame keeps its native window while hidden, so it comes back maximized with its
    // restore size.
    EXPECT_NE(frame->windowHandle(), nullptr);
    frame->OnCommand(Cmd::Open);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->isMaximized());
}

TEST_F(FrameFixture, WithoutANotificationAreaTheCloseBoxMinimizes) {
    // Without a notification area there would be no way back to a hidden window, so close
    // minimizes it instead and leaves it visible and enabled.
    frame->Tray().SetHostAvailable(false);
    frame->OpenWindow();
    frame->close();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->isMinimized());
    EXPECT_TRUE(frame->isEnabled());
}

TEST_F(FrameFixture, TheStatusClockTicksOnlyWhileTheWindowIsShown) {
    EXPECT_FALSE(frame->IsStatusClockTicking());
    frame->OpenWindow();
    EXPECT_TRUE(frame->IsStatusClockTicking());
    // The time pane is filled when the window opens, without waiting for the first tick, from the
    // fixture's fixed clock.
    EXPECT_EQ(frame->findChild<QLabel*>(QStringLiteral("timePane"))->text(), FormatTime(clock.Now()));
    frame->HideWindow();
    EXPECT_FALSE(frame->IsStatusClockTicking());
}

TEST_F(FrameFixture, PanesStartAt200AndKeepTheirWidths) {
    auto* splitter = frame->findChild<QSplitter*>(QStringLiteral("paneSplitter"));
    ASSERT_NE(splitter, nullptr);
    frame->OpenWindow();
    const QList<int> sizes = splitter->sizes();
    ASSERT_EQ(sizes.size(), 2);
    // Narrower only on a screen too narrow for it beside the alarm list's columns.
    if (frame->screen()->availableGeometry().width() >= CMainFrame::kSmallScreenWidth) {
        EXPECT_NEAR(sizes[0], 200, 30);
    } else {
        EXPECT_GE(sizes[0], CMainFrame::kLeastTemplatePane);
    }
    EXPECT_GT(sizes[1], sizes[0]);
    splitter->setSizes({260, 440});
    // setSizes emits no splitterMoved signal, so the test emits it itself to make the frame store
    // the new width.
    emit splitter->splitterMoved(260, 1);
    EXPECT_EQ(settings.value(QStringLiteral("WindowPlacementMain/WindowViewPaneWidth0")).toInt(),
              splitter->sizes()[0]);
}

// The first window shows the header of every column of the alarm list within
// the screen (the columns narrowed where it is too narrow for them; the
// program's tests run it on a screen 1024 pixels wide as well). The user's
// size is kept after that.
TEST_F(FrameFixture, TheFirstWindowShowsEveryColumnWithinTheScreen) {
    // A run in the tray only, ended before the window was ever shown, keeps no size.
    EXPECT_TRUE(frame->OnExit());
    EXPECT_FALSE(settings.contains(QStringLiteral("FrameState/Geometry")));
    // The ui lets go of the frame before the frame is destroyed, so it never holds a pointer to a
    // deleted frame.
    ui.SetFrame(nullptr);
    frame.reset();
    frame = std::make_unique<CMainFrame>(PaneContext{doc, ui, prompter, windows, options}, panes, log, store,
                                         CMainFrame::AppCommands{}, &shuttingDown);
    ui.SetFrame(frame.get());
    // The new frame finds no stored geometry and so sizes its first window to the screen.
    frame->InitialUpdate();

    frame->OpenWindow();
    QCoreApplication::processEvents();
    const int screenWidth = frame->screen()->availableGeometry().width();
    EXPECT_LE(frame->frameGeometry().width(), screenWidth);
    auto* list = frame->AlarmPane()->Widget()->findChild<QTreeView*>(QStringLiteral("alarmList"));
    ASSERT_NE(list, nullptr);
    const QHeaderView* header = list->header();
    // Each column must start and end inside the list's viewport and be at least as wide as its
    // header text needs.
    for (int c = 0; c < header->count(); ++c) {
        const int left = header->sectionViewportPosition(c);
        EXPECT_GE(left, 0) << c;
        EXPECT_LE(left + header->sectionSize(c), list->viewport()->width()) << c;
        EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c)) << c; // its whole title
    }

    // The user's size: a later start keeps it, and the columns the first window had.
    frame->resize(640, 400);
    const int dateWidth = header->sectionSize(3);
    // The geometry is stored the way the frame itself would store it, so that the next frame reads
    // it back.
    settings.setValue(QStringLiteral("FrameState/Geometry"), frame->saveGeometry());
    ui.SetFrame(nullptr);
    frame.reset();
    frame = std::make_unique<CMainFrame>(PaneContext{doc, ui, prompter, windows, options}, panes, log, store,
                                         CMainFrame::AppCommands{}, &shuttingDown);
    ui.SetFrame(frame.get());
    frame->InitialUpdate();
    // The stored geometry sets the size already during construction and InitialUpdate, before any
    // OpenWindow call.
    EXPECT_EQ(frame->size(), QSize(640, 400));
    list = frame->AlarmPane()->Widget()->findChild<QTreeView*>(QStringLiteral("alarmList"));
    EXPECT_EQ(list->header()->sectionSize(3), dateWidth);
}

TEST_F(FrameFixture, TheToolbarHoldsResource225InOrder) {
    auto* bar = frame->findChild<QToolBar*>(QStringLiteral("standardToolBar"));
    ASSERT_NE(bar, nullptr);
    QList<int> ids;
    for (QAction* action : bar->actions())
        ids << (action->isSeparator() ? 0 : action->data().toInt());
    const QList<int> expected = {32902, 32903, 0,     32782, 32785, 32783, 0,     32808,
                                 32810, 32809, 0,     57636, 32836, 0,     57635, 57634,
                                 57637, 0,     32832, 32824, 0,     32794, 57664};
    EXPECT_EQ(ids, expected);
    for (QAction* action : bar->actions()) {
        if (!action->isSeparator()) {
            // Every button, as opposed to a separator, must have an icon.
            EXPECT_FALSE(action->icon().isNull()) << action->data().toInt();
        }
    }
}

TEST_F(FrameFixture, MenuItemsCarryTheirAccelerators) {
    struct Case {
        int id;
        const char* keys;
    } cases[] = {{Cmd::NewAlarm, "F9"},     {Cmd::FileNew, "Ctrl+N"},   {Cmd::FileOpen, "Ctrl+O"},
                 {Cmd::FileSave, "Ctrl+S"}, {Cmd::Delete, "Del"},       {Cmd::Rename, "F2"},
                 {Cmd::Find, "Ctrl+F"},     {Cmd::FindNext, "F3"},      {Cmd::SelectAll, "Ctrl+A"},
                 {Cmd::Test, "Ctrl+T"},     {Cmd::SkipEvent, "Ctrl+K"}, {Cmd::WebSite, "F1"},
                 {Cmd::NextPane, "F6"},     {Cmd::Hide, "Alt+F4"},      {Cmd::Copy, "Ctrl+C"},
                 {Cmd::Cut, "Shift+Del"},   {Cmd::Paste, "Shift+Ins"},  {Cmd::Properties, "Alt+Return"},
                 {Cmd::Undo, "Ctrl+Z"}};
    for (const Case& c : cases) {
        QAction* action = frame->Action(c.id);
        ASSERT_NE(action, nullptr) << c.id;
        // contains allows an action to have further shortcuts next to the one checked.
        EXPECT_TRUE(action->shortcuts().contains(QKeySequence(QString::fromLatin1(c.keys)))) << c.id;
    }
    // With nothing done yet there is nothing to undo.
    EXPECT_FALSE(frame->Action(Cmd::Undo)->isEnabled());
    QStringList menus;
    for (QAction* menu : frame->menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&View", "&Setup", "&Help"}));
}

namespace {

// Runs the event loop until done holds; false after 10 s.
bool RunUntil(const std::function<bool()>& done) {
    QElapsedTimer elapsed;
    elapsed.start();
    // The timer makes the wait below return at least every 20 ms, so done and the 10 s deadline
    // are checked even when no other event arrives.
    QTimer tick; // wakes the wait below now and then
    tick.start(20);
    while (!done()) {
        if (elapsed.hasExpired(10000)) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// A desktop handler in place of xdg-open that ends with the given status and
// names the address it was given in a file beside it.
std::filesystem::path FakeHandler(const std::filesystem::path& folder, int status) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path handler = folder / "xdg-open";
    // The script writes its first argument to a file named asked in the same folder and exits with
    // the given status.
    TestSupport::WriteFile(handler, "#!/bin/sh\necho \"$1\" >'" + (folder / "asked").string() + "'\nexit " +
                                        std::to_string(status) + "\n");
    // owner_all makes the script executable by the test user so that a PATH search finds and runs
    // it.
    std::filesystem::permissions(handler, std::filesystem::perms::owner_all);
    return folder;
}

} // namespace

TEST(UrlOpener, TheHandlersExitSaysWhetherTheAddressOpened) {
    TestSupport::TempDir temp("belvane-url");
    for (const int status : {0, 3}) { // 3: xdg-open found no browser
        SCOPED_TRACE(status);
        const std::filesystem::path bin = FakeHandler(temp.path() / std::to_string(status), status);
        TestSupport::ScopedEnv env;
        // With PATH holding only the fake handler's folder, the opener can run only that script.
        env.Set("PATH", bin.string());
        std::optional<bool> opened;
        Orrin::OpenURL(QStringLiteral("https://example.org/belvane"), [&opened](bool o) { opened = o; });
        // The opener reports through its callback after the handler has exited, so the event loop
        // has to run until the result arrives.
        ASSERT_TRUE(RunUntil([&] { return opened.has_value(); }));
        // Only exit status 0 counts as opened; status 3 must report failure.
        EXPECT_EQ(*opened, status == 0);
        EXPECT_EQ(TestSupport::ReadFile(bin / "asked"), "https://example.org/belvane\n");
    }
}

TEST_F(FrameFixture, TheWebSiteThatDoesNotOpenIsMessage40005) {
    TestSupport::ScopedEnv env;
    // The handler exits with 3, so the frame's web-site command hears that the address did not
    // open and tells the user.
    env.Set("PATH", FakeHandler(temp.path() / "bin", 3).string());
    frame->OnCommand(Cmd::WebSite);
    ASSERT_TRUE(RunUntil([&] { return !prompter.shown.empty(); }));
    EXPECT_EQ(prompter.shown[0].stringId, 40005);
    EXPECT_NE(prompter.shown[0].text.find("Unable to open the Web site"), std::string::npos);
}

// Another program's copy enables Paste on the toolbar at once, without a
// click in the window first.
TEST_F(FrameFixture, ToolbarPasteFollowsTheClipboard) {
    // The clipboard is emptied first so that the disabled state at the start does not depend on
    // earlier tests.
    QGuiApplication::clipboard()->clear();
    frame->OpenWindow();
    EXPECT_FALSE(frame->Action(Cmd::Paste)->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("<alarms/>"));
    // The clipboard's change signal is delivered through the event loop, and only then does Paste
    // follow it.
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->Action(Cmd::Paste)->isEnabled());
    QGuiApplication::clipboard()->clear();
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->Action(Cmd::Paste)->isEnabled());
}

TEST_F(FrameFixture, PauseAndResumeFollowTheDocument) {
    // The first states are set explicitly; after each command the frame updates them itself, as
    // the checks without a call show.
    frame->UpdateCommandStates();
    EXPECT_TRUE(frame->Action(Cmd::Pause)->isEnabled());
    EXPECT_FALSE(frame->Action(Cmd::Resume)->isEnabled());
    frame->OnCommand(Cmd::Pause);
    EXPECT_TRUE(doc.IsPaused());
    EXPECT_FALSE(frame->Action(Cmd::Pause)->isEnabled());
    EXPECT_TRUE(frame->Action(Cmd::Resume)->isEnabled());
    frame->OnCommand(Cmd::Resume);
    EXPECT_FALSE(doc.IsPaused());
}

TEST_F(FrameFixture, CommandsWithoutTheirDialogYetAreOff) {
    frame->UpdateCommandStates();
    EXPECT_FALSE(frame->Action(Cmd::Options)->isEnabled());
}

TEST_F(FrameFixture, TheWorkdaysCommandIsOn) {
    frame->UpdateCommandStates();
    EXPECT_TRUE(frame->Action(Cmd::Workdays)->isEnabled());
}

TEST_F(FrameFixture, TheLogCommandTogglesTheLogWindowAndClearsTheDirtyFlag) {
    // With the log still empty the Log command is off; adding a line marks the log dirty, and the
    // next state update turns the command on.
    EXPECT_FALSE(frame->Action(Cmd::Log)->isEnabled());
    log.Add("Error: Alarm event \"{Tea}\" was unable to send e-mail.");
    EXPECT_TRUE(log.IsDirty());
    frame->UpdateCommandStates();
    EXPECT_TRUE(frame->Action(Cmd::Log)->isEnabled());
    frame->OnCommand(Cmd::Log);
    auto* dialog = frame->findChild<CLogDialog*>(QStringLiteral("logWindow"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // Showing the log counts as reading it, so the dirty flag clears.
    EXPECT_FALSE(log.IsDirty());
    auto* text = dialog->findChild<QTextEdit*>(QStringLiteral("logText"));
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("\"{Tea}\" was unable")))
        << text->toPlainText().toStdString();
    log.Add("Help: https://kestrune.example/help");
    // A line added while the window is open appears in it at once.
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("Help: https")));
    // Time stamps in a smaller size than the lines; web addresses are links.
    QTextCursor at(text->document());
    // Two characters into the last link and two into the last time stamp, so each cursor reads the
    // character format of the text it sits in.
    at.setPosition(static_cast<int>(text->toPlainText().lastIndexOf(QStringLiteral("https"))) + 2);
    const qreal lineSize = at.charFormat().fontPointSize();
    at.setPosition(static_cast<int>(text->toPlainText().lastIndexOf(QLatin1Char('['))) + 2);
    EXPECT_LT(at.charFormat().fontPointSize(), lineSize);
    auto* rich = dialog->findChild<Orrin::CSuperRichEditCtrl*>(QStringLiteral("logText"));
    ASSERT_NE(rich, nullptr);
    at.setPosition(static_cast<int>(text->toPlainText().lastIndexOf(QStringLiteral("https"))) + 2);
    // The point is measured in the QTextEdit's coordinates, so the test treats the widget found as
    // CSuperRichEditCtrl under the same name as that same editor.
    EXPECT_EQ(rich->LinkAt(text->cursorRect(at).center()), QStringLiteral("https://kestrune.example/help"));
    frame->OnCommand(Cmd::Log);
    EXPECT_FALSE(dialog->isVisible());
}

TEST(LogText, TheBodyReadsBackAsPlainLines) {
    Orrin::LogWindow body(false);
    body.Add("Café – {Tee}");
    body.Add("back\\slash");
    // The RTF must carry braces, a backslash and non-ASCII letters, and reading it back gives the
    // lines joined by newlines with no trailing one.
    EXPECT_EQ(Brask::RtfToPlainText(body.GetRtf()), "Café – {Tee}\nback\\slash");
}

TEST(TrayIconClicks, ASingleClickWaitsAndADoubleClickNeverOpens) {
    Orrin::TrayIcon tray;
    tray.Add(191, Cmd::NewAlarm, Cmd::Open, nullptr);
    QList<int> commands;
    QObject::connect(&tray, &Orrin::TrayIcon::command, [&](int id) { commands << id; });
    // A single click is held back to see whether a second follows, and no command is sent yet.
    tray.OnActivated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(tray.IsSingleClickPending());
    EXPECT_TRUE(commands.isEmpty());
    tray.OnActivated(QSystemTrayIcon::DoubleClick);
    EXPECT_FALSE(tray.IsSingleClickPending());
    // The double click drops the pending single click and sends only the first command given to
    // Add, so Open is never sent.
    EXPECT_EQ(commands, QList<int>{Cmd::NewAlarm});
}
