#pragma once
// A main frame with the real alarm lists over a document whose hints reach
// them as in the program: temporary settings, a recording timer, a user who
// answers in advance, and a clock fixed at 5 March 2024, 08:00.

#include "AlarmViewPanes.h"
#include "CAlarmDoc.h"
#include "CDocumentUi.h"
#include "CMainFrame.h"
#include "CRecentFileList.h"
#include "LogWindow.h"
#include "ProgramTestSupport.h"
#include "SettingsStore.h"
#include "TestSupport.h"

#include "Clock.h"
#include "EventTimer.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <filesystem>
#include <memory>

class FrameFixture : public ::testing::Test {
protected:
    FrameFixture()
        : folder(temp.path().string()), clock(COleDateTime(2024, 3, 5, 8, 0, 0)), scoped(clock),
          settings(QString::fromStdString(folder + "/Belvane.conf"), QSettings::IniFormat),
          secrets(folder + "/password"), store(settings, secrets), recent(store),
          ui(store, recent, shuttingDown), doc(ui, prompter, timer, windows) {
        prompter.yes = true;
        prompter.saveChanges = Answer::No;
        doc.SetWriter([](const AlarmList&, const std::string&) { return true; });
        frame = std::make_unique<CMainFrame>(PaneContext{doc, ui, prompter, windows, options}, panes, log,
                                             store, CMainFrame::AppCommands{}, &shuttingDown);
        ui.SetFrame(frame.get());
        frame->Tray().SetHostAvailable(true); // as on a desktop with a notification area
        doc.OnNewDocument();
        frame->InitialUpdate();
    }
    ~FrameFixture() override {
        ui.SetFrame(nullptr);
        frame.reset();
    }

    // As read from a file: the lists show it after the next initial update.
    CAlarm& AddAlarm(const char* name, const COleDateTime& at, bool isTemplate = false) {
        auto alarm = std::make_unique<CAlarm>();
        alarm->name = name;
        alarm->is_template = isTemplate;
        alarm->chronos.BeginChange();
        alarm->chronos.SetBase(at);
        alarm->chronos.SetRepeat({Interval::Days, 1});
        alarm->chronos.SetForever();
        alarm->chronos.EndChange();
        CAlarm& added = *alarm;
        AlarmList list;
        list.push_back(std::move(alarm));
        doc.AppendLoaded(std::move(list));
        return added;
    }

    TestSupport::TempDir temp{"belvane-frame"};
    std::string folder;
    ManualClock clock;
    ScopedClock scoped;
    QSettings settings;
    Brask::FileSecretStore secrets;
    Brask::SettingsStore store;
    CRecentFileList recent;
    RecordingPrompter prompter;
    bool shuttingDown = false;
    CDocumentUi ui;
    RecordingEventTimer timer;
    NoEventWindows windows;
    Brask::Options options;
    Orrin::LogWindow log;
    AlarmViewPaneFactory panes;
    CAlarmDoc doc;
    std::unique_ptr<CMainFrame> frame;
};
