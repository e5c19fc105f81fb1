// The module's classes over PlayMedia, MySpeech and Beeper: the Qt signals
// become the notices the program set.

#include "Beeper.h"
#include "MediaModule.h"
#include "MySpeech.h"
#include "PlayMedia.h"

namespace Orrin {

namespace {

// Adapts PlayMedia to IMediaPlayer. Every call goes straight through, and the player's
// MediaStopped and MediaFailed signals become the two stored callbacks, so no Qt signal crosses
// the interface.
class Player final : public IMediaPlayer {
public:
    Player() {
        // The connection's context is m_player itself, so the connection ends when the player is
        // destroyed. While no callback is set, the signal does nothing.
        QObject::connect(&m_player, &PlayMedia::MediaStopped, &m_player, [this] {
            if (m_stopped) m_stopped();
        });
        QObject::connect(&m_player, &PlayMedia::MediaFailed, &m_player, [this](const QString& reason) {
            if (m_failed) m_failed(reason);
        });
    }
    void SetRepeat(bool repeat) override { m_player.SetRepeat(repeat); }
    bool Open(const QString& path) override { return m_player.Open(path); }
    void Play() override { m_player.Play(); }
    void Stop() override { m_player.Stop(); }
    void PauseOrResume() override { m_player.PauseOrResume(); }
    bool IsPlaying() const override { return m_player.IsPlaying(); }
    bool UsesMediaWindow() const override { return m_player.UsesMediaWindow(); }
    QString Error() const override { return m_player.GetError(); }
    // A new callback replaces the old one from the next signal on; an empty function silences the
    // signal.
    void SetStoppedNotify(std::function<void()> notify) override { m_stopped = std::move(notify); }
    void SetFailedNotify(std::function<void(const QString&)> notify) override {
        m_failed = std::move(notify);
    }

private:
    // The player goes first, so nothing it says while going reaches a notice already gone.
    std::function<void()> m_stopped;
    std::function<void(const QString&)> m_failed;
    PlayMedia m_player;
};

// The same adapter for MySpeech. The engine name is passed on at construction, and Finished
// becomes the stored callback.
class Voice final : public ISpeechVoice {
public:
    explicit Voice(const QString& engine) : m_speech(nullptr, engine) {
        QObject::connect(&m_speech, &MySpeech::Finished, &m_speech, [this] {
            if (m_finished) m_finished();
        });
    }
    // Every query and command is forwarded unchanged to m_speech.
    bool IsAvailable() const override { return m_speech.IsAvailable(); }
    QStringList ListVoices() const override { return m_speech.ListVoices(); }
    void SetVoice(const QString& name) override { m_speech.SetVoice(name); }
    void SetVolume(int volume) override { m_speech.SetVolume(volume); }
    void SpeakAsync(const QString& text) override { m_speech.SpeakAsync(text); }
    bool IsSpeaking() const override { return m_speech.IsSpeaking(); }
    void Stop() override { m_speech.Stop(); }
    void SetFinishedNotify(std::function<void()> notify) override { m_finished = std::move(notify); }

private:
    std::function<void()> m_finished;
    // Declared after m_finished, so it is destroyed first, and a Finished sent while it goes never
    // reaches a destroyed callback.
    MySpeech m_speech;
};

// The same adapter for Beeper. Its Finished signal becomes the stored callback.
class Tone final : public ITonePlayer {
public:
    Tone() {
        QObject::connect(&m_beeper, &Beeper::Finished, &m_beeper, [this] {
            if (m_finished) m_finished();
        });
    }
    // Beeper's own result is returned unchanged, so the caller sees whatever Beeper reports.
    BeepResult Beep(unsigned frequencyHz, unsigned durationMs) override {
        return m_beeper.Beep(frequencyHz, durationMs);
    }
    bool IsBeeping() const override { return m_beeper.IsBeeping(); }
    void Stop() override { m_beeper.Stop(); }
    void SetFinishedNotify(std::function<void()> notify) override { m_finished = std::move(notify); }

private:
    std::function<void()> m_finished;
    // Declared last for the same reason as m_player: it is destroyed before the callback it may
    // call.
    Beeper m_beeper;
};

// Each New call returns a new object that the caller owns. HasAudioOutput asks PlayMedia's static
// check, so no player has to be built first.
class Linked final : public MediaModule {
public:
    bool HasAudioOutput() const override { return PlayMedia::HasAudioOutput(); }
    std::unique_ptr<IMediaPlayer> NewPlayer() override { return std::make_unique<Player>(); }
    std::unique_ptr<ISpeechVoice> NewSpeech(const QString& engine) override {
        return std::make_unique<Voice>(engine);
    }
    std::unique_ptr<ITonePlayer> NewTone() override { return std::make_unique<Tone>(); }
};

} // namespace

// One instance for the process, built at the first call; the module's entry and tests both get
// this same object.
MediaModule& LinkedMediaModule() {
    static Linked module;
    return module;
}

} // namespace Orrin
