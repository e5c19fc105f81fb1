#pragma once
// Plays an alarm's media file with Qt Multimedia, repeating it until stopped
// when asked. Wave files take the wave path: no media controls in the event
// window, and a repeating wave loops without a gap. Every other file is
// "played through a media window" in the caller's terms: the window keeps a
// pause/resume button for it.
//
// Loading is asynchronous: Open refuses what can never play (no audio output,
// no readable file), and a file that turns out unplayable later is reported
// once through MediaFailed, so the caller can fall back to the beep.

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QSoundEffect;

namespace Orrin {

class PlayMedia final : public QObject {
    Q_OBJECT
public:
    explicit PlayMedia(QObject* parent = nullptr);
    ~PlayMedia() override;
    PlayMedia(const PlayMedia&) = delete;
    PlayMedia& operator=(const PlayMedia&) = delete;

    // Whether the system has an audio output at all (the event beeps otherwise).
    static bool HasAudioOutput();
    // The path ends in ".wav", compared without regard to case.
    static bool IsWavePath(const QString& path);

    // Before Open: only then does a repeating wave loop without a gap.
    void SetRepeat(bool repeat);
    bool GetRepeat() const { return m_bRepeat; }

    // Closes the previous media and prepares this one. False (and the reason
    // in GetError) when there is no audio output or the file cannot be read.
    [[nodiscard]] bool Open(const QString& path);
    void Play();
    // Stops and rewinds; emits no MediaStopped.
    void Stop();
    // Media: pause when playing, resume when paused, play when stopped.
    // Wave file: stop when playing, else play again from the start.
    void PauseOrResume();
    bool IsPlaying() const;
    // False for a wave file, which has no media controls.
    bool UsesMediaWindow() const { return !m_bWave; }
    const QString& GetPath() const { return m_path; }
    const QString& GetError() const { return m_error; }

signals:
    // The media played to its end and does not repeat.
    void MediaStopped();
    // The opened file cannot be played after all (format, device); the player
    // has stopped. Emitted at most once per Open.
    void MediaFailed(const QString& reason);

private:
    void Fail(const QString& reason);
    void Restart();
    void CheckRepeat();
    void Reopen();
    void StartPlayer();
    void Close();
    void OpenPlayer();
    void FallBackToPlayer();

    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QSoundEffect> m_effect; // the wave path
    QString m_path;
    QString m_error;
    bool m_bWave = false;
    bool m_bRepeat = false;
    bool m_bFailed = false;
    bool m_bStopping = false;
    bool m_bPlayWanted = false;
    // Repeat watchdog: a player found stopped this many checks in a row is
    // opened afresh (each check first tries to start it over).
    static constexpr int kWatchdogMs = 250;
    static constexpr int kChecksBeforeReopen = 3;
    QTimer m_watchdog;
    int m_stalledChecks = 0;
    qint64 m_lastPosition = -1;
};

} // namespace Orrin
