#pragma once
// The command line of the program: the switches show, log and pause, the
// desktop-integration switches Register and Unregister, and a file to open.
// A switch may be written /show, -show or --show, in any case.

#include <string>
#include <vector>

class CMyCommandLineInfo {
public:
    enum EShellCommand { FileNew, FileOpen, AppRegister, AppUnregister, FileNothing };

    // Parses the arguments after the program name. Relative file names are
    // made absolute against workingDir.
    void Parse(const std::vector<std::string>& args, const std::string& workingDir);
    // One argument with its flag characters removed (or a plain file name when isSwitch is false).
    void ParseParam(const std::string& param, bool isSwitch, const std::string& workingDir);

    bool m_bShow = false;
    bool m_bLog = false;
    bool m_bPause = false;
    bool m_bHelp = false;
    bool m_bVersion = false;
    EShellCommand m_nShellCommand = FileNew;
    std::string m_strFileName;
    // Switches nobody knows, for the log.
    std::vector<std::string> m_unknown;

    // "m_nShellCommand = FileOpen" and so on.
    std::string ShellCommandLogLine() const;
    static const char* Usage();
};
