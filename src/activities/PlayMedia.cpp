#include "PlayMedia.h"

#include "MyLog.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace Orrin {

PlayMedia::PlayMedia(QObject* parent) : QObject(parent) {
    // The player does not always start over when told to at its end (the
    // request can come too early or be lost), so while a repeat is wanted
    // this checks now and then that it still plays, and restarts it if not.
    m_watchdog.setInterval(kWatchdogMs);
    connect(&m_watchdog, &QTimer::timeout, this, &PlayMedia::CheckRepeat);
}

PlayMedia::~PlayMedia() {
    // Silence first, so that nothing is heard after the owner is gone.
    Close();
}

void PlayMedia::Close() {
    m_watchdog.stop();
    m_bStopping = true;
    if (m_effect) {
        m_effect->disconnect(this);
        m_effect->stop();
        m_effect.reset();
    }
    if (m_player) {
        m_player->disconnect(this);
        m_player->stop();
        m_player.reset();
        m_output.reset();
    }
    m_bStopping = false;
}

bool PlayMedia::HasAudioOutput() {
    return !QMediaDevices::defaultAudioOutput().isNull();
}

bool PlayMedia::IsWavePath(const QString& path) {
    return path.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive);
}

void PlayMedia::SetRepeat(bool repeat) {
    m_bRepeat = repeat;
    if (m_effect) m_effect->setLoopCount(repeat ? QSoundEffect::Infinite : 1);
}

bool PlayMedia::Open(const QString& path) {
    Close();
    m_path = path;
    m_bWave = IsWavePath(path);
    m_bFailed = false;
    m_bPlayWanted = false;
    m_error.clear();

    if (!HasAudioOutput()) {
        m_error = QStringLiteral("no audio output");
        Brask::LogPrintf("\tPlayMedia::Open(%s): no audio output", path.toUtf8().constData());
        return false;
    }
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        m_error = QStringLiteral("cannot read the file");
        Brask::LogPrintf("\tPlayMedia::Open(%s): cannot read the file", path.toUtf8().constData());
        return false;
    }

    if (m_bWave && m_bRepeat) {
        // A repeating wave plays straight into an audio stream, which loops
        // without a gap and reliably (a media player that starts over after
        // its end loses the sound now and then). A single pass goes to the
        // media player: the sound effect cuts off the end of its last pass.
        m_effect = std::make_unique<QSoundEffect>();
        m_effect->setLoopCount(m_bRepeat ? QSoundEffect::Infinite : 1);
        connect(m_effect.get(), &QSoundEffect::statusChanged, this, [this] {
            if (m_effect->status() == QSoundEffect::Error) FallBackToPlayer();
        });
        connect(m_effect.get(), &QSoundEffect::playingChanged, this, [this] {
            if (!m_effect->isPlaying() && !m_bStopping && !m_bFailed &&
                m_effect->status() == QSoundEffect::Ready)
                emit MediaStopped();
        });
        m_effect->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
        return true;
    }
    OpenPlayer();
    return true;
}

void PlayMedia::FallBackToPlayer() {
    // The wave path reads plain PCM only; the media player decodes the rest.
    Brask::LogPrintf("\tPlayMedia: %s is played by the media player", m_path.toUtf8().constData());
    m_effect->disconnect(this);
    m_effect.release()->deleteLater(); // this runs in one of its signals
    OpenPlayer();
    if (m_bPlayWanted) StartPlayer();
}

void PlayMedia::OpenPlayer() {
    m_output = std::make_unique<QAudioOutput>();
    m_player = std::make_unique<QMediaPlayer>();
    m_player->setAudioOutput(m_output.get());
    connect(m_player.get(), &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& text) { Fail(text); });
    connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::InvalidMedia)
                    Fail(QStringLiteral("the file cannot be played"));
                else if (status == QMediaPlayer::EndOfMedia && !m_bStopping && !m_bFailed) {
                    // The player's own looping (setLoops) is no more reliable than
                    // starting over here, and this way each pass is seen.
                    // A fresh player for each pass: on some back ends one that
                    // reached its end plays again only now and then.
                    if (m_bRepeat)
                        QTimer::singleShot(0, this, &PlayMedia::Reopen);
                    else
                        emit MediaStopped();
                }
            });
    connect(m_player.get(), &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) {
                // Stopped by itself (not by Stop) while a repeat is wanted.
                if (state == QMediaPlayer::StoppedState && m_bRepeat && m_bPlayWanted && !m_bStopping &&
                    !m_bFailed)
                    QTimer::singleShot(0, this, &PlayMedia::Restart);
            });
    m_player->setSource(QUrl::fromLocalFile(QFileInfo(m_path).absoluteFilePath()));
}

void PlayMedia::Fail(const QString& reason) {
    if (m_bFailed) return;
    m_bFailed = true;
    m_error = reason.isEmpty() ? QStringLiteral("the file cannot be played") : reason;
    Brask::LogPrintf("\tPlayMedia: %s cannot be played: %s", m_path.toUtf8().constData(),
                     m_error.toUtf8().constData());
    Stop();
    emit MediaFailed(m_error);
}

void PlayMedia::Restart() {
    // Nothing to do when it was paused on purpose or stopped by Stop (which
    // clears m_bPlayWanted). At its end the player may still say it plays.
    if (!m_player || m_bFailed || !m_bRepeat || !m_bPlayWanted ||
        m_player->playbackState() == QMediaPlayer::PausedState)
        return;
    m_player->setPosition(0);
    m_player->play();
}

void PlayMedia::CheckRepeat() {
    if (!m_player || m_bFailed || !m_bRepeat || !m_bPlayWanted) {
        m_watchdog.stop();
        return;
    }
    // Paused on purpose, or playing and moving on: all is well. A player that
    // says it plays while its position stands still is stuck at the end.
    const QMediaPlayer::PlaybackState state = m_player->playbackState();
    const qint64 position = m_player->position();
    const bool moving = position != m_lastPosition;
    m_lastPosition = position;
    if (state == QMediaPlayer::PausedState || (state == QMediaPlayer::PlayingState && moving)) {
        m_stalledChecks = 0;
        return;
    }
    if (++m_stalledChecks < kChecksBeforeReopen) {
        Restart();
        return;
    }
    // Starting over did not take: open the file afresh.
    Brask::LogPrintf("\tPlayMedia: %s did not start over, opening it again", m_path.toUtf8().constData());
    Reopen();
}

void PlayMedia::Reopen() {
    if (!m_player || m_bFailed || !m_bRepeat || !m_bPlayWanted) return;
    m_stalledChecks = 0;
    m_player->disconnect(this);
    m_player->stop();
    m_player.reset();
    m_output.reset();
    OpenPlayer();
    StartPlayer();
}

void PlayMedia::StartPlayer() {
    m_stalledChecks = 0;
    m_player->play();
    if (m_bRepeat) m_watchdog.start();
}

void PlayMedia::Play() {
    m_bPlayWanted = true;
    if (m_bFailed) return;
    if (m_effect)
        m_effect->play();
    else if (m_player)
        StartPlayer();
}

void PlayMedia::Stop() {
    m_watchdog.stop();
    m_bPlayWanted = false;
    m_bStopping = true;
    if (m_effect) m_effect->stop();
    if (m_player) m_player->stop();
    m_bStopping = false;
}

void PlayMedia::PauseOrResume() {
    if (m_bFailed) return;
    if (m_effect) {
        if (IsPlaying())
            Stop();
        else
            Play();
    } else if (m_player) {
        if (m_player->playbackState() == QMediaPlayer::PlayingState) {
            m_player->pause();
        } else {
            m_bPlayWanted = true;
            StartPlayer();
        }
    }
}

bool PlayMedia::IsPlaying() const {
    if (m_bFailed) return false;
    if (m_effect) return m_effect->isPlaying();
    return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}

} // namespace Orrin
