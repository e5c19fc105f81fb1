#pragma once
// Which alarm file the program opens when it starts (HandleInitialFile): the
// file named on the command line, else the one used last, else a recent one,
// else "MyAlarms.alarm" in the documents folder after asking, else one the
// user browses for. A first run opens nothing and starts a new file.

#include "CMyCommandLineInfo.h"
#include "Prompter.h"

#include <string>

struct InitialFileFacts {
    bool runBefore = false;
    bool openLastFile = true;
    std::string mruFile;         // the MRUFile setting
    std::string recentFirst;     // the first entry of the recent-file list
    std::string documentsFolder; // empty when there is none
};

// May change the shell command and file name. True when the file was chosen
// by the user here (message 130 or the file chooser): the main window is then shown.
bool HandleInitialFile(CMyCommandLineInfo& cmdInfo, const InitialFileFacts& facts,
                       Orrin::IPrompter& prompter);

// Message 130 with the found file's path.
std::string FoundFileQuestion(const std::string& path);
