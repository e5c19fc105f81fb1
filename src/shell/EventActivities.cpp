#include "EventActivities.h"

#include "Beeper.h"
#include "CMail.h"
#include "CMailSendJob.h"
#include "LaunchApplication.h"
#include "MySpeech.h"
#include "PlayMedia.h"

#include <QApplication>
#include <QObject>

#include <algorithm>

namespace EventActivities {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

class QtMedia final : public IEventMedia {
public:
    QtMedia() {
        QObject::connect(&m_player, &Orrin::PlayMedia::MediaStopped, &m_player, [this] {
            if (m_stopped) m_stopped();
        });
        QObject::connect(&m_player, &Orrin::PlayMedia::MediaFailed, &m_player, [this] {
            if (m_failed) m_failed();
        });
    }
    void SetRepeat(bool repeat) override { m_player.SetRepeat(repeat); }
    bool Open(const std::string& path) override { return m_player.Open(Q(path)); }
    void Play() override { m_player.Play(); }
    void Stop() override { m_player.Stop(); }
    void PauseOrResume() override { m_player.PauseOrResume(); }
    bool IsPlaying() const override { return m_player.IsPlaying(); }
    bool UsesMediaWindow() const override { return m_player.UsesMediaWindow(); }
    void SetStoppedNotify(std::function<void()> notify) override { m_stopped = std::move(notify); }
    void SetFailedNotify(std::function<void()> notify) override { m_failed = std::move(notify); }

private:
    // The player goes first, so nothing it says while going reaches a notice already gone.
    std::function<void()> m_stopped;
    std::function<void()> m_failed;
    Orrin::PlayMedia m_player;
};

class QtSpeech final : public IEventSpeech {
public:
    QtSpeech() {
        QObject::connect(&m_speech, &Orrin::MySpeech::Finished, &m_speech, [this] {
            if (m_finished) m_finished();
        });
    }
    bool IsAvailable() const override { return m_speech.IsAvailable(); }
    void SetVoice(const std::string& name) override { m_speech.SetVoice(Q(name)); }
    void SetVolume(int volume) override { m_speech.SetVolume(volume); }
    void SpeakAsync(const std::string& text) override { m_speech.SpeakAsync(Q(text)); }
    bool IsSpeaking() const override { return m_speech.IsSpeaking(); }
    void SetFinishedNotify(std::function<void()> notify) override { m_finished = std::move(notify); }

private:
    std::function<void()> m_finished;
    Orrin::MySpeech m_speech;
};

} // namespace

DesktopSound::DesktopSound() = default;

DesktopSound::~DesktopSound() = default;

bool DesktopSound::HasAudioOutput() const {
    return Orrin::PlayMedia::HasAudioOutput();
}

bool DesktopSound::Beep(std::uint32_t frequencyHz, std::uint32_t durationMs) {
    auto idle = std::find_if(m_beepers.begin(), m_beepers.end(),
                             [](const std::unique_ptr<Orrin::Beeper>& beeper) { return !beeper->IsBeeping(); });
    if (idle == m_beepers.end()) {
        // No bell of its own: the window rings the bell itself when the tone cannot play, and logs it.
        auto beeper = std::make_unique<Orrin::Beeper>();
        idle = m_beepers.insert(m_beepers.end(), std::move(beeper));
    }
    return (*idle)->Beep(frequencyHz, durationMs) != Orrin::Beeper::EResult::bell;
}

void DesktopSound::Bell() {
    QApplication::beep();
}

void DesktopLauncher::LaunchAsync(const LaunchRequest& request) {
    LaunchApplicationAsync(Q(request.application), Q(request.arguments), Q(request.name), Q(request.message),
                           request.eventTime);
}

void SenderMail::Send(const MailRequest& request, std::function<void(int result)> done) {
    std::shared_ptr<Orrin::CMail> sender = m_sender ? m_sender() : nullptr;
    if (!sender) return;
    Orrin::CMailSendJob* job =
        Orrin::CMailSendJob::StartSend(std::move(sender), {request.name, request.message, request.to,
                                                           request.cc, request.bcc, request.attachments});
    QObject::connect(job, &Orrin::CMailSendJob::finished, qApp, [done = std::move(done)](int result) {
        if (done) done(result);
    });
}

std::unique_ptr<IEventMedia> MakeMedia() {
    return std::make_unique<QtMedia>();
}

std::unique_ptr<IEventSpeech> MakeSpeech() {
    return std::make_unique<QtSpeech>();
}

std::string Expand(const std::string& text, const std::string& name, const std::string& message,
                   const COleDateTime& eventTime) {
    return ExpandVariables(Q(text), Q(name), Q(message), eventTime).toStdString();
}

} // namespace EventActivities
