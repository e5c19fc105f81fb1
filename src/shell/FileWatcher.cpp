#include "FileWatcher.h"

#include "MyLog.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

FileWatcher::FileWatcher(QObject* parent) : QObject(parent) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &FileWatcher::Check);
    const auto changed = [this] { m_settle.start(); };
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, changed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, changed);
}

void FileWatcher::Watch(const std::string& path) {
    const QString wanted = QString::fromStdString(path);
    if (wanted != m_path) {
        if (!m_watcher.files().isEmpty()) m_watcher.removePaths(m_watcher.files());
        if (!m_watcher.directories().isEmpty()) m_watcher.removePaths(m_watcher.directories());
        m_path = wanted;
        if (!m_path.isEmpty()) {
            m_watcher.addPath(QFileInfo(m_path).absolutePath());
            m_watcher.addPath(m_path);
        }
    }
    Remember();
}

void FileWatcher::Remember() {
    m_known = m_path.isEmpty() ? QByteArray() : ContentHash();
}

QByteArray FileWatcher::ContentHash() const {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return {};
    return hash.result();
}

bool FileWatcher::HasUnseenChange() const {
    if (m_path.isEmpty()) return false;
    const QByteArray now = ContentHash();
    return !now.isEmpty() && now != m_known;
}

void FileWatcher::Check() {
    if (m_path.isEmpty()) return;
    // A file replaced by another is no longer watched under its name.
    if (QFileInfo::exists(m_path) && !m_watcher.files().contains(m_path)) m_watcher.addPath(m_path);
    const QByteArray now = ContentHash();
    if (now.isEmpty() || now == m_known) return;
    Brask::LogPrintf("FileWatcher: %s was changed by another program.", m_path.toStdString().c_str());
    emit ChangedOutside();
}
