#pragma once
// Event windows on fakes: every activity the window starts is written to one
// journal in the order it happens, and each fake answers as the test sets it.

#include "../engine/EngineTestSupport.h"
#include "ActionGate.h"
#include "CAlarm.h"
#include "CEventDlg.h"
#include "CEventDlgFactory.h"
#include "LogWindow.h"
#include "UserMessages.h"

#include <QLocale>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Journal = std::vector<std::string>;

class FakeMedia final : public IEventMedia {
public:
    explicit FakeMedia(Journal& journal) : m_journal(journal) {}
    void SetRepeat(bool on) override { repeat = on; }
    bool Open(const std::string& path) override;
    void Play() override;
    void Stop() override;
    void PauseOrResume() override;
    bool IsPlaying() const override { return playing; }
    bool UsesMediaWindow() const override { return !isWave; }
    void SetStoppedNotify(std::function<void()> notify) override { stopped = std::move(notify); }
    void SetFailedNotify(std::function<void()> notify) override { failed = std::move(notify); }
    // The file came to its end.
    void Finish();

    bool opens = true;
    bool isWave = false;
    bool repeat = false;
    bool playing = false;
    std::function<void()> stopped;
    std::function<void()> failed;

private:
    Journal& m_journal;
};

class FakeSpeech final : public IEventSpeech {
public:
    explicit FakeSpeech(Journal& journal, bool available) : m_journal(journal), m_available(available) {}
    bool IsAvailable() const override { return m_available; }
    void SetVoice(const std::string& name) override;
    void SetVolume(int volume) override;
    void SpeakAsync(const std::string& text) override;
    bool IsSpeaking() const override { return speaking; }
    void SetFinishedNotify(std::function<void()> notify) override { finished = std::move(notify); }
    void Finish();

    bool speaking = false;
    std::function<void()> finished;

private:
    Journal& m_journal;
    bool m_available;
};

class FakeSound final : public IEventSound {
public:
    explicit FakeSound(Journal& journal) : m_journal(journal) {}
    bool HasAudioOutput() const override { return audio; }
    bool Beep(std::uint32_t frequencyHz, std::uint32_t durationMs) override;
    void Bell() override { m_journal.push_back("bell"); }
    std::string Unavailable() const override { return unavailable; }
    bool audio = true;
    std::string unavailable;
    // Runs inside Beep, as nested event processing of a real tone can.
    std::function<void()> duringBeep;

private:
    Journal& m_journal;
};

class FakeLauncher final : public IEventLauncher {
public:
    explicit FakeLauncher(Journal& journal) : m_journal(journal) {}
    void LaunchAsync(const LaunchRequest& request) override;

private:
    Journal& m_journal;
};

class FakeMail final : public IEventMail {
public:
    explicit FakeMail(Journal& journal) : m_journal(journal) {}
    void Send(const MailRequest& request, MailDone done) override;
    std::string Unavailable() const override { return unavailable; }
    std::vector<MailRequest> sent;
    std::string unavailable;
    MailDone pending; // answered by the test

private:
    Journal& m_journal;
};

class EventDlgTest : public EngineTest {
protected:
    EventDlgTest();
    ~EventDlgTest() override;

    // A daily alarm from 2024-05-06 09:00 with a plain message.
    CAlarm& MakeAlarm(const std::string& name = "Tea");
    // The alarm's event as the document raises it, with the activities run.
    CEventDlg& Fire(CAlarm& alarm);
    // A test window of the alarm, activities run.
    CEventDlg& Test(CAlarm& alarm);
    // Runs what the window posted to itself and deletes what went.
    static void Settle();
    static CEventDlg* OpenWindow(const std::string& title);

    Journal journal;
    FakeSound sound{journal};
    FakeLauncher launcher{journal};
    FakeMail mail{journal};
    FakeMedia* media = nullptr;   // the last window's
    FakeSpeech* speech = nullptr; // the last window's
    bool mediaOpens = true;
    bool mediaIsWave = false;
    bool speechAvailable = true;
    bool withMail = true;
    IEventMail* realMail = nullptr; // the program's sender instead of the fake
    Orrin::LogWindow log{false};
    // The approvals as the settings hold them.
    std::vector<std::string> storedApprovals;
    bool storingWorks = true;
    ActionApprovals approvals{{[this] { return storedApprovals; },
                               [this](const std::vector<std::string>& keys) {
                                   if (storingWorks) storedApprovals = keys;
                                   return storingWorks;
                               }}};
    ActionGate gate{approvals, &log};
    std::string fileName = "/home/user/alarms.alarm";
    // Fire and Test approve the alarm's actions first, as the property sheet's OK does.
    bool approveActions = true;
    RecordingMessageSink messages;
    int closedNotices = 0;
    std::vector<std::string> edited;
    std::unique_ptr<CEventDlgFactory> factory;
    std::vector<std::unique_ptr<CAlarm>> alarms;
    std::unique_ptr<IEventWindow> testWindow;
};
