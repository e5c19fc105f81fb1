/*
 * Turns the program's arguments into switches, a shell command and one file name. Parse decides
 * for each argument whether it is a switch and how many leading characters to strip, then
 * ParseParam either stores a file path or sets the matching flag or command. Switches it does not
 * know are collected rather than rejected. ShellCommandLogLine and Usage give the text for the log
 * and for help.
 */
#include "CMyCommandLineInfo.h"

#include "AsciiText.h"

#include <filesystem>

namespace {

bool Is(const std::string& param, const char* name) {
    return Brask::EqualsNoCase(param, name);
}

} // namespace

void CMyCommandLineInfo::Parse(const std::vector<std::string>& args, const std::string& workingDir) {
    for (const std::string& arg : args) {
        // "-" alone and anything after "--" are file names.
        std::size_t flags = 0;
        // flags is the prefix length to strip: 1 for "/" or "-", 2 for "--". For example,
        // "--Pause" gives 2, so ParseParam receives "Pause".
        if (arg.size() > 1 && (arg[0] == '/' || arg[0] == '-')) flags = 1;
        if (flags == 1 && arg[0] == '-' && arg.size() > 2 && arg[1] == '-') flags = 2;
        // "/show" is a switch, "/home/me/x.alarm" an absolute path: switches hold no slash.
        if (flags == 1 && arg[0] == '/' && arg.find('/', 1) != std::string::npos) flags = 0;
        ParseParam(flags ? arg.substr(flags) : arg, flags != 0, workingDir);
    }
}

void CMyCommandLineInfo::ParseParam(const std::string& param, bool isSwitch, const std::string& workingDir) {
    if (!isSwitch) {
        // An empty name is ignored and keeps any earlier file.
        if (param.empty()) return;
        std::filesystem::path path(param);
        // A relative name is joined to the working directory and then normalised. For example,
        // "a/../b.alarm" in "/home/u" becomes "/home/u/b.alarm". With no working directory the
        // path stays relative.
        if (path.is_relative() && !workingDir.empty()) path = std::filesystem::path(workingDir) / path;
        // Each file argument overwrites the previous one, so the last file wins.
        m_strFileName = path.lexically_normal().string();
        m_nShellCommand = FileOpen;
        return;
    }
    // Names are compared without regard to case, so "SHOW" and "show" both set m_bShow.
    if (Is(param, "show"))
        m_bShow = true;
    else if (Is(param, "log"))
        m_bLog = true;
    else if (Is(param, "pause"))
        m_bPause = true;
    else if (Is(param, "register") || Is(param, "regserver"))
        m_nShellCommand = AppRegister;
    else if (Is(param, "unregister") || Is(param, "unregserver"))
        m_nShellCommand = AppUnregister;
    else if (Is(param, "help") || Is(param, "h") || Is(param, "?"))
        m_bHelp = true;
    else if (Is(param, "version"))
        m_bVersion = true;
    else
        m_unknown.push_back(param);
}

std::string CMyCommandLineInfo::ShellCommandLogLine() const {
    switch (m_nShellCommand) {
    case AppRegister:
        return "m_nShellCommand = AppRegister";
    case AppUnregister:
        return "m_nShellCommand = AppUnregister";
    case FileNew:
        return "m_nShellCommand = FileNew";
    case FileOpen:
        return "m_nShellCommand = FileOpen";
    default:
        // Any other command is logged as its number.
        return "m_nShellCommand = " + std::to_string(static_cast<unsigned>(m_nShellCommand));
    }
}

const char* CMyCommandLineInfo::Usage() {
    return "Usage: belvane [show] [log] [pause] [FILE.alarm]\n"
           "       belvane register | unregister\n"
           "Switches may be written /show, -show or --show, in any case.\n"
           "  show        show the main window at start-up\n"
           "  log         write a support log (alarm.log on the desktop)\n"
           "  pause       start with event checking paused\n"
           "  register    add Belvane and its .alarm files to the desktop for this user, then end\n"
           "  unregister  remove them again, then end\n"
           "  version     print the version and end\n";
}
