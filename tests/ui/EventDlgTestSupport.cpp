/*
 * Implements the journal-writing service doubles for the event window and the fixture that wires
 * them into a CEventDlgFactory. Each call on a double appends one line to the shared journal, and
 * its answers come from public flags the test sets. The factory's makeMedia and makeSpeech lambdas
 * build a new object per window from the fixture's current flags and keep a raw pointer to it, so
 * a test can later call Finish to end playback or speech. Fire and Test approve the alarm, raise
 * its window, then Settle, so the window's posted activities have run before the test reads the
 * journal.
 */
#include "EventDlgTestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

bool FakeMedia::Open(const std::string& path) {
    m_journal.push_back("media open " + path);
    // The path is logged whether or not opening succeeds; the result is the opens flag copied in
    // when the factory made this object.
    return opens;
}

void FakeMedia::Play() {
    m_journal.push_back(repeat ? "media play repeat" : "media play");
    playing = true;
}

void FakeMedia::Stop() {
    m_journal.push_back("media stop");
    playing = false;
}

void FakeMedia::PauseOrResume() {
    // The line is chosen from the state before the toggle, so a playing file logs "media pause"
    // and is then no longer playing.
    m_journal.push_back(playing ? "media pause" : "media resume");
    playing = !playing;
}

void FakeMedia::Finish() {
    // Finish writes no journal line; playing is cleared before the stopped notify runs, so the
    // callback sees a stopped player, and an empty notify is skipped.
    playing = false;
    if (stopped) stopped();
}

void FakeSpeech::SetVoice(const std::string& name) {
    m_journal.push_back("voice " + name);
}

void FakeSpeech::SetVolume(int volume) {
    m_journal.push_back("volume " + std::to_string(volume));
}

void FakeSpeech::SpeakAsync(const std::string& text) {
    m_journal.push_back("speak " + text);
    speaking = true;
}

void FakeSpeech::Finish() {
    speaking = false;
    if (finished) finished();
}

bool FakeSound::Beep(std::uint32_t frequencyHz, std::uint32_t durationMs) {
    // With audio false the line gains " failed", e.g. Beep(440, 200) logs "beep 440 200 failed"
    // and returns false; duringBeep runs after the line is written.
    m_journal.push_back("beep " + std::to_string(frequencyHz) + " " + std::to_string(durationMs) +
                        (audio ? "" : " failed"));
    if (duringBeep) duringBeep();
    return audio;
}

void FakeLauncher::LaunchAsync(const LaunchRequest& request) {
    m_journal.push_back("run " + request.application + " " + request.arguments);
}

void FakeMail::Send(const MailRequest& request, MailDone done) {
    m_journal.push_back("mail " + request.name);
    sent.push_back(request);
    // Only the latest done callback is kept, so a second Send replaces the first one, while sent
    // keeps every request in order.
    pending = std::move(done);
}

EventDlgTest::EventDlgTest() {
    SetNow("2024-05-06 09:00:10");
    // A fixed English locale keeps formatted text in the windows the same on every machine; the
    // destructor puts the system locale back.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EventServices services;
    // The flags are read when a window asks for its media, so mediaOpens and mediaIsWave must be
    // set before Fire or Test; media then points at the newest object, which the caller of
    // makeMedia owns.
    services.makeMedia = [this] {
        auto m = std::make_unique<FakeMedia>(journal);
        m->opens = mediaOpens;
        m->isWave = mediaIsWave;
        media = m.get();
        return m;
    };
    services.makeSpeech = [this] {
        auto s = std::make_unique<FakeSpeech>(journal, speechAvailable);
        speech = s.get();
        return s;
    };
    services.sound = &sound;
    services.launcher = &launcher;
    services.gate = &gate;
    services.fileName = [this] { return fileName; };
    // No mail service when withMail is false; otherwise realMail if one is set, else the
    // journal-writing mail.
    services.mail = [this]() -> IEventMail* { return withMail ? (realMail ? realMail : &mail) : nullptr; };
    // Expansion only appends the alarm name in brackets: "Hi" for the alarm "Tea" becomes "Hi
    // (Tea)".
    services.expand = [](const std::string& text, const std::string& name, const std::string&,
                         const COleDateTime&) { return text + " (" + name + ")"; };
    services.log = &log;
    services.messages = &messages;
    services.balloon = [this](const CAlarm& a) { journal.push_back("balloon " + a.name); };
    services.editAlarm = [this](CAlarm& a) { edited.push_back(a.name); };
    services.buttonDelayMs = 1000;
    factory = std::make_unique<CEventDlgFactory>(std::move(services));
}

EventDlgTest::~EventDlgTest() {
    // The test window and the alarms go first, and Settle then runs what they posted, including
    // deferred deletions, before the locale is reset.
    testWindow.reset();
    alarms.clear();
    Settle();
    QLocale::setDefault(QLocale::system());
}

CAlarm& EventDlgTest::MakeAlarm(const std::string& name) {
    auto a = std::make_unique<CAlarm>();
    a->name = name;
    a->message = "Put the kettle on";
    a->message_rtf = "{\\rtf1 Put the kettle on}";
    a->media.type = CAlarm::MediaNone;
    // Made before its first event, as a file read in the morning holds it.
    const COleDateTime now = clock.Now();
    // The clock is moved to 08:00 for the schedule change and put back afterwards, so the 09:00
    // base lies ahead of the clock while it is set.
    clock.Set(DT("2024-05-06 08:00"));
    a->chronos.BeginChange();
    a->chronos.SetBase(DT("2024-05-06 09:00"));
    a->chronos.SetRepeat({Interval::Days, 1});
    a->chronos.SetForever();
    a->chronos.EndChange();
    clock.Set(now);
    alarms.push_back(std::move(a));
    // The reference stays valid as more alarms are added, because the vector moves only the
    // unique_ptrs, not the alarms.
    return *alarms.back();
}

CEventDlg& EventDlgTest::Fire(CAlarm& alarm) {
    if (approveActions) {
        EXPECT_TRUE(approvals.ApproveAlarm(alarm));
    }
    // Each closed notice increments closedNotices; the window is read from the factory because
    // DoEvent returns none.
    alarm.DoEvent(*factory, [this] { ++closedNotices; });
    CEventDlg* window = factory->LastWindow();
    EXPECT_NE(window, nullptr);
    Settle();
    return *window;
}

CEventDlg& EventDlgTest::Test(CAlarm& alarm) {
    if (approveActions) {
        EXPECT_TRUE(approvals.ApproveAlarm(alarm));
    }
    // The returned window is held in testWindow, so it lives until the next Test or the
    // destructor.
    testWindow = alarm.TestEvent(*factory, [this] { ++closedNotices; });
    CEventDlg* window = factory->LastWindow();
    EXPECT_NE(window, nullptr);
    Settle();
    return *window;
}

void EventDlgTest::Settle() {
    // Posted events run first, then objects queued by deleteLater are deleted, then events posted
    // by those deletions are run.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

CEventDlg* EventDlgTest::OpenWindow(const std::string& title) {
    // Only a visible CEventDlg whose title matches exactly is returned; hidden windows are
    // ignored, and nullptr means none matched.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dlg = qobject_cast<CEventDlg*>(w);
            dlg && dlg->isVisible() && dlg->windowTitle().toStdString() == title)
            return dlg;
    return nullptr;
}
