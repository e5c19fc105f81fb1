#pragma once
// One file, one instance: every running Belvane listens on a local socket of
// its own in the user's runtime folder ($XDG_RUNTIME_DIR/belvane). A start
// that names a file asks each running instance whether it has that file open
// (or an empty, untitled one it may open it in); a start that names no file
// asks any running instance to show its window. An instance that takes the
// request answers "OK" and does it; the start then ends. A file that no
// instance has open runs in an instance of its own.
//
// The protocol is one line each way: "OPEN <absolute path>" or "SHOW" (after
// "PAUSE " when the start asked to pause the alarms), then "OK" or "NO".
// belvane-cli sends "SCRIPT <argument> ..." (its command line; the instance
// that has the file runs it on its document) and gets "DONE <exit code>
// <output> <errors>" or "NO". The
// path is percent-encoded, so that every byte of it (blanks, line breaks,
// bytes that are no UTF-8) arrives as it was. Every wait is bounded; a socket
// nobody answers is left out, and one that refuses connections (its instance died) is removed.
//
// Asking is not enough when two starts come at once, or while the running one
// is still starting (it listens only once it is up): each instance therefore
// claims its file first, with a lock in the same folder named after the
// file's canonical path (FileClaim). A start that finds its file claimed
// hands over to the holder and ends.

#include "FileLock.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Brask {

// Lines longer than this are refused whole, never cut short. A percent-encoded
// path may take three bytes for each of its (up to 4096); a script's request
// carries an alarm's message too.
constexpr std::size_t kChannelLineLimit = 1 << 18;

struct HandOverRequest {
    bool open = false;  // OPEN path, else SHOW
    std::string path;   // absolute
    bool pause = false; // the start's pause switch: the instance pauses its alarms
    std::string Line() const;
    static bool Parse(const std::string& line, HandOverRequest& request);
};

// A belvane-cli command for the instance that has its file open: the command and its arguments.
struct ScriptRequest {
    std::vector<std::string> args;
    std::string Line() const;
    // False when the request is longer than a running program accepts.
    bool FitsChannel() const;
    static bool Parse(const std::string& line, ScriptRequest& request);
};

// What the command printed and its exit code, as if belvane-cli had run it.
struct ScriptReply {
    int code = 0;
    std::string out;
    std::string err;
    std::string Line() const;
    static bool Parse(const std::string& line, ScriptReply& reply);
    // The answer to a request too long for the channel.
    static ScriptReply TooLong();
};

// $XDG_RUNTIME_DIR/belvane (0700), made if missing; empty (logged) when it is
// no private folder of this user.
std::string InstanceFolder();
// Where this instance listens: "instance-<pid>" in InstanceFolder(); empty without it.
std::string InstanceSocketPath();
// The sockets of the other running instances, oldest first.
std::vector<std::string> OtherInstances();

// The line without the white space around it, as a request or an answer is read.
std::string TrimmedLine(const std::string& line);

// This instance's claim of one alarm file, held until it is released, another
// file is claimed in its place, or the program ends.
class FileClaim {
public:
    enum class Result {
        Taken,
        HeldElsewhere, // another instance has the file
        Unavailable,   // no private folder or no lock (logged): the file cannot be claimed
    };
    // Claims the file (this one already holding it is Taken at once).
    [[nodiscard]] Result Claim(const std::string& path);
    void Release();
    // The canonical path claimed; empty when none.
    const std::string& Path() const { return m_path; }
    // The path with links and "." and ".." resolved as far as it exists, every byte kept.
    static std::string CanonicalPath(const std::string& path);

private:
    Platform::FileLock m_lock;
    std::string m_path;
};

// Offers the request to the running instances, oldest first. True when one took it.
bool HandOverToRunningInstance(const HandOverRequest& request, int timeoutMs = 2000);

// Offers the script's request to the running instances, oldest first: the
// reply of the first that took it, or of every one that took it when
// everyInstance (pause, resume). No reply when none did. unanswered: an
// instance received the request and gave no answer in time; it may have
// carried it out, so the request must not go elsewhere.
struct ScriptReplies {
    std::vector<ScriptReply> replies;
    bool unanswered = false;
};
ScriptReplies SendScript(const ScriptRequest& request, bool everyInstance, int timeoutMs = 2000);

} // namespace Brask
