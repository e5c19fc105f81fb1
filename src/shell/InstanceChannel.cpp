/*
 * Lets a new start of the program pass its request to an instance already running, over local
 * sockets in a private per-user folder. Each listening instance names its socket after its process
 * id. A new start encodes its request as one text line, offers it to every other socket in order
 * of modification time, oldest first, and stops at the first that answers OK. The listener parses
 * the line, asks m_decide, answers OK or NO, and then runs m_perform from the event loop.
 * FileClaim separately holds a lock file, named by a hash of the canonical path, so two instances
 * do not both claim one alarm file.
 */
#include "InstanceChannel.h"
#include "PrivateFolder.h"

#include "MyLog.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <filesystem>

namespace Brask {

namespace {

// A percent-encoded path may take three bytes for each of its (up to 4096).
constexpr int kLineLimit = 16384;

// timeoutMs bounds the whole read, not each wait: each round waits only the time left (timeout
// 1000 with 400 ms gone allows at most 600). The read gives up once more than kLineLimit bytes
// wait without a newline.
bool ReadLine(QLocalSocket& socket, std::string& line, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!socket.canReadLine()) {
        const int left = timeoutMs - static_cast<int>(clock.elapsed());
        if (left <= 0 || socket.bytesAvailable() > kLineLimit || !socket.waitForReadyRead(left)) return false;
    }
    line = socket.readLine(kLineLimit).trimmed().toStdString();
    return true;
}

// Asks one instance; true when it answered "OK".
bool Offer(const QString& socketPath, const std::string& line, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    // A refused connection means a socket file with no listener behind it, so the file is deleted
    // and later starts skip it; a timeout leaves it in place.
    if (!socket.waitForConnected(timeoutMs)) {
        if (socket.error() == QLocalSocket::ConnectionRefusedError) {
            LogPrintf("Hand-over: removing the socket of an instance that has gone: %s",
                      socketPath.toStdString().c_str());
            QFile::remove(socketPath);
        }
        return false;
    }
    socket.write(QByteArray::fromStdString(line + "\n"));
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    std::string answer;
    // Anything but exactly OK, including NO, a timeout or a dropped connection, counts as
    // declined.
    const bool ok = ReadLine(socket, answer, timeoutMs) && answer == "OK";
    socket.disconnectFromServer();
    return ok;
}

} // namespace

std::string HandOverRequest::Line() const {
    // Encoding everything except '/' keeps spaces and newlines out of the path, so the request
    // stays one line: "/a b" becomes "OPEN /a%20b", with "PAUSE " in front when pause is set.
    const std::string encoded = QByteArray::fromStdString(path).toPercentEncoding("/").toStdString();
    return (pause ? "PAUSE " : "") + (open ? "OPEN " + encoded : std::string("SHOW"));
}

bool HandOverRequest::Parse(const std::string& line, HandOverRequest& request) {
    const std::string_view kPause = "PAUSE ";
    const bool pause = line.rfind(kPause, 0) == 0;
    const std::string rest = pause ? line.substr(kPause.size()) : line;
    if (rest == "SHOW") {
        request = {};
    } else if (rest.rfind("OPEN /", 0) == 0 && rest.find_first_of(" \t\r\n", 5) == std::string::npos) {
        request = {true, QByteArray::fromPercentEncoding(QByteArray::fromStdString(rest.substr(5))).toStdString()};
    } else {
        return false;
    }
    // Set last because both assignments above reset pause to its default.
    request.pause = pause;
    return true;
}

QString InstanceServer::Folder() {
    QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    // Falls back to Qt's runtime location when XDG_RUNTIME_DIR is unset or is not a folder.
    if (runtime.isEmpty() || !QFileInfo(runtime).isDir())
        runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString folder = QDir(runtime).filePath(QStringLiteral("belvane"));
    // Another user's folder, or a link planted there, would let others talk to us or listen for us.
    std::string error;
    if (!Platform::PrivateFolder(folder.toStdString(), &error)) {
        LogPrintf("Hand-over: no private folder for the sockets: %s", error.c_str());
        // Empty means no hand-over at all, and every caller here checks for it before building a
        // path.
        return {};
    }
    return folder;
}

InstanceServer::InstanceServer(std::function<bool(const HandOverRequest&)> decide,
                               std::function<void(const HandOverRequest&)> perform, QObject* parent)
    : QObject(parent), m_server(new QLocalServer(this)), m_decide(std::move(decide)),
      m_perform(std::move(perform)) {
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::OnNewConnection);
}

InstanceServer::~InstanceServer() {
    m_server->close();
}

QString InstanceServer::SocketPath() const {
    return QDir(Folder()).filePath(QStringLiteral("instance-%1").arg(QCoreApplication::applicationPid()));
}

bool InstanceServer::Listen() {
    if (Folder().isEmpty()) return false;
    const QString path = SocketPath();
    // Clears a leftover socket file of the same name, which would otherwise make listen fail.
    QLocalServer::removeServer(path);
    if (!m_server->listen(path)) {
        LogPrintf("Hand-over: cannot listen on %s: %s", path.toStdString().c_str(),
                  m_server->errorString().toStdString().c_str());
        return false;
    }
    return true;
}

void InstanceServer::OnNewConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Each socket deletes itself on disconnect, and the abort timer is parented to it, so the
        // timer goes with it.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A client that never finishes its line is dropped.
        QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A partial line waits for more data unless it has already passed kLineLimit.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kLineLimit) socket->abort();
                return;
            }
            const std::string line = socket->readLine(kLineLimit).trimmed().toStdString();
            HandOverRequest request;
            const bool taken = HandOverRequest::Parse(line, request) && m_decide(request);
            LogPrintf("Hand-over: another start asks \"%s\": %s", line.c_str(), taken ? "taken" : "declined");
            socket->write(taken ? "OK\n" : "NO\n");
            socket->flush();
            socket->disconnectFromServer();
            // The zero-delay timer runs m_perform after this handler has answered and returned, so
            // the client gets its OK before the request is carried out.
            if (taken) QTimer::singleShot(0, this, [this, request] { m_perform(request); });
        });
    }
}

std::string FileClaim::CanonicalPath(const std::string& path) {
    std::error_code error;
    // weakly_canonical resolves the part of the path that exists; if it fails, an absolute,
    // lexically normalised path still gives the claim a stable name.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    if (!error) return canonical.string();
    return std::filesystem::absolute(path, error).lexically_normal().string();
}

FileClaim::Result FileClaim::Claim(const std::string& path) {
    const std::string canonical = CanonicalPath(path);
    // Claiming the file already held succeeds without touching the lock.
    if (m_lock.IsHeld() && canonical == m_path) return Result::Taken;
    const QString folder = InstanceServer::Folder();
    if (folder.isEmpty()) return Result::Unavailable; // Folder() logged why
    // A hash names the lock: a path may be longer than a file name can be.
    const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(canonical), QCryptographicHash::Sha256);
    const std::string lockPath =
        QDir(folder).filePath(QStringLiteral("file-%1.lock").arg(QString::fromLatin1(hash.toHex()))).toStdString();
    // The new lock is taken in a local first, so a claim that fails leaves the current one held.
    Platform::FileLock lock;
    std::string error;
    switch (lock.TryLock(lockPath, &error)) {
    case Platform::FileLock::Result::Taken:
        m_lock = std::move(lock); // the earlier claim ends here
        m_path = canonical;
        LogPrintf("Hand-over: this instance claims %s", canonical.c_str());
        return Result::Taken;
    case Platform::FileLock::Result::Held:
        LogPrintf("Hand-over: %s is claimed by another instance", canonical.c_str());
        return Result::HeldElsewhere;
    case Platform::FileLock::Result::Failed:
        break;
    }
    LogPrintf("Hand-over: %s cannot be claimed: %s", canonical.c_str(), error.c_str());
    return Result::Unavailable;
}

void FileClaim::Release() {
    // The path is logged only when a claim was actually held; the path is cleared either way.
    if (m_lock.IsHeld()) LogPrintf("Hand-over: this instance no longer claims %s", m_path.c_str());
    m_lock.Release();
    m_path.clear();
}

bool HandOverToRunningInstance(const HandOverRequest& request, int timeoutMs) {
    const QString own = QStringLiteral("instance-%1").arg(QCoreApplication::applicationPid());
    const QString folderPath = InstanceServer::Folder();
    if (folderPath.isEmpty()) return false; // never the current folder
    QDir folder(folderPath);
    const QFileInfoList sockets =
        folder.entryInfoList({QStringLiteral("instance-*")}, QDir::System, QDir::Time | QDir::Reversed);
    for (const QFileInfo& socket : sockets) {
        // This process's own socket is skipped, so a listening instance never hands a request to
        // itself.
        if (socket.fileName() == own) continue;
        if (Offer(socket.absoluteFilePath(), request.Line(), timeoutMs)) return true;
    }
    return false;
}

} // namespace Brask
