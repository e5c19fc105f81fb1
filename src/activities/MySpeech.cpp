/*
 * Wraps Qt TextToSpeech in a QObject that picks a working engine at construction and turns the
 * engine's state changes into one Finished notice per spoken text. The constructor tries the named
 * engine, or else speechd, then flite, then the rest, and keeps the first that loads without
 * error. With none, every method returns at once. m_bSpeaking ties SpeakAsync, Stop and the state
 * handler together: it is set before say, and it is cleared only when the engine leaves Speaking
 * for a state other than Paused, which is when Finished is emitted.
 */
#include "MySpeech.h"

#include "MyLog.h"

#include <algorithm>

#include <QTextToSpeech>
#include <QTimer>
#include <QVoice>

namespace Orrin {

namespace {

// speech-dispatcher speaks with the user's own voices when its daemon runs;
// flite needs no daemon. Other engines come after.
QStringList EnginesToTry(const QString& engine) {
    // A named engine is tried alone, with no fallback to the others.
    if (!engine.isEmpty()) return {engine};
    QStringList engines = QTextToSpeech::availableEngines();
    QStringList ordered;
    for (const char* preferred : {"speechd", "flite"}) {
        const QString name = QString::fromLatin1(preferred);
        // removeAll both tests for the name and drops it, so a preferred engine is not listed
        // twice; e.g. available {flite, x, speechd} gives {speechd, flite, x}.
        if (engines.removeAll(name) > 0) ordered << name;
    }
    return ordered + engines;
}

// Every voice of the engine: a voice list belongs to one locale.
template <typename Visit>
void ForEachVoice(QTextToSpeech& speech, Visit visit) {
    const QLocale current = speech.locale();
    QList<QLocale> locales = speech.availableLocales();
    // An engine that reports no locales still has the voices of its current locale visited.
    if (locales.isEmpty()) locales << current;
    for (const QLocale& locale : locales) {
        if (locale != speech.locale()) speech.setLocale(locale);
        for (const QVoice& voice : speech.availableVoices()) {
            // A visitor that returns true ends the walk early and leaves the engine in the locale
            // where it stopped, which SetVoice relies on to keep the chosen voice's locale.
            if (visit(locale, voice)) return;
        }
    }
    // Only after a full walk is the locale restored, so ListVoices leaves the speaking locale as
    // it was.
    if (speech.locale() != current) speech.setLocale(current);
}

} // namespace

MySpeech::MySpeech(QObject* parent, const QString& engine) : QObject(parent) {
    for (const QString& name : EnginesToTry(engine)) {
        auto speech = std::make_unique<QTextToSpeech>(name);
        // The engine must report the requested name and no error; otherwise the next candidate is
        // tried.
        if (speech->engine() == name && speech->state() != QTextToSpeech::Error) {
            m_speech = std::move(speech);
            break;
        }
    }
    m_bAvailable = m_speech != nullptr;
    Brask::LogPrintf("Speech %s installed", m_bAvailable ? "is" : "is NOT");
    if (!m_bAvailable) return;
    connect(m_speech.get(), &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
        if (state == QTextToSpeech::Speaking) return;
        if (state == QTextToSpeech::Error)
            Brask::LogPrintf("\tSpeech failed: %s", m_speech->errorString().toUtf8().constData());
        // Paused is not an end. Any other state after speaking emits Finished once, and the flag
        // keeps state changes with no text pending from emitting it.
        if (m_bSpeaking && state != QTextToSpeech::Paused) {
            m_bSpeaking = false;
            emit Finished();
        }
    });
}

MySpeech::~MySpeech() {
    if (m_speech) {
        // Disconnected before stopping, so the stop's state change cannot reach the handler of an
        // object being destroyed.
        m_speech->disconnect(this);
        m_speech->stop(QTextToSpeech::BoundaryHint::Immediate);
    }
}

QStringList MySpeech::ListVoices() const {
    QStringList names;
    if (!m_bAvailable) return names;
    ForEachVoice(*m_speech, [&names](const QLocale&, const QVoice& voice) {
        // The same name can appear under several locales; it is listed and logged only once.
        if (!names.contains(voice.name())) {
            names << voice.name();
            Brask::LogPrintf("Voice: %s", voice.name().toUtf8().constData());
        }
        return false;
    });
    return names;
}

void MySpeech::SetVoice(const QString& name) {
    if (!m_bAvailable) return;
    bool found = false;
    ForEachVoice(*m_speech, [&](const QLocale& locale, const QVoice& voice) {
        if (voice.name().compare(name, Qt::CaseInsensitive) != 0) return false;
        if (m_speech->locale() != locale) m_speech->setLocale(locale);
        m_speech->setVoice(voice);
        found = true;
        // setVoice may not take effect; a name that differs afterwards is only logged.
        if (m_speech->voice().name() != voice.name())
            Brask::LogPrintf("Unable to set voice \"%s\"", name.toUtf8().constData());
        return true;
    });
    if (!found) Brask::LogPrintf("\tNo voice \"%s\": the default voice speaks", name.toUtf8().constData());
}

void MySpeech::SetVolume(int volume) {
    if (!m_bAvailable) return;
    // e.g. 150 clamps to 100 and becomes 1.0; 40 becomes 0.4.
    m_speech->setVolume(std::clamp(volume, 0, 100) / 100.0);
}

void MySpeech::SpeakAsync(const QString& text) {
    if (!m_bAvailable) return;
    Brask::LogPrintf("\tSpeak: \"%s\"", text.toUtf8().constData());
    if (m_bSpeaking) Stop();
    if (text.trimmed().isEmpty()) {
        // Nothing to say: the engine would never report an end.
        QTimer::singleShot(0, this, &MySpeech::Finished);
        return;
    }
    m_bSpeaking = true;
    m_speech->say(text);
}

bool MySpeech::IsSpeaking() const {
    return m_bSpeaking;
}

void MySpeech::Stop() {
    if (!m_bAvailable || !m_bSpeaking) return;
    // m_bSpeaking is not cleared here: the engine's resulting state change clears it and emits
    // Finished.
    m_speech->stop(QTextToSpeech::BoundaryHint::Immediate);
}

} // namespace Orrin
