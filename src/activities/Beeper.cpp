/*
 * Plays a clamped sine tone through the default audio output: a QAudioSink reads a QBuffer over
 * generated 16-bit samples. A single-shot guard timer bounds how long the tone may run. When the
 * sink goes idle the guard is restarted to let the device's buffer drain, and a sink that stops on
 * its own also ends the tone; both paths go through Done, which calls Stop and then emits
 * Finished. Stop moves the sink out and disconnects it, so IsBeeping turns false and callbacks
 * from an older sink find a different pointer. Without a device that supports the format, or when
 * the sink fails to start, the configured bell runs and Finished is queued.
 */
#include "Beeper.h"

#include "MyLog.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace Orrin {

namespace {
// 44.1 kHz mono Int16, the format checked with isFormatSupported before any samples are made.
constexpr int kSampleRate = 44100;
constexpr int kFadeMs = 5;
// How long past its length a tone may run before it is cut (a stalled device).
constexpr int kGuardMs = 2000;
// After the device's buffer has played out.
constexpr int kTailMs = 50;
} // namespace

// A frequency of 0 keeps the duration unchanged and means silence. Otherwise each value is raised
// to its floor, so (10, 20) becomes (20, 50).
BeepTone ClampBeep(unsigned frequencyHz, unsigned durationMs) {
    if (frequencyHz == 0) return {0, durationMs};
    return {std::max(frequencyHz, 20u), std::max(durationMs, 50u)};
}

QByteArray MakeSineTone(unsigned frequencyHz, unsigned durationMs, int sampleRate) {
    // 64-bit arithmetic, so long durations cannot overflow. For example, 500 ms at 44100 Hz gives
    // 22050 samples (44100 bytes). The fade is 5 ms, which is 220 samples at this rate, but never
    // more than half the count, so the ramps of a short tone do not overlap.
    const auto count = static_cast<std::int64_t>(durationMs) * sampleRate / 1000;
    const auto fade =
        std::min<std::int64_t>(static_cast<std::int64_t>(kFadeMs) * sampleRate / 1000, count / 2);
    QByteArray bytes(static_cast<qsizetype>(count * 2), Qt::Uninitialized);
    const double step = 2.0 * std::numbers::pi * frequencyHz / sampleRate;
    for (std::int64_t i = 0; i < count; ++i) {
        // Peak at half of full scale. Inside the fade the gain rises linearly with the distance to
        // the nearer end: sample 110 of a 220-sample fade plays at 0.5 * 110 / 220 = 0.25.
        double gain = 0.5;
        const std::int64_t edge = std::min(i, count - 1 - i);
        if (edge < fade) gain *= static_cast<double>(edge) / static_cast<double>(fade);
        const auto sample =
            static_cast<std::int16_t>(std::lround(gain * 32767.0 * std::sin(step * static_cast<double>(i))));
        // The sample is written as two bytes, low byte first, which makes it little-endian.
        const auto u = static_cast<std::uint16_t>(sample);
        bytes[static_cast<qsizetype>(2 * i)] = static_cast<char>(u & 0xFF);
        bytes[static_cast<qsizetype>(2 * i + 1)] = static_cast<char>(u >> 8);
    }
    return bytes;
}

Beeper::Beeper(QObject* parent) : QObject(parent) {}

Beeper::~Beeper() {
    // A sink that still exists is stopped before the members that own it and its buffer are
    // destroyed.
    if (m_sink) m_sink->stop();
}

Beeper::EResult Beeper::Beep(unsigned frequencyHz, unsigned durationMs) {
    // Cuts any running tone without emitting Finished for it, so a Beep reports only its own
    // tone's end.
    Stop();
    const BeepTone tone = ClampBeep(frequencyHz, durationMs);
    if (tone.frequency_hz == 0) {
        // Queued, so Finished arrives after Beep has returned, even for silence.
        QTimer::singleShot(0, this, &Beeper::Finished);
        return EResult::silent;
    }

    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isNull() && device.isFormatSupported(format)) {
        m_samples = MakeSineTone(tone.frequency_hz, tone.duration_ms, kSampleRate);
        // The buffer reads m_samples in place, so m_samples must outlive it. The next Beep
        // replaces m_samples only after Stop has released the buffer.
        m_buffer = std::make_unique<QBuffer>(&m_samples);
        m_buffer->open(QIODevice::ReadOnly);
        m_sink = std::make_unique<QAudioSink>(device, format);
        // format is captured by value so the handler can turn the sink's buffer size into a
        // duration.
        connect(m_sink.get(), &QAudioSink::stateChanged, this, [this, format](QAudio::State state) {
            if (state == QAudio::StoppedState) {
                // Only a failing device stops the sink on its own.
                QTimer::singleShot(0, this, [this, sink = m_sink.get()] {
                    if (m_sink.get() == sink) Done(); // not a newer tone's
                });
            } else if (state == QAudio::IdleState) {
                // Every sample has gone to the device, whose buffer still
                // holds the end of the tone: stopping now would cut it off.
                const qint64 bufferedMs = format.durationForBytes(m_sink->bufferSize()) / 1000;
                m_guard->start(static_cast<int>(std::clamp<qint64>(bufferedMs, 0, 1000)) + kTailMs);
            }
        });
        // Created before the sink starts, because the IdleState handler restarts this timer.
        m_guard = std::make_unique<QTimer>();
        m_guard->setSingleShot(true);
        connect(m_guard.get(), &QTimer::timeout, this, &Beeper::Done);
        // The tone's length, capped at 600000 ms, plus kGuardMs: a stalled device playing a 1000
        // ms tone is cut after 3000 ms.
        m_guard->start(static_cast<int>(std::min(tone.duration_ms, 600000u)) + kGuardMs);
        m_sink->start(m_buffer.get());
        // An error or an already stopped sink counts as a failure. The code then stops the sink
        // and falls through to the bell.
        if (m_sink->error() == QAudio::NoError && m_sink->state() != QAudio::StoppedState)
            return EResult::tone;
        Brask::LogPrintf("\tBeep: the audio output cannot play (error %d)",
                         static_cast<int>(m_sink->error()));
        Stop();
    }

    Brask::LogPrintf("\tBeep(%u,%u): no audio output, so the desktop bell rings", tone.frequency_hz,
                     tone.duration_ms);
    // m_bell defaults to an empty lambda, so this rings nothing unless SetBell gave a bell. A null
    // function set through SetBell is skipped.
    if (m_bell) m_bell();
    QTimer::singleShot(0, this, &Beeper::Finished);
    return EResult::bell;
}

bool Beeper::IsBeeping() const {
    return m_sink != nullptr;
}

void Beeper::Stop() {
    if (!m_sink) return;
    // Moved out first, so IsBeeping is already false and the pointer check in the deferred stop
    // handler no longer matches.
    auto sink = std::move(m_sink);
    // Disconnected before stop(), so the state change that stop() causes does not reach the
    // handler above.
    sink->disconnect(this);
    sink->stop();
    m_guard.reset();
    m_buffer.reset();
}

void Beeper::Done() {
    // The guard timer and a stop signal can both come due. Only the first of them finds a sink, so
    // Finished is emitted once.
    if (!m_sink) return;
    Stop();
    emit Finished();
}

} // namespace Orrin
