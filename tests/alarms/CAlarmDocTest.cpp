#include "CAlarmDoc.h"
#include "AlarmEdits.h"
#include "AlarmFile.h"
#include "AlarmTestSupport.h"
#include "DTDuration.h"
#include "MyLog.h"
#include "TestSupport.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <functional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Records the document's hints and answers its facts as a program with a window.
class FakeUi final : public HeadlessDocumentUi {
public:
    void UpdateAllViews(CAlarmDoc& doc, int hint, CAlarm* alarm) override {
        hints.push_back(hint);
        HeadlessDocumentUi::UpdateAllViews(doc, hint, alarm);
    }
    std::string DocumentsFolder() override { return documents; }
    bool HasMainWindow() override { return true; }

    std::vector<int> hints;
    std::string documents;
};

class Document : public AlarmTest {
protected:
    Document() : dir(temp.path()) {
        SetNow("2024-05-06 08:00");
        doc.SetRetryWait({});
        doc.SetTrace([this](const char* what, const CAlarm& a) {
            trace.push_back(COleDateTime::GetCurrentTime().ToIsoString().substr(11, 5) + " " + what + " " +
                            a.name);
        });
        doc.SetPathName((dir / "test.alarm").string());
        prompter.savePath = doc.GetPathName(); // the first save asks where: there
    }

    CAlarm& AddAlarm(const std::string& name, const char* base, Interval repeat = {Interval::Days, 1},
                     bool forever = true) {
        auto a = std::make_unique<CAlarm>();
        a->name = name;
        a->chronos.BeginChange();
        a->chronos.SetBase(DT(base));
        a->chronos.SetRepeat(repeat);
        if (forever) a->chronos.SetForever();
        a->chronos.EndChange();
        CAlarm& added = *a;
        doc.Add(std::move(a));
        return added;
    }
    // The wait ends: the clock reaches its target and the timer restarts.
    void WaitEnds() {
        ASSERT_TRUE(timer.armed);
        clock.Set(timer.target);
        doc.RestartDelayer();
    }
    // An older binary file without alarms.
    static void WriteOlderFile(const fs::path& path) {
        ArchiveBuilder b;
        b.Word(10).Word(0).DWord(0x3E).Count(0).Word(0); // no views, Monday to Friday, no alarms
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.Bytes().data()),
                   static_cast<std::streamsize>(b.Bytes().size()));
    }
    static std::string Contents(const fs::path& p) { return TestSupport::ReadFile(p); }

    TestSupport::TempDir temp{"belvane-doc"};
    fs::path dir;
    FakeUi ui;
    RecordingPrompter prompter;
    RecordingEventTimer timer;
    FakeWindows windows;
    CAlarmDoc doc{ui, prompter, timer, windows};
    std::vector<std::string> trace;
};

TEST_F(Document, AlarmsDueTogetherFireInDocumentOrder) {
    AddAlarm("first", "2024-05-06 09:00");
    AddAlarm("second", "2024-05-06 09:00");
    EXPECT_EQ(doc.FindNextAlarm()->name, "first");
    EXPECT_EQ(timer.target, DT("2024-05-06 09:00"));
    WaitEnds();
    EXPECT_EQ(trace, (std::vector<std::string>{"09:00 fire first", "09:00 fire second"}));
    EXPECT_EQ(windows.windows.size(), 2u);
    EXPECT_EQ(timer.target, DT("2024-05-07 00:00")); // the next events are tomorrow: wait to midnight
    EXPECT_FALSE(doc.IsModified());                  // saved at once
}

TEST_F(Document, ATimerThatCannotBeArmedIsToldOnceAndTriedAgain) {
    timer.fail = true;
    AddAlarm("wake", "2024-05-06 09:00");
    const int starts = timer.starts;
    doc.RestartDelayer();
    EXPECT_EQ(timer.starts, starts + 1); // tried again on each pass
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].stringId, 1622);
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);

    timer.fail = false; // the next pass arms it
    doc.RestartDelayer();
    EXPECT_TRUE(timer.armed);
    EXPECT_EQ(timer.target, DT("2024-05-06 09:00"));

    timer.fail = true; // a new failure after a working timer is told again
    doc.RestartDelayer();
    EXPECT_EQ(prompter.shown.size(), 2u);
}

TEST_F(Document, WaitsEndAtMidnightAndNeverAtOnce) {
    AddAlarm("later", "2024-05-09 09:00");
    EXPECT_EQ(timer.target, DT("2024-05-07 00:00"));
    WaitEnds();
    EXPECT_EQ(timer.target, DT("2024-05-08 00:00"));

    SetNow("2024-05-09 09:00");
    doc.RestartDelayer();
    ASSERT_EQ(trace.size(), 1u);
    // Due but not fired (its window is open), and the catch-up ran out of time,
    // so the event stays in the past: one second, not zero.
    SetNow("2024-05-10 09:00:30");
    clock.SetMsPerTickRead(DTDuration::kCatchUpBudgetMs);
    doc.RestartDelayer();
    EXPECT_EQ(windows.windows.size(), 1u);
    EXPECT_EQ(doc.GetAlarm(0).chronos.GetPostOffset(), DT("2024-05-10 09:00"));
    EXPECT_EQ(timer.target, DT("2024-05-10 09:00:31"));
    clock.SetMsPerTickRead(0);
    doc.RestartDelayer(); // due again while the window is still open: caught up, no second window
    EXPECT_EQ(windows.windows.size(), 1u);
    EXPECT_EQ(doc.GetAlarm(0).chronos.GetPostOffset(), DT("2024-05-11 09:00"));
    windows.windows[0]->alive = true;
    doc.GetAlarm(0).chronos.SetSnoozeExpiration(DT("2024-05-10 09:00"));
    doc.RestartDelayer();
    EXPECT_EQ(timer.target, DT("2024-05-11 00:00")); // a snooze is not honoured while the window is open
}

// The wait for 02:30 ends while the clock still reads 02:10, as when the timer
// took the first 02:30 of a repeated hour while the clock was in its second
// pass. Arming 02:30 again would end at once again, thousands of times a second.
TEST_F(Document, AWaitThatEndsBeforeItsTargetIsNotArmedAgainAtOnce) {
    std::vector<std::string> lines;
    Brask::MyLog& log = Brask::MyLog::Get();
    log.Reset();
    log.SetPath((dir / "alarm.log").string());
    log.SetEnabled(true);
    log.SetEcho([&](const std::string& line) { lines.push_back(line); });

    SetNow("2024-10-27 02:10");
    AddAlarm("tea", "2024-10-27 02:30");
    ASSERT_EQ(timer.target, DT("2024-10-27 02:30"));
    COleDateTime previous = timer.target;
    for (int pass = 0; pass < 6; ++pass) {
        timer.ended = true;
        doc.RestartDelayer();
        EXPECT_TRUE(trace.empty());
        EXPECT_FALSE(timer.target == previous) << "pass " << pass << ": the ended target again";
        EXPECT_LE(timer.target, DT("2024-10-27 02:30"));
        EXPECT_GE(timer.target, DT("2024-10-27 02:10:01"));
        previous = timer.target;
    }
    const auto told = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("ended before the clock reached it") != std::string::npos;
    });
    EXPECT_EQ(told, 1);

    // Once the clock has moved on, the same target is armed as usual.
    ASSERT_EQ(timer.target, DT("2024-10-27 02:30"));
    clock.Advance(COleDateTimeSpan(0, 0, 0, 1));
    timer.ended = true;
    doc.RestartDelayer();
    EXPECT_EQ(timer.target, DT("2024-10-27 02:30"));
    // A restart for another reason (a command) before the wait ended keeps the target.
    doc.RestartDelayer();
    EXPECT_EQ(timer.target, DT("2024-10-27 02:30"));
    log.Reset();
}

TEST_F(Document, AnAlarmThatCanFindNoEventArmsNothingAndNeverFires) {
    // Every weekday a work weekday and no non-workday listed: "next non-workday" never comes.
    for (int d = 0; d < 7; ++d)
        WorkdayCalendar::Instance().SetWorkWeekday(d, true);
    auto weekend = std::make_unique<CAlarm>();
    weekend->name = "weekend";
    weekend->chronos.BeginChange();
    weekend->chronos.SetBase(DT("2024-05-06 09:00"));
    weekend->chronos.SetForever();
    weekend->chronos.SetWorkdayLimit(DTOffset::NeverWorkdaysNextNonWorkday);
    weekend->chronos.EndChange();
    doc.Add(std::move(weekend));
    EXPECT_FALSE(timer.armed);
    EXPECT_EQ(doc.FindNextAlarm(), nullptr);

    AddAlarm("tea", "2024-05-06 10:00");
    EXPECT_EQ(doc.FindNextAlarm()->name, "tea");
    while (clock.Now() < DT("2024-05-09 12:00")) {
        WaitEnds();
        for (const auto& w : windows.windows)
            if (w->alive) w->Close(false);
        doc.RestartDelayer();
    }
    std::vector<std::string> weekendEvents;
    for (const std::string& line : trace)
        if (line.find("weekend") != std::string::npos) weekendEvents.push_back(line);
    EXPECT_EQ(weekendEvents, std::vector<std::string>{});
    EXPECT_FALSE(trace.empty()); // the plain alarm beside it went off
}

TEST_F(Document, PauseAndResume) {
    AddAlarm("tea", "2024-05-06 09:00");
    doc.OnAlarmPause();
    EXPECT_FALSE(timer.armed);
    SetNow("2024-05-06 10:00");
    doc.RestartDelayer();
    EXPECT_TRUE(trace.empty());
    doc.OnAlarmResume();
    EXPECT_EQ(trace, std::vector<std::string>{"10:00 fire tea"});
}

TEST_F(Document, SleepAndTheResumeDelay) {
    AddAlarm("tea", "2024-05-06 09:00");
    doc.ComputerSleeping();
    EXPECT_FALSE(timer.armed);
    SetNow("2024-05-06 11:00");
    doc.ComputerRunning();
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(timer.target, DT("2024-05-06 11:00:05"));
    WaitEnds();
    EXPECT_EQ(trace, std::vector<std::string>{"11:00 fire tea"});
}

TEST_F(Document, AChangedResumeDelayTakesEffectAtOnce) {
    AddAlarm("tea", "2024-05-06 09:00");
    DocumentSettings settings = doc.GetSettings();
    settings.delayAfterResumeMs = 30000;
    doc.SetSettings(settings); // as the Options sheet does
    doc.ComputerSleeping();
    SetNow("2024-05-06 11:00");
    doc.ComputerRunning();
    EXPECT_EQ(timer.target, DT("2024-05-06 11:00:30"));
}

TEST_F(Document, AChangedCloseActionTakesEffectAtOnce) {
    CAlarm& tea = AddAlarm("tea", "2024-05-06 08:00");
    tea.DoEvent(windows, [] {});
    EXPECT_FALSE(doc.QueryEndSession()); // Prompt, as built
    DocumentSettings settings = doc.GetSettings();
    settings.closeAction = DocumentSettings::Snooze;
    doc.SetSettings(settings);
    EXPECT_TRUE(doc.QueryEndSession());
    EXPECT_TRUE(tea.chronos.IsSnoozing());
}

TEST_F(Document, AnAlarmIsDeletedAfterItsLastEventOnlyWhenDismissed) {
    CAlarm& once = AddAlarm("once", "2024-05-06 09:00", {Interval::Days, 1}, false);
    once.delete_when_inactive = true;
    CAlarm& snoozed = AddAlarm("snoozed", "2024-05-06 09:00", {Interval::Days, 1}, false);
    snoozed.delete_when_inactive = true;
    WaitEnds();
    ASSERT_EQ(windows.windows.size(), 2u);
    windows.windows[0]->Close(false);
    windows.windows[1]->Close(true, {Interval::Minutes, 5});
    doc.RestartDelayer();
    ASSERT_EQ(doc.GetCount(), 1u);
    EXPECT_EQ(doc.GetAlarm(0).name, "snoozed");
    WaitEnds(); // the snooze returns
    windows.windows[2]->Close(false);
    doc.RestartDelayer();
    EXPECT_EQ(doc.GetCount(), 0u);
    EXPECT_EQ(trace, (std::vector<std::string>{"09:00 fire once", "09:00 fire snoozed", "09:00 delete once",
                                               "09:05 fire snoozed", "09:05 delete snoozed"}));
}

TEST_F(Document, StaleEventsAreSkippedOneByOne) {
    CAlarm& a = AddAlarm("stretch", "2024-05-06 09:00", {Interval::Minutes, 5});
    a.expiration = {Interval::Minutes, 10};
    SetNow("2024-05-06 10:02"); // the computer was off for an hour
    doc.RestartDelayer();
    ASSERT_EQ(trace.size(), 12u); // 09:00 to 09:50 are older than 10 minutes
    EXPECT_EQ(trace.front(), "10:02 skip stretch");
    EXPECT_EQ(trace.back(), "10:02 fire stretch");
    EXPECT_EQ(a.GetDatetimeOriginal(), DT("2024-05-06 09:55"));
    EXPECT_EQ(a.chronos.GetPostOffset(), DT("2024-05-06 10:05")); // 10:00 is counted with it
}

TEST_F(Document, SavingRetriesKeepsABackupAndVerifies) {
    AddAlarm("tea", "2024-05-06 09:00");
    const std::string path = doc.GetPathName();
    int calls = 0;
    // First write fails, the second succeeds.
    doc.SetWriter([&](const AlarmList& alarms, const std::string& p) {
        return ++calls > 1 && AlarmFile::StoreAsXML(alarms, p);
    });
    EXPECT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(calls, 2);

    // Both writes fail: a backup and message 1621.
    calls = 0;
    doc.SetWriter([&](const AlarmList& alarms, const std::string& p) {
        ++calls;
        return p != path && AlarmFile::StoreAsXML(alarms, p);
    });
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.OnSaveDocument(path));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(fs::exists(path + ".recover"));
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.back().stringId, 1621);
    fs::remove(path + ".recover");

    // The written file turns out empty: a backup, a warning, one more write.
    calls = 0;
    doc.SetWriter([&](const AlarmList& alarms, const std::string& p) {
        if (++calls == 1) {
            std::ofstream(p, std::ios::trunc).flush();
            return true;
        }
        return AlarmFile::StoreAsXML(alarms, p);
    });
    EXPECT_TRUE(doc.OnSaveDocument(path));
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(fs::exists(path + ".recover"));
    EXPECT_NE(prompter.shown.back().text.find("will try to save it again"), std::string::npos);
    EXPECT_EQ(Contents(path).rfind("<?xml ", 0), 0u);
}

TEST_F(Document, APermanentSaveFailureIsNotTriedAgainAndSaysWhy) {
    AddAlarm("tea", "2024-05-06 09:00");
    const std::string path = doc.GetPathName();
    struct Case {
        const char* name;
        std::errc cause;
        int writes; // to the file itself; the backup comes on top
    } cases[] = {
        {"permission denied", std::errc::permission_denied, 1},
        {"read-only file system", std::errc::read_only_file_system, 1},
        {"no such folder", std::errc::no_such_file_or_directory, 1},
        {"a file busy for a moment", std::errc::device_or_resource_busy, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::error_code cause = std::make_error_code(c.cause);
        int writes = 0;
        doc.SetWriter([&](const AlarmList&, const std::string& p) -> CAlarmDoc::WriteResult {
            if (p == path) ++writes;
            return {cause, "cannot create a file in " + dir.string() + ": " + cause.message()};
        });
        prompter.shown.clear();
        doc.SetModifiedFlag();
        EXPECT_FALSE(doc.OnSaveDocument(path));
        EXPECT_EQ(writes, c.writes);
        EXPECT_TRUE(doc.IsModified()); // nothing is lost
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].stringId, 1620);
        EXPECT_NE(prompter.shown[0].text.find(path + " (" + cause.message() + ")"), std::string::npos)
            << prompter.shown[0].text;
        EXPECT_NE(prompter.shown[0].text.find("Save As"), std::string::npos);
    }

    // Yes to the offer: Save As, and the alarms live in the new file from then on.
    const std::string elsewhere = (dir / "elsewhere.alarm").string();
    doc.SetWriter([&](const AlarmList& alarms, const std::string& p) -> CAlarmDoc::WriteResult {
        if (p == path) return {std::make_error_code(std::errc::permission_denied), "denied"};
        return AlarmFile::StoreAsXML(alarms, p);
    });
    prompter.yes = true;
    prompter.savePath = elsewhere;
    doc.Modify();
    EXPECT_EQ(doc.GetPathName(), elsewhere);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_NE(Contents(elsewhere).find("tea"), std::string::npos);
}

TEST_F(Document, AFileThatCannotBeReadSaysWhyAndKeepsTheOpenDocument) {
    AddAlarm("tea", "2024-05-06 09:00");
    struct Case {
        fs::path path;
        std::string reason;
    };
    // A folder is refused before any read; a file without read permission fails the read.
    std::vector<Case> cases{{dir / "folder.alarm", "not a regular file"}};
    fs::create_directory(cases[0].path);
    if (::geteuid() != 0) { // root reads any file
        const fs::path locked = dir / "locked.alarm";
        std::ofstream(locked) << "<?xml version=\"1.0\"?><document_belvane version=\"10\"/>";
        fs::permissions(locked, fs::perms::none);
        cases.push_back({locked, std::strerror(EACCES)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        prompter.shown.clear();
        EXPECT_FALSE(doc.OpenDocument(c.path.string()));
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].stringId, Strings::kCannotReadFile);
        EXPECT_EQ(prompter.shown[0].text, "The file " + c.path.string() + " cannot be read (" + c.reason + ").");
        ASSERT_EQ(doc.GetCount(), 1u);
        EXPECT_EQ(doc.GetAlarm(0).name, "tea");
    }
}

TEST_F(Document, ATerminationSignalSnoozesTheOpenEventAndSavesIt) {
    // Prompt, the default: nobody can answer while the system ends the
    // program, so the open event snoozes instead of being used up.
    CAlarm& tea = AddAlarm("tea", "2024-05-06 09:00");
    WaitEnds();
    ASSERT_TRUE(tea.HasEventDlg());
    prompter.shown.clear();
    EXPECT_TRUE(doc.QueryEndSession(false));
    EXPECT_TRUE(prompter.shown.empty()); // no message, no question
    EXPECT_FALSE(tea.HasEventDlg());
    EXPECT_FALSE(doc.IsModified());

    // The saved file brings the reminder back.
    FakeUi otherUi;
    RecordingEventTimer otherTimer;
    FakeWindows otherWindows;
    RecordingPrompter otherPrompter;
    CAlarmDoc reread{otherUi, otherPrompter, otherTimer, otherWindows};
    ASSERT_TRUE(reread.OpenDocument(doc.GetPathName()));
    ASSERT_EQ(reread.GetCount(), 1u);
    EXPECT_TRUE(reread.GetAlarm(0).chronos.IsSnoozing());
    EXPECT_EQ(reread.GetAlarm(0).GetNextEventTime(), DT("2024-05-06 09:10"));

    // A save that fails then asks nothing either: it is only logged.
    tea.DoEvent(windows, [] {});
    doc.SetWriter([](const AlarmList&, const std::string&) -> CAlarmDoc::WriteResult {
        return {std::make_error_code(std::errc::read_only_file_system), "read-only"};
    });
    prompter.shown.clear();
    EXPECT_TRUE(doc.QueryEndSession(false));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(Document, SavingAFileThatIsALinkKeepsTheLink) {
    fs::create_directories(dir / "sync");
    const fs::path target = dir / "sync" / "linked.alarm";
    const fs::path link = dir / "linked.alarm";
    std::ofstream(target) << "<?xml version=\"1.0\"?><document_belvane version=\"10\"/>";
    fs::create_symlink("sync/linked.alarm", link);
    ASSERT_TRUE(doc.OpenDocument(link.string()));
    AddAlarm("tea", "2024-05-06 09:00"); // saved at once
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(Contents(target).find("tea"), std::string::npos);
}

TEST_F(Document, ANewDocumentIsSavedInTheDocumentsFolder) {
    doc.SetPathName("");
    ui.documents = dir.string();
    prompter.savePath.reset();
    AddAlarm("tea", "2024-05-06 09:00");
    EXPECT_EQ(doc.GetPathName(), (dir / "MyAlarms.alarm").string());
    EXPECT_TRUE(fs::exists(dir / "MyAlarms.alarm"));

    // A second new document finds that file there: the user is asked for a name.
    CAlarmDoc second(ui, prompter, timer, windows);
    auto a = std::make_unique<CAlarm>();
    second.Add(std::move(a));
    EXPECT_EQ(prompter.proposals, std::vector<std::string>{"MyAlarms.alarm"});
    EXPECT_TRUE(second.IsModified()); // the user cancelled
}

TEST_F(Document, DeletingTheOnlyAlarmOfAnUnsavedDocument) {
    doc.SetPathName("");
    auto a = std::make_unique<CAlarm>();
    CAlarm* only = a.get();
    doc.AppendLoaded([&] {
        AlarmList l;
        l.push_back(std::move(a));
        return l;
    }());
    doc.DeleteAlarm(only);
    EXPECT_EQ(only, nullptr);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(Document, OpeningFiles) {
    // Missing.
    EXPECT_FALSE(doc.OpenDocument((dir / "missing.alarm").string()));
    EXPECT_EQ(prompter.shown.back().stringId, 1415);
    EXPECT_FALSE(doc.OpenFoundDamage());

    // Rejected: reported, the document is emptied, the file stays as it was.
    const fs::path bad = dir / "bad.alarm";
    std::ofstream(bad) << "<document_belvane version=\"99\"/>";
    AddAlarm("tea", "2024-05-06 09:00");
    EXPECT_FALSE(doc.OpenDocument(bad.string()));
    EXPECT_EQ(prompter.shown.back().text, bad.string() + " contains an incorrect schema.");
    EXPECT_EQ(doc.GetCount(), 0u);
    EXPECT_EQ(Contents(bad), "<document_belvane version=\"99\"/>");
    EXPECT_TRUE(doc.OpenFoundDamage()); // at start-up the program ends

    // A FIFO (or a device) named like an alarm file: refused at once, never read.
    const fs::path fifo = dir / "fifo.alarm";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(doc.OpenDocument(fifo.string()));
    EXPECT_EQ(prompter.shown.back().text, "The file " + fifo.string() + " cannot be read (not a regular file).");
    EXPECT_FALSE(doc.OpenFoundDamage());

    // A good file.
    AlarmList alarms;
    alarms.push_back(std::make_unique<CAlarm>());
    alarms[0]->name = "from file";
    const fs::path good = dir / "good.alarm";
    ASSERT_TRUE(AlarmFile::StoreAsXML(alarms, good.string()));
    EXPECT_TRUE(doc.OpenDocument(good.string()));
    EXPECT_FALSE(doc.OpenFoundDamage());
    EXPECT_EQ(doc.GetCount(), 1u);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), good.string());
}

TEST_F(Document, OpeningAnOlderFileConvertsIt) {
    const fs::path old = dir / "Old.ALM";
    WriteOlderFile(old);
    EXPECT_TRUE(doc.OpenDocument(old.string()));
    EXPECT_EQ(prompter.shown.back().stringId, 1414);
    EXPECT_NE(prompter.shown.back().text.find("Old.ALM.old"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "Old.ALM.old"));
    EXPECT_FALSE(fs::exists(old));
    EXPECT_EQ(doc.GetPathName(), (dir / "Old.alarm").string());
    EXPECT_TRUE(doc.IsModified());
    // No file has that name yet: the first save asks where, proposing it.
    doc.Modify();
    EXPECT_EQ(prompter.proposals, std::vector<std::string>{(dir / "Old.alarm").string()});
}

TEST_F(Document, ConvertingNeverWritesOverAnExistingAlarmFileUnasked) {
    const fs::path old = dir / "Old.alm";
    WriteOlderFile(old);
    const fs::path existing = dir / "Old.alarm";
    std::ofstream(existing) << "someone else's alarms";
    ASSERT_TRUE(doc.OpenDocument(old.string()));
    EXPECT_EQ(doc.GetPathName(), existing.string());

    // The timer saves; the user cancels the question.
    prompter.savePath.reset();
    doc.Modify();
    EXPECT_EQ(prompter.proposals, std::vector<std::string>{existing.string()});
    EXPECT_EQ(Contents(existing), "someone else's alarms");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.MustAskWhereToSave());

    // The user picks another name: saved there, and later saves go there unasked.
    const fs::path chosen = dir / "Converted.alarm";
    prompter.savePath = chosen.string();
    doc.Modify();
    EXPECT_EQ(Contents(existing), "someone else's alarms");
    EXPECT_TRUE(fs::exists(chosen));
    EXPECT_EQ(doc.GetPathName(), chosen.string());
    EXPECT_FALSE(doc.MustAskWhereToSave());
    prompter.proposals.clear();
    doc.Modify();
    EXPECT_TRUE(prompter.proposals.empty());
}

TEST_F(Document, OpeningAnEmptyPathDoesNothing) {
    AddAlarm("tea", "2024-05-06 09:00");
    prompter.shown.clear();
    EXPECT_FALSE(doc.OpenDocument("")); // the user cancelled the browse
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(doc.GetCount(), 1u);
}

TEST_F(Document, AnOlderFileThatCannotBeReadIsReportedAndTheDocumentKept) {
    AddAlarm("tea", "2024-05-06 09:00");
    const std::string path = doc.GetPathName();
    // Not even root can read a folder as a file.
    const fs::path folder = dir / "Folder.alm";
    fs::create_directories(folder);
    prompter.shown.clear();
    EXPECT_FALSE(doc.OpenDocument(folder.string()));
    ASSERT_EQ(prompter.shown.size(), 1u); // no "will now convert" first
    EXPECT_EQ(prompter.shown[0].stringId, Strings::kCannotReadFile);
    EXPECT_EQ(prompter.shown[0].text, "The file " + folder.string() + " cannot be read (not a regular file).");
    EXPECT_EQ(doc.GetCount(), 1u);
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(Document, AnOlderFileWithoutReadPermissionIsReported) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file; the folder case covers the message";
    const fs::path locked = dir / "Locked.alm";
    WriteOlderFile(locked);
    fs::permissions(locked, fs::perms::none);
    EXPECT_FALSE(doc.OpenDocument(locked.string()));
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.back().text, "The file " + locked.string() + " cannot be read (Permission denied).");
    EXPECT_TRUE(fs::exists(locked));
}

TEST_F(Document, ConvertingNeverReplacesAnEarlierBackup) {
    const fs::path old = dir / "Old.alm";
    WriteOlderFile(old);
    const std::string converted = Contents(old);
    std::ofstream(dir / "Old.alm.old") << "first conversion";
    std::ofstream(dir / "Old.alm.old.1") << "second conversion";
    EXPECT_TRUE(doc.OpenDocument(old.string()));
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.back().stringId, 1414);
    EXPECT_NE(prompter.shown.back().text.find("renamed to " + (dir / "Old.alm.old.2").string() + "."),
              std::string::npos)
        << prompter.shown.back().text;
    EXPECT_EQ(Contents(dir / "Old.alm.old"), "first conversion");
    EXPECT_EQ(Contents(dir / "Old.alm.old.1"), "second conversion");
    EXPECT_EQ(Contents(dir / "Old.alm.old.2"), converted);
    EXPECT_FALSE(fs::exists(old));
}

TEST_F(Document, TheConversionNoticeNamesTheFileTheOldAlarmsAreIn) {
    // Another program takes the first free backup name while the notice is
    // up: no file is replaced, and the notice names where the .alm went.
    const fs::path old = dir / "Old.alm";
    WriteOlderFile(old);
    const std::string converted = Contents(old);
    prompter.onShow = [&](const UserMessage& message) {
        if (message.stringId == 1414 && !fs::exists(dir / "Old.alm.old"))
            std::ofstream(dir / "Old.alm.old") << "made meanwhile";
    };
    EXPECT_TRUE(doc.OpenDocument(old.string()));
    EXPECT_FALSE(fs::exists(old));
    std::string named;
    for (const UserMessage& m : prompter.shown) {
        EXPECT_NE(m.stringId, Strings::kCannotRenameAlm);
        const std::string lead = "renamed to ";
        if (const auto at = m.text.rfind(lead); m.stringId == 1414 && at != std::string::npos)
            named = m.text.substr(at + lead.size(), m.text.size() - at - lead.size() - 1);
    }
    ASSERT_FALSE(named.empty());
    EXPECT_EQ(Contents(named), converted) << named;
    for (const char* backup : {"Old.alm.old", "Old.alm.old.1"}) {
        if (dir / backup != fs::path(named) && fs::exists(dir / backup)) {
            EXPECT_EQ(Contents(dir / backup), "made meanwhile");
        }
    }
}

TEST_F(Document, AFailedRenameOfTheOlderFileIsReportedAndTheFileKept) {
    // The longest name a folder takes: with ".old" appended the rename must fail.
    const fs::path old = dir / (std::string(251, 'n') + ".alm");
    WriteOlderFile(old);
    ASSERT_TRUE(fs::exists(old));
    EXPECT_TRUE(doc.OpenDocument(old.string())); // the alarms are converted all the same
    EXPECT_TRUE(doc.IsModified());
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.back().stringId, Strings::kCannotRenameAlm);
    EXPECT_EQ(prompter.shown.back().text.find("The .alm file could not be renamed to " + old.string() + ".old ("),
              0u)
        << prompter.shown.back().text;
    EXPECT_TRUE(fs::exists(old));
}

TEST_F(Document, ConvertingAnOlderFileShowsTheValuesItReplaced) {
    const fs::path old = dir / "Window.alm";
    fs::copy_file(fs::path(BELVANE_FUZZ_SEEDS) / "FuzzLegacyFile" / "time-window-not-valid.alm", old);
    EXPECT_TRUE(doc.OpenDocument(old.string()));
    std::vector<std::string> replaced;
    for (const UserMessage& m : prompter.shown)
        if (m.stringId == Strings::kInvalidValueReplaced) replaced.push_back(m.text);
    EXPECT_EQ(replaced,
              (std::vector<std::string>{
                  "Alarm \"Tea\": the event date is not valid; the current time is used instead.",
                  "Alarm \"Tea\": the time window's begin time is not valid; 08:00 is used instead.",
                  "Alarm \"Tea\": the time window's end time is not valid; 17:00 is used instead."}));
    EXPECT_EQ(doc.GetCount(), 1u);
}

TEST_F(Document, ClosingAsksAboutSnoozingAlarms) {
    for (const char* name : {"a", "b", "c"})
        AddAlarm(name, "2024-05-06 09:00").chronos.SetSnoozeExpiration(DT("2024-05-06 08:30"));
    prompter.confirm = Answer::YesToAll;
    EXPECT_TRUE(doc.CanClose());
    EXPECT_EQ(prompter.questions.size(), 1u);
    prompter.confirm = Answer::Yes;
    EXPECT_TRUE(doc.CanClose());
    EXPECT_EQ(prompter.questions.size(), 4u);
    prompter.confirm = Answer::No;
    EXPECT_FALSE(doc.CanClose());

    // An open event window refuses before any later question.
    SetNow("2024-05-06 09:00");
    doc.GetAlarm(1).DoEvent(windows, [] {});
    prompter.questions.clear();
    prompter.confirm = Answer::Yes;
    EXPECT_FALSE(doc.CanClose());
    EXPECT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.shown.back().stringId, 1501);
}

TEST_F(Document, SessionEndSnoozesOpenWindowsAndSaves) {
    CAlarmDoc snoozing(ui, prompter, timer, windows, {true, true, DocumentSettings::Snooze, 5000});
    snoozing.SetPathName((dir / "session.alarm").string());
    prompter.savePath = snoozing.GetPathName();
    for (const char* name : {"a", "b"}) {
        auto a = std::make_unique<CAlarm>();
        a->name = name;
        a->chronos.BeginChange();
        a->chronos.EndChange(); // once, at 08:30
        snoozing.Add(std::move(a));
    }
    SetNow("2024-05-06 08:30");
    snoozing.GetAlarm(0).DoEvent(windows, [] {});
    snoozing.GetAlarm(1).DoEvent(windows, [] {});
    windows.windows.back()->snoozeEnabled = false;
    EXPECT_TRUE(snoozing.QueryEndSession());
    EXPECT_TRUE(snoozing.GetAlarm(0).chronos.IsSnoozing());
    EXPECT_FALSE(snoozing.GetAlarm(1).chronos.IsSnoozing());
    EXPECT_FALSE(snoozing.IsModified());
    EXPECT_TRUE(fs::exists(dir / "session.alarm"));

    // With Prompt an open window refuses the session end.
    snoozing.GetAlarm(0).chronos.CancelSnooze();
    CAlarm& c = AddAlarm("c", "2024-05-06 08:00");
    c.DoEvent(windows, [] {});
    EXPECT_FALSE(doc.QueryEndSession());
    EXPECT_EQ(prompter.shown.back().stringId, 1501);
}

// A script's edit is written once, however many alarms it adds: each write is
// a whole file, flushed to disk and read back.
TEST_F(Document, AScriptsEditIsSavedOnce) {
    int writes = 0;
    doc.SetWriter([&](const AlarmList& alarms, const std::string& path) {
        ++writes;
        return CAlarmDoc::WriteAlarmFile(alarms, path);
    });
    AlarmEdits::NewAlarm tea;
    tea.name = "tea";
    tea.at = DT("2024-05-06 16:00");
    ASSERT_TRUE(AlarmEdits::Add(doc, tea).ok);
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(doc.IsModified());

    std::vector<AlarmEdits::ScheduledAlarm> imported(3);
    for (std::size_t i = 0; i < imported.size(); ++i) {
        imported[i].name = "meeting " + std::to_string(i);
        imported[i].schedule.BeginChange();
        imported[i].schedule.SetBase(DT("2024-05-07 10:00"));
        imported[i].schedule.SetInstances(1);
        imported[i].schedule.EndChange();
    }
    ASSERT_TRUE(AlarmEdits::AddScheduled(doc, imported).ok);
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(doc.GetAlarms().size(), 4u);
    EXPECT_FALSE(doc.IsModified());
}

} // namespace
