#include "InstanceChannel.h"
#include "FileAccess.h"
#include "LocalSocket.h"
#include "PrivateFolder.h"
#include "ProcessInfo.h"

#include "MyLog.h"
#include "Sha256.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>

namespace Brask {

namespace {

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Percent-encoding: every byte but the unreserved ones and the slash.
std::string Encoded(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c) || c == '/') {
            encoded += ch;
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return encoded;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A "%" without two hex digits after it stays as it is.
std::string Decoded(const std::string& text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int high = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low >= 0) {
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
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

constexpr int kConnectWaitMs = 250;

// A connection to one instance, with the line sent; none when it could not
// be sent (the socket of an instance that has gone is removed).
std::optional<Platform::LocalConnection> Send(const std::string& socketPath, const std::string& line, int timeoutMs) {
    Platform::LocalConnection socket;
    std::string error;
    // A listening instance takes the connection at once, even a busy one (the
    // system queues it); a full queue means a hung instance.
    switch (socket.ConnectTo(socketPath, std::min(timeoutMs, kConnectWaitMs), &error)) {
    case Platform::LocalConnection::Connect::Connected:
        break;
    case Platform::LocalConnection::Connect::Refused:
        LogPrintf("Hand-over: removing the socket of an instance that has gone: %s", socketPath.c_str());
        if (!Platform::RemoveFile(socketPath, &error)) LogPrintf("Hand-over: %s", error.c_str());
        return std::nullopt;
    case Platform::LocalConnection::Connect::Failed:
        LogPrintf("Hand-over: %s", error.c_str());
        return std::nullopt;
    }
    if (!socket.WriteAll(line + "\n", timeoutMs)) return std::nullopt;
    return socket;
}

// Asks one instance; its answer, or nothing when it did not answer in time.
std::optional<std::string> Ask(const std::string& socketPath, const std::string& line, int timeoutMs) {
    std::optional<Platform::LocalConnection> sent = Send(socketPath, line, timeoutMs);
    if (!sent) return std::nullopt;
    Platform::LocalConnection& socket = *sent;
    std::string answer;
    if (socket.ReadLine(answer, kChannelLineLimit, timeoutMs) != Platform::LocalConnection::Read::Line)
        return std::nullopt;
    return TrimmedLine(answer);
}

} // namespace

std::string TrimmedLine(const std::string& line) {
    const char* const blanks = " \t\r\n\v\f";
    const std::size_t first = line.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

ScriptReply ScriptReply::TooLong() {
    return {1, "",
            "belvane-cli: the request is too long for Belvane (more than " +
                std::to_string(kChannelLineLimit / 1024) + " KiB as sent); shorten its message\n"};
}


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

std::string InstanceFolder() {
    std::string error;
    const std::string runtime = Platform::UserRuntimeFolder(&error);
    // Another user's folder, or a link planted there, would let others talk to us or listen for us.
    if (runtime.empty() || !Platform::PrivateFolder(runtime + "/belvane", &error)) {
        LogPrintf("Hand-over: no private folder for the sockets: %s", error.c_str());
        return {};
    }
    return runtime + "/belvane";
}

// The sockets of the other running instances, oldest first.
std::vector<std::string> OtherInstances() {
    const std::string folder = InstanceFolder();
    if (folder.empty()) return {}; // never the current folder
    std::vector<std::string> sockets = Platform::LocalSocketsIn(folder, "instance-");
    std::erase(sockets, folder + "/instance-" + std::to_string(Platform::ProcessId())); // this one's own
    return sockets;
}

std::string InstanceSocketPath() {
    const std::string folder = InstanceFolder();
    return folder.empty() ? std::string() : folder + "/instance-" + std::to_string(Platform::ProcessId());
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
    const std::string folder = InstanceFolder();
    if (folder.empty()) return Result::Unavailable; // InstanceFolder() logged why
    // A hash names the lock: a path may be longer than a file name can be.
    const std::string lockPath = folder + "/file-" + Sha256Hex(canonical) + ".lock";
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
    for (const std::string& socket : OtherInstances())
        if (Ask(socket, request.Line(), timeoutMs) == "OK") return true;
    return false;
}

ScriptReplies SendScript(const ScriptRequest& request, bool everyInstance, int timeoutMs) {
    ScriptReplies result;
    const std::vector<std::string> sockets = OtherInstances();
    if (sockets.empty()) return result;
    if (!request.FitsChannel()) {
        result.replies.push_back(ScriptReply::TooLong());
        return result;
    }
    // Every instance has the request before any answer is read: a hung one
    // then costs one wait, and does not keep the request from the one that
    // has the file. Only that one acts on an edit (its claim of the file
    // makes it the only one); the others answer NO.
    struct Pending {
        std::string socket;
        Platform::LocalConnection connection;
        bool answered = false;
    };
    std::vector<Pending> pending;
    const std::string line = request.Line();
    for (const std::string& socket : sockets)
        if (std::optional<Platform::LocalConnection> sent = Send(socket, line, timeoutMs))
            pending.push_back({socket, std::move(*sent)});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    auto noAnswer = [&result](const Pending& from) {
        // It has the request and may have carried it out: asking again could do it twice.
        LogPrintf("Hand-over: no answer to belvane-cli's request from %s", from.socket.c_str());
        result.unanswered = true;
    };
    for (;;) {
        std::vector<const Platform::LocalConnection*> waiting;
        for (Pending& instance : pending) {
            if (instance.answered) continue;
            std::string answered;
            const Platform::LocalConnection::Read read =
                instance.connection.ReadAvailableLine(answered, kChannelLineLimit);
            if (read == Platform::LocalConnection::Read::TimedOut) {
                waiting.push_back(&instance.connection);
                continue;
            }
            instance.answered = true;
            const std::string answer = TrimmedLine(answered);
            ScriptReply reply;
            if (read == Platform::LocalConnection::Read::Line && answer == "NO") continue;
            if (read == Platform::LocalConnection::Read::Line && ScriptReply::Parse(answer, reply))
                result.replies.push_back(reply);
            else
                noAnswer(instance);
        }
        if (!everyInstance && !result.replies.empty()) {
            // The one that has the file answered; the silence of others changes nothing.
            result.replies.resize(1);
            result.unanswered = false;
            return result;
        }
        if (waiting.empty()) return result;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !Platform::WaitForAnyReadable(waiting, static_cast<int>(left.count()))) {
            for (const Pending& instance : pending)
                if (!instance.answered) noAnswer(instance);
            return result;
        }
    }
}

bool ScriptRequest::FitsChannel() const {
    return Line().size() <= kChannelLineLimit;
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
