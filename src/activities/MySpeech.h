#pragma once
// Speaks an alarm's text with Qt TextToSpeech (speech-dispatcher where it
// runs, else flite). Speech is always asynchronous: the caller that must
// wait for the end (a hidden event window) waits for Finished instead of
// blocking the user-interface thread. Without an engine every call does
// nothing; the log says so once, at construction.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QTextToSpeech;

namespace Orrin {

class MySpeech final : public QObject {
    Q_OBJECT
public:
    // The engine by name, or the best one present when empty.
    explicit MySpeech(QObject* parent = nullptr, const QString& engine = {});
    ~MySpeech() override;
    MySpeech(const MySpeech&) = delete;
    MySpeech& operator=(const MySpeech&) = delete;

    bool IsAvailable() const { return m_bAvailable; }
    // The voices' names, each logged as "Voice: %s".
    QStringList ListVoices() const;
    // The first voice whose name equals this one without regard to case; an
    // unknown name keeps the current voice.
    void SetVoice(const QString& name);
    // 0 to 100; 100 is the engine's maximum.
    void SetVolume(int volume);
    // Starts speaking and returns at once (a text still being spoken is cut off).
    void SpeakAsync(const QString& text);
    bool IsSpeaking() const;
    void Stop();

signals:
    // The text has been spoken, was stopped, or could not be spoken.
    void Finished();

private:
    std::unique_ptr<QTextToSpeech> m_speech;
    bool m_bAvailable = false;
    bool m_bSpeaking = false;
};

} // namespace Orrin
