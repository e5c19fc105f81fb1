/*
 * Adapts the program's media, speech, launcher and mail services to the event windows'
 * std::string-based interfaces, converting strings to QString and forwarding each call. Media and
 * speech are built only when MediaLoader's program-wide module is present; otherwise the factories
 * return nullptr, ListVoices returns nothing, and Unavailable() reports the loader's error. The
 * player's and voice's notices are bound once to lambdas that look up the wrapper's callback when
 * they fire, so a window may set or replace its callback at any time after construction. Mail goes
 * out through a send job whose finished signal reaches the caller's callback.
 */
#include "EventActivities.h"

#include "CMail.h"
#include "CMailSendJob.h"
#include "LaunchApplication.h"
#include "MailLoader.h"
#include "MediaLoader.h"

#include <QApplication>
#include <QObject>

#include <algorithm>

namespace EventActivities {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Every caller here treats a null result as "no sound or speech" and degrades instead of failing.
Orrin::MediaModule* Media() {
    return Orrin::MediaLoader::Program().Module();
}

class QtMedia final : public IEventMedia {
public:
    explicit QtMedia(std::unique_ptr<Orrin::IMediaPlayer> player) : m_player(std::move(player)) {
        // The lambda reads m_stopped when the player fires, not when it is bound, so a notice set
        // later still arrives and an unset one is skipped.
        m_player->SetStoppedNotify([this] {
            if (m_stopped) m_stopped();
        });
        // The failure reason is dropped, because IEventMedia's failed notice takes no arguments.
        m_player->SetFailedNotify([this](const QString&) {
            if (m_failed) m_failed();
        });
    }
    void SetRepeat(bool repeat) override { m_player->SetRepeat(repeat); }
    bool Open(const std::string& path) override { return m_player->Open(Q(path)); }
    void Play() override { m_player->Play(); }
    void Stop() override { m_player->Stop(); }
    void PauseOrResume() override { m_player->PauseOrResume(); }
    bool IsPlaying() const override { return m_player->IsPlaying(); }
    bool UsesMediaWindow() const override { return m_player->UsesMediaWindow(); }
    void SetStoppedNotify(std::function<void()> notify) override { m_stopped = std::move(notify); }
    void SetFailedNotify(std::function<void()> notify) override { m_failed = std::move(notify); }

private:
    // The player goes first, so nothing it says while going reaches a notice already gone.
    std::function<void()> m_stopped;
    std::function<void()> m_failed;
    std::unique_ptr<Orrin::IMediaPlayer> m_player;
};

class QtSpeech final : public IEventSpeech {
public:
    explicit QtSpeech(std::unique_ptr<Orrin::ISpeechVoice> speech) : m_speech(std::move(speech)) {
        // Bound the same way as QtMedia's notices: m_finished is looked up when speaking ends, so
        // it can be set after construction.
        m_speech->SetFinishedNotify([this] {
            if (m_finished) m_finished();
        });
    }
    bool IsAvailable() const override { return m_speech->IsAvailable(); }
    void SetVoice(const std::string& name) override { m_speech->SetVoice(Q(name)); }
    void SetVolume(int volume) override { m_speech->SetVolume(volume); }
    void SpeakAsync(const std::string& text) override { m_speech->SpeakAsync(Q(text)); }
    bool IsSpeaking() const override { return m_speech->IsSpeaking(); }
    void SetFinishedNotify(std::function<void()> notify) override { m_finished = std::move(notify); }

private:
    std::function<void()> m_finished;
    std::unique_ptr<Orrin::ISpeechVoice> m_speech;
};

} // namespace

DesktopSound::DesktopSound() = default;

DesktopSound::~DesktopSound() = default;

bool DesktopSound::HasAudioOutput() const {
    Orrin::MediaModule* media = Media();
    return media && media->HasAudioOutput();
}

// Picks the first tone player that is not beeping, else appends a new one from the module, so the
// vector grows only to the most beeps ever sounding at once. Returns false without a module, or
// when the player fell back to the bell.
bool DesktopSound::Beep(std::uint32_t frequencyHz, std::uint32_t durationMs) {
    Orrin::MediaModule* media = Media();
    if (!media) return false;
    auto idle =
        std::find_if(m_beepers.begin(), m_beepers.end(),
                     [](const std::unique_ptr<Orrin::ITonePlayer>& tone) { return !tone->IsBeeping(); });
    // The window rings the bell itself when the tone cannot play, and logs it.
    if (idle == m_beepers.end()) idle = m_beepers.insert(m_beepers.end(), media->NewTone());
    return (*idle)->Beep(frequencyHz, durationMs) != Orrin::BeepResult::bell;
}

void DesktopSound::Bell() {
    QApplication::beep();
}

// Empty means sound is available; otherwise the text carries the loader's error for the user.
std::string DesktopSound::Unavailable() const {
    if (Media()) return {};
    return "Sound and speech are not available: " + Orrin::MediaLoader::Program().Error().toStdString();
}

void DesktopLauncher::LaunchAsync(const LaunchRequest& request) {
    LaunchApplicationAsync(Q(request.application), Q(request.arguments), Q(request.name), Q(request.message),
                           request.eventTime);
}

std::string SenderMail::Unavailable() const {
    if (Orrin::MailLoader::Program().Module()) return {};
    return "Mail is not available: " + Orrin::MailLoader::Program().Error().toStdString();
}

void SenderMail::Send(const MailRequest& request, MailDone done) {
    // Without a provider, or when it yields no sender, nothing is sent and done is never called.
    std::shared_ptr<Orrin::CMail> sender = m_sender ? m_sender() : nullptr;
    if (!sender) return;
    Orrin::CMailSendJob* job =
        Orrin::CMailSendJob::StartSend(std::move(sender), {request.name, request.message, request.to,
                                                           request.cc, request.bcc, request.attachments});
    // qApp is the context object rather than a window, so the callback still runs after the window
    // that sent the mail has closed; done is moved into the lambda.
    QObject::connect(job, &Orrin::CMailSendJob::finished, qApp,
                     [done = std::move(done)](int result, const QString& reason) {
                         if (done) done(result, reason.toStdString());
                     });
}

std::unique_ptr<IEventMedia> MakeMedia() {
    Orrin::MediaModule* media = Media();
    return media ? std::make_unique<QtMedia>(media->NewPlayer()) : nullptr;
}

std::unique_ptr<IEventSpeech> MakeSpeech() {
    Orrin::MediaModule* media = Media();
    return media ? std::make_unique<QtSpeech>(media->NewSpeech()) : nullptr;
}

std::vector<std::string> ListVoices() {
    std::vector<std::string> voices;
    Orrin::MediaModule* media = Media();
    if (!media) return voices;
    // A speech object is created only to list the voices and is discarded at the end of the
    // statement.
    for (const QString& voice : media->NewSpeech()->ListVoices())
        voices.push_back(voice.toStdString());
    return voices;
}

std::string Expand(const std::string& text, const std::string& name, const std::string& message,
                   const COleDateTime& eventTime) {
    return ExpandVariables(Q(text), Q(name), Q(message), eventTime).toStdString();
}

} // namespace EventActivities
