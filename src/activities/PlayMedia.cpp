#include "PlayMedia.h"

#include "MyLog.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace Orrin {

PlayMedia::PlayMedia(QObject* parent) : QObject(parent) {}

PlayMedia::~PlayMedia() {
    // Silence first, so that nothing is heard after the owner is gone.
    if (m_player) m_player->stop();
}

bool PlayMedia::HasAudioOutput() {
    return !QMediaDevices::defaultAudioOutput().isNull();
}

bool PlayMedia::IsWavePath(const QString& path) {
    return path.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive);
}

void PlayMedia::SetRepeat(bool repeat) {
    m_bRepeat = repeat;
    if (m_player) m_player->setLoops(repeat ? QMediaPlayer::Infinite : 1);
}

bool PlayMedia::Open(const QString& path) {
    if (m_player) {
        m_bStopping = true;
        m_player->stop();
        m_player.reset();
        m_output.reset();
        m_bStopping = false;
    }
    m_path = path;
    m_bWave = IsWavePath(path);
    m_bFailed = false;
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

    m_output = std::make_unique<QAudioOutput>();
    m_player = std::make_unique<QMediaPlayer>();
    m_player->setAudioOutput(m_output.get());
    m_player->setLoops(m_bRepeat ? QMediaPlayer::Infinite : 1);
    connect(m_player.get(), &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& text) { Fail(text); });
    connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::InvalidMedia) Fail(QStringLiteral("the file cannot be played"));
        // With loops set the player starts over by itself; EndOfMedia comes only at the real end.
        else if (status == QMediaPlayer::EndOfMedia && !m_bStopping && !m_bFailed) emit MediaStopped();
    });
    m_player->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    return true;
}

void PlayMedia::Fail(const QString& reason) {
    if (m_bFailed) return;
    m_bFailed = true;
    m_error = reason.isEmpty() ? QStringLiteral("the file cannot be played") : reason;
    Brask::LogPrintf("\tPlayMedia: %s cannot be played: %s", m_path.toUtf8().constData(),
                     m_error.toUtf8().constData());
    if (m_player) {
        m_bStopping = true;
        m_player->stop();
        m_bStopping = false;
    }
    emit MediaFailed(m_error);
}

void PlayMedia::Play() {
    if (m_player && !m_bFailed) m_player->play();
}

void PlayMedia::Stop() {
    if (!m_player) return;
    m_bStopping = true;
    m_player->stop();
    m_bStopping = false;
}

void PlayMedia::PauseOrResume() {
    if (!m_player || m_bFailed) return;
    if (m_bWave) {
        if (IsPlaying()) Stop();
        else Play();
        return;
    }
    if (m_player->playbackState() == QMediaPlayer::PlayingState) m_player->pause();
    else m_player->play();
}

bool PlayMedia::IsPlaying() const {
    return m_player && !m_bFailed && m_player->playbackState() == QMediaPlayer::PlayingState;
}

} // namespace Orrin
