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
#include <optional>

namespace Brask {

namespace {

// A percent-encoded path may take three bytes for each of its (up to 4096);
// a script's request carries an alarm's message too.
constexpr int kLineLimit = 1 << 18;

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

std::string Encoded(const std::string& text) {
    return QByteArray::fromStdString(text).toPercentEncoding("/").toStdString();
}

std::string Decoded(const std::string& text) {
    return QByteArray::fromPercentEncoding(QByteArray::fromStdString(text)).toStdString();
}

// A script's words start with "=", so that an empty one survives the trimming of the line.
std::string Word(const std::string& text) { return "=" + Encoded(text); }
bool Unword(const std::string& word, std::string& text) {
    if (word.empty() || word[0] != '=') return false;
    text = Decoded(word.substr(1));
    return true;
}

// The words of a line, split at single blanks (every blank inside a word is encoded).
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t blank = line.find(' ', start);
        words.push_back(line.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    return words;
}

// Asks one instance; its answer, or nothing when it did not answer in time.
// sent tells whether the line went out (the instance may then have acted on it).
std::optional<std::string> Ask(const QString& socketPath, const std::string& line, int timeoutMs, bool* sent = nullptr) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs)) {
        if (socket.error() == QLocalSocket::ConnectionRefusedError) {
            LogPrintf("Hand-over: removing the socket of an instance that has gone: %s",
                      socketPath.toStdString().c_str());
            QFile::remove(socketPath);
        }
        return std::nullopt;
    }
    socket.write(QByteArray::fromStdString(line + "\n"));
    if (!socket.waitForBytesWritten(timeoutMs)) return std::nullopt;
    if (sent) *sent = true;
    std::string answer;
    const bool answered = ReadLine(socket, answer, timeoutMs);
    socket.disconnectFromServer();
    if (!answered) return std::nullopt;
    return answer;
}

ScriptReply TooLong() {
    return {1, "",
            "belvane-cli: the request is too long for Belvane (more than " +
                std::to_string(kLineLimit / 1024) + " KiB as sent); shorten its message\n"};
}

// The sockets of the other running instances, oldest first.
QFileInfoList OtherInstances() {
    const QString own = QStringLiteral("instance-%1").arg(QCoreApplication::applicationPid());
    const QString folderPath = InstanceServer::Folder();
    if (folderPath.isEmpty()) return {}; // never the current folder
    // Sorted out by hand: a name filter would bring in the regular expression engine.
    QFileInfoList sockets = QDir(folderPath).entryInfoList(QDir::System, QDir::Time | QDir::Reversed);
    sockets.removeIf([&](const QFileInfo& socket) {
        return !socket.fileName().startsWith(QLatin1String("instance-")) || socket.fileName() == own;
    });
    return sockets;
}

} // namespace

std::string HandOverRequest::Line() const {
    return (pause ? "PAUSE " : "") + (open ? "OPEN " + Encoded(path) : std::string("SHOW"));
}

bool HandOverRequest::Parse(const std::string& line, HandOverRequest& request) {
    const std::string_view kPause = "PAUSE ";
    const bool pause = line.rfind(kPause, 0) == 0;
    const std::string rest = pause ? line.substr(kPause.size()) : line;
    if (rest == "SHOW") {
        request = {};
    } else if (rest.rfind("OPEN /", 0) == 0 && rest.find_first_of(" \t\r\n", 5) == std::string::npos) {
        request = {true, Decoded(rest.substr(5))};
    } else {
        return false;
    }
    request.pause = pause;
    return true;
}

QString InstanceServer::Folder() {
    QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (runtime.isEmpty() || !QFileInfo(runtime).isDir())
        runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString folder = QDir(runtime).filePath(QStringLiteral("belvane"));
    // Another user's folder, or a link planted there, would let others talk to us or listen for us.
    std::string error;
    if (!Platform::PrivateFolder(folder.toStdString(), &error)) {
        LogPrintf("Hand-over: no private folder for the sockets: %s", error.c_str());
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
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A client that never finishes its line is dropped.
        QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine() && socket->bytesAvailable() <= kLineLimit) return;
            const QByteArray read = socket->readLine(kLineLimit);
            if (!read.endsWith('\n')) {
                // Never a request cut short: what was left of it could still be carried out.
                LogPrintf("Hand-over: a request longer than %d bytes is refused", kLineLimit);
                socket->write(read.startsWith("SCRIPT ") ? QByteArray::fromStdString(TooLong().Line() + "\n")
                                                         : QByteArray("NO\n"));
                socket->flush();
                socket->disconnectFromServer();
                return;
            }
            const std::string line = read.trimmed().toStdString();
            ScriptRequest script;
            if (ScriptRequest::Parse(line, script)) {
                // The request may run a window's loop (a failed save shows a message box), in which
                // a caller that gave up takes its connection, and this socket, with it.
                const QPointer<QLocalSocket> guard(socket);
                const std::optional<ScriptReply> reply = m_script ? m_script(script) : std::nullopt;
                LogPrintf("Hand-over: belvane-cli asks \"%s\": %s", line.c_str(),
                          reply ? ("exit code " + std::to_string(reply->code)).c_str() : "declined");
                if (!guard || guard->state() != QLocalSocket::ConnectedState) {
                    LogPrintf("Hand-over: belvane-cli went before its answer was ready");
                    return;
                }
                socket->write(QByteArray::fromStdString((reply ? reply->Line() : std::string("NO")) + "\n"));
                socket->flush();
                socket->disconnectFromServer();
                return;
            }
            HandOverRequest request;
            const bool taken = HandOverRequest::Parse(line, request) && m_decide(request);
            LogPrintf("Hand-over: another start asks \"%s\": %s", line.c_str(), taken ? "taken" : "declined");
            socket->write(taken ? "OK\n" : "NO\n");
            socket->flush();
            socket->disconnectFromServer();
            if (taken) QTimer::singleShot(0, this, [this, request] { m_perform(request); });
        });
    }
}

std::string FileClaim::CanonicalPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    if (!error) return canonical.string();
    return std::filesystem::absolute(path, error).lexically_normal().string();
}

FileClaim::Result FileClaim::Claim(const std::string& path) {
    const std::string canonical = CanonicalPath(path);
    if (m_lock.IsHeld() && canonical == m_path) return Result::Taken;
    const QString folder = InstanceServer::Folder();
    if (folder.isEmpty()) return Result::Unavailable; // Folder() logged why
    // A hash names the lock: a path may be longer than a file name can be.
    const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(canonical), QCryptographicHash::Sha256);
    const std::string lockPath =
        QDir(folder).filePath(QStringLiteral("file-%1.lock").arg(QString::fromLatin1(hash.toHex()))).toStdString();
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
    if (m_lock.IsHeld()) LogPrintf("Hand-over: this instance no longer claims %s", m_path.c_str());
    m_lock.Release();
    m_path.clear();
}

bool HandOverToRunningInstance(const HandOverRequest& request, int timeoutMs) {
    for (const QFileInfo& socket : OtherInstances())
        if (Ask(socket.absoluteFilePath(), request.Line(), timeoutMs) == "OK") return true;
    return false;
}

ScriptReplies SendScript(const ScriptRequest& request, bool everyInstance, int timeoutMs) {
    ScriptReplies result;
    const bool tooLong = !request.FitsChannel();
    for (const QFileInfo& socket : OtherInstances()) {
        if (tooLong) {
            result.replies.push_back(TooLong());
            break;
        }
        bool sent = false;
        const std::optional<std::string> answer = Ask(socket.absoluteFilePath(), request.Line(), timeoutMs, &sent);
        if (answer == "NO" || !sent) continue;
        ScriptReply reply;
        if (!answer || !ScriptReply::Parse(*answer, reply)) {
            // It has the request and may have carried it out: asking another could do it twice.
            LogPrintf("Hand-over: no answer to belvane-cli's request from %s", socket.filePath().toStdString().c_str());
            result.unanswered = true;
            if (!everyInstance) break;
            continue;
        }
        result.replies.push_back(reply);
        if (!everyInstance) break;
    }
    return result;
}

bool ScriptRequest::FitsChannel() const {
    // The line, its line break and the one byte readLine keeps back.
    return Line().size() + 2 <= static_cast<std::size_t>(kLineLimit);
}

std::string ScriptRequest::Line() const {
    std::string line = "SCRIPT";
    for (const std::string& arg : args) line += " " + Word(arg);
    return line;
}

bool ScriptRequest::Parse(const std::string& line, ScriptRequest& request) {
    const std::vector<std::string> words = Words(line);
    if (words.size() < 2 || words[0] != "SCRIPT") return false;
    request.args.clear();
    for (std::size_t i = 1; i < words.size(); ++i)
        if (!Unword(words[i], request.args.emplace_back())) return false;
    return true;
}

std::string ScriptReply::Line() const {
    return "DONE " + std::to_string(code) + " " + Word(out) + " " + Word(err);
}

bool ScriptReply::Parse(const std::string& line, ScriptReply& reply) {
    const std::vector<std::string> words = Words(line);
    if (words.size() != 4 || words[0] != "DONE" || words[1].empty() ||
        words[1].find_first_not_of("0123456789") != std::string::npos || words[1].size() > 3)
        return false;
    ScriptReply parsed{std::stoi(words[1]), {}, {}};
    if (!Unword(words[2], parsed.out) || !Unword(words[3], parsed.err)) return false;
    reply = parsed;
    return true;
}

} // namespace Brask
