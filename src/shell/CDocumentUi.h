#pragma once
// The document's user interface in the program: update hints go to the
// frame's panes, the tray to the frame, questions to the prompter, the
// last-used file to the settings and the recent-file list.

#include "DocumentUi.h"

#include <functional>
#include <string>

class CMainFrame;
class CRecentFileList;
namespace Brask {
class SettingsStore;
}
namespace Orrin {
class IPrompter;
}

class CDocumentUi final : public IDocumentUi {
public:
    CDocumentUi(Orrin::IPrompter& prompter, Brask::SettingsStore& store, CRecentFileList& recent,
                const bool& messageBoxBeep, const bool& shuttingDown)
        : m_prompter(prompter), m_store(store), m_recent(recent), m_beep(messageBoxBeep),
          m_shuttingDown(shuttingDown) {}

    void SetFrame(CMainFrame* frame) { m_frame = frame; }

    void UpdateAllViews(CAlarmDoc& doc, int hint, CAlarm* alarm) override;
    void UpdateTray(const CAlarm* next) override;
    void ShowMessage(const UserMessage& message) override;
    bool AskYesNo(const UserMessage& question) override;
    Answer ConfirmForEach(const std::string& text, bool beep) override;
    Answer AskSaveChanges(const std::string& name) override;
    std::optional<std::string> AskSavePath(const std::string& proposed) override;
    std::string DocumentsFolder() override;
    void SetMruFile(const std::string& path) override;
    bool HasMainWindow() override { return m_frame != nullptr; }
    bool IsEndingSession() override { return m_shuttingDown; }

private:
    Orrin::IPrompter& m_prompter;
    Brask::SettingsStore& m_store;
    CRecentFileList& m_recent;
    const bool& m_beep;
    const bool& m_shuttingDown;
    CMainFrame* m_frame = nullptr;
};

// The user's documents folder when it exists, else empty.
std::string UserDocumentsFolder();
