#pragma once
// The alarm's beep: a sine tone of the alarm's frequency and length played
// into the default audio output. It never blocks: Beep returns at once and
// Finished follows when the tone has ended. Without an audio output the
// desktop's bell rings instead, so the event still makes itself heard.

#include "MediaModule.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>

class QAudioSink;
class QBuffer;
class QTimer;

namespace Orrin {

// The tone actually played: at least 20 Hz and 50 ms; 0 Hz means silence.
struct BeepTone {
    unsigned frequency_hz;
    unsigned duration_ms;
};
BeepTone ClampBeep(unsigned frequencyHz, unsigned durationMs);

// Signed 16-bit little-endian mono samples of a sine tone, with a few
// milliseconds of fade at both ends so the tone starts and stops without a click.
QByteArray MakeSineTone(unsigned frequencyHz, unsigned durationMs, int sampleRate);

class Beeper final : public QObject {
    Q_OBJECT
public:
    // bell: no audio output, the bell given by SetBell rang.
    using EResult = BeepResult;

    explicit Beeper(QObject* parent = nullptr);
    ~Beeper() override;
    Beeper(const Beeper&) = delete;
    Beeper& operator=(const Beeper&) = delete;

    // What rings when there is no audio output: the program passes in the
    // desktop's bell; without one, nothing rings.
    void SetBell(std::function<void()> bell) { m_bell = std::move(bell); }

    // Starts the tone (a running one is cut short) and returns at once.
    // Finished is emitted for every result, later, from the event loop.
    EResult Beep(unsigned frequencyHz, unsigned durationMs);
    bool IsBeeping() const;
    void Stop();

signals:
    void Finished();

private:
    void Done();

    std::function<void()> m_bell = [] {};
    std::unique_ptr<QAudioSink> m_sink;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QTimer> m_guard;
    QByteArray m_samples;
};

} // namespace Orrin
