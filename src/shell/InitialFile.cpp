/*
 * Decides at start-up which alarm file to open by filling in the command-line info, not by opening
 * anything itself. The checks run in a fixed order, and each of them can end the search: a first
 * run, the option being off, or a command line that is not FileNew. After those come the last-used
 * file, the first recent file, MyAlarms.alarm in the documents folder after a yes/no question, and
 * finally a file chooser. The return value says only whether the user picked the file during this
 * call.
 */
#include "InitialFile.h"

#include "MyLog.h"

#include <filesystem>

namespace {

// Turns a plain start into a file-open of path; each caller returns right after.
void OpenFile(CMyCommandLineInfo& cmdInfo, const std::string& path) {
    cmdInfo.m_nShellCommand = CMyCommandLineInfo::FileOpen;
    cmdInfo.m_strFileName = path;
    Brask::LogPrintf("\tFileOpen(%s)", path.c_str());
}

} // namespace

std::string FoundFileQuestion(const std::string& path) {
    return "The option to open the most recent alarm file is set, but there is no record of a previous alarm "
           "file. Belvane has located this file:\r\r" +
           path +
           "\r\rDo you want to open it?\r\rIf not, you will be prompted to browse for an existing alarm "
           "file. "
           "(You will be able to cancel that if you do not want to open a file at this time.)";
}

bool HandleInitialFile(CMyCommandLineInfo& cmdInfo, const InitialFileFacts& facts,
                       Orrin::IPrompter& prompter) {
    Brask::LogInOut scope("CAlarmApp::HandleInitialFile");
    if (!facts.runBefore) {
        Brask::LogPrintf(
            "\tThis is the first time it's been run, so we're not going to try to open an earlier "
            "file.");
        return false;
    }
    if (!facts.openLastFile) {
        Brask::LogPrintf("\tOpen-last-file option NOT set.");
        return false;
    }
    Brask::LogPrintf("CAlarmApp::HandleInitialFile: Open-last-file option set.");
    // Anything but FileNew means the command line already asked for something, and that takes
    // precedence over the remembered file.
    if (cmdInfo.m_nShellCommand != CMyCommandLineInfo::FileNew) {
        Brask::LogPrintf("\tShell command FileNew NOT true (is FileOpen).");
        return false;
    }
    Brask::LogPrintf("\tShell command FileNew.");
    // The remembered path is used without checking that it still exists; false because the user
    // made no choice here.
    if (!facts.mruFile.empty()) {
        OpenFile(cmdInfo, facts.mruFile);
        return false;
    }
    Brask::LogPrintf("\tThere is no MRU file in the Registry.");
    if (!facts.recentFirst.empty()) {
        OpenFile(cmdInfo, facts.recentFirst);
        return false;
    }
    Brask::LogPrintf("\tThere is no MRU file in the MRU list.");

    std::string chosen;
    if (facts.documentsFolder.empty()) {
        Brask::LogPrintf("\tCan't get special-folder-path, so browse for file.");
    } else {
        const std::string path = (std::filesystem::path(facts.documentsFolder) / "MyAlarms.alarm").string();
        // The error_code overload keeps an unreadable folder from throwing; any error counts as
        // "no such file" and leads to the chooser.
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) {
            Brask::LogPrintf("\tFile '%s' exists.", path.c_str());
            // Answering no leaves chosen empty, so the chooser below is shown next.
            if (prompter.AskYesNo(130, FoundFileQuestion(path), true)) {
                Brask::LogPrintf("\t\t...and user opts to use it.");
                chosen = path;
            }
        } else {
            Brask::LogPrintf("\tFile '%s' doesn't exist so browse for file", path.c_str());
        }
    }
    if (chosen.empty()) {
        chosen = prompter.AskOpenPath("", Orrin::OpenPurpose::StartUpFile);
        Brask::LogPrintf("\tUser selected file '%s'.", chosen.c_str());
    }
    // A cancelled chooser leaves the new, untitled file of a plain start.
    if (chosen.empty()) return false;
    // Reached only after the question or the chooser produced a path, hence true.
    OpenFile(cmdInfo, chosen);
    return true;
}
