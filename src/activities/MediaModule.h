#pragma once
// Sound and speech as the program sees them: Qt Multimedia and Qt TextToSpeech
// with the sound server's and codecs' libraries cost megabytes of memory and
// time at start-up, yet most runs never play a sound. So they live in a module
// (belvane_media) that MediaLoader loads at the first sound, speech or voice
// list; the program itself links neither. Nothing crosses the module's border
// but these abstract classes and std::function notices: no Qt signals, whose
// meta-objects would have to be shared between the two.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Orrin {

// What a beep did.
enum class BeepResult {
    silent, // 0 Hz: nothing to play
    tone,   // the tone is playing
    bell,   // no audio output: the caller rings the desktop's bell
};

// A media file (PlayMedia).
class IMediaPlayer {
public:
    virtual ~IMediaPlayer() = default;
    virtual void SetRepeat(bool repeat) = 0;
    // False (and the reason in Error) when there is no audio output or the file cannot be read.
    virtual bool Open(const QString& path) = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void PauseOrResume() = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool UsesMediaWindow() const = 0;
    virtual QString Error() const = 0;
    // The media played to its end and does not repeat.
    virtual void SetStoppedNotify(std::function<void()> notify) = 0;
    // The opened file cannot be played after all (at most once per Open).
    virtual void SetFailedNotify(std::function<void(const QString& reason)> notify) = 0;
};

// A speech voice (MySpeech).
class ISpeechVoice {
public:
    virtual ~ISpeechVoice() = default;
    virtual bool IsAvailable() const = 0;
    virtual QStringList ListVoices() const = 0;
    virtual void SetVoice(const QString& name) = 0;
    virtual void SetVolume(int volume) = 0;
    virtual void SpeakAsync(const QString& text) = 0;
    virtual bool IsSpeaking() const = 0;
    virtual void Stop() = 0;
    // The text has been spoken, was stopped, or could not be spoken.
    virtual void SetFinishedNotify(std::function<void()> notify) = 0;
};

// A sine tone (Beeper); it never rings the bell itself.
class ITonePlayer {
public:
    virtual ~ITonePlayer() = default;
    virtual BeepResult Beep(unsigned frequencyHz, unsigned durationMs) = 0;
    virtual bool IsBeeping() const = 0;
    virtual void Stop() = 0;
    // Follows every Beep, later, from the event loop.
    virtual void SetFinishedNotify(std::function<void()> notify) = 0;
};

class MediaModule {
public:
    virtual ~MediaModule() = default;
    // Whether the system has an audio output at all (events beep otherwise).
    virtual bool HasAudioOutput() const = 0;
    virtual std::unique_ptr<IMediaPlayer> NewPlayer() = 0;
    // The engine by name, or the best one present when empty.
    virtual std::unique_ptr<ISpeechVoice> NewSpeech(const QString& engine = {}) = 0;
    virtual std::unique_ptr<ITonePlayer> NewTone() = 0;
};

// Where the module's log lines go: the program's log.
using MediaLogSink = void (*)(const char* line);

// The module exports one function of this type, named kMediaModuleEntry. It
// returns nullptr when the caller was built against another version of these
// classes (a module left over from another build).
using MediaModuleEntry = MediaModule* (*)(int version, MediaLogSink log);
inline constexpr const char* kMediaModuleEntry = "belvane_media_module";
// Raised whenever a class above changes.
inline constexpr int kMediaModuleVersion = 1;

// The module's classes as plain objects, for the module's entry and for tests
// that link them directly.
MediaModule& LinkedMediaModule();

} // namespace Orrin
