#include "FileWatcher.h"

#include "MyLog.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <array>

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
    m_knownStamp = m_path.isEmpty() ? Platform::FileStamp() : Platform::StampOf(m_path.toStdString());
    m_known = m_path.isEmpty() ? QByteArray() : ContentHash();
}

// Not a cryptographic hash: it tells versions of one file apart, and runs on
// every save and every request of a script, over files of megabytes. Read a
// piece at a time: another program may put a file of any size there.
QByteArray FileWatcher::ContentHash() const {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    std::array<char, 64 * 1024> piece;
    std::size_t hash = 0;
    qint64 total = 0;
    qint64 read = 0;
    while ((read = file.read(piece.data(), piece.size())) > 0) {
        hash = qHash(QByteArrayView(piece.data(), read), hash);
        total += read;
    }
    if (read < 0) return {};
    return QByteArray(reinterpret_cast<const char*>(&hash), sizeof hash) + QByteArray::number(total);
}

bool FileWatcher::Differs() const {
    const Platform::FileStamp stamp = Platform::StampOf(m_path.toStdString());
    if (stamp == m_knownStamp && stamp.size >= 0) return false;
    const QByteArray now = ContentHash();
    if (now.isEmpty()) return false; // in the middle of being replaced: looked at again once it settles
    if (now != m_known) return true;
    m_knownStamp = stamp; // touched, not changed
    return false;
}

bool FileWatcher::HasUnseenChange() const {
    return !m_path.isEmpty() && Differs();
}

void FileWatcher::Check() {
    if (m_path.isEmpty()) return;
    // A file replaced by another is no longer watched under its name.
    if (QFileInfo::exists(m_path) && !m_watcher.files().contains(m_path)) m_watcher.addPath(m_path);
    // The folder or the file was written to: read it, whatever its stamp says.
    const QByteArray now = ContentHash();
    if (now.isEmpty() || now == m_known) return;
    Brask::LogPrintf("FileWatcher: %s was changed by another program.", m_path.toStdString().c_str());
    emit ChangedOutside();
}
