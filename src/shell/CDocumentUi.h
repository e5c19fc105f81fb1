#pragma once
// The document's user interface in the program: update hints go to the
// frame's panes, the tray to the frame, the last-used file to the settings
// and the recent-file list. (The document asks its questions through the prompter.)

#include "DocumentUi.h"

#include <functional>
#include <string>

class CMainFrame;
class CRecentFileList;
namespace Brask {
class SettingsStore;
}

class CDocumentUi final : public IDocumentUi {
public:
    CDocumentUi(Brask::SettingsStore& store, CRecentFileList& recent, const bool& shuttingDown)
        : m_store(store), m_recent(recent), m_shuttingDown(shuttingDown) {}

    void SetFrame(CMainFrame* frame) { m_frame = frame; }
    // Told of every update of the views (the alarms or their next events may have changed).
    void SetChanged(std::function<void()> changed) { m_changed = std::move(changed); }

    void UpdateAllViews(CAlarmDoc& doc, int hint, CAlarm* alarm) override;
    void UpdateTray(const CAlarm* next) override;
    std::string DocumentsFolder() override;
    void SetMruFile(const std::string& path) override;
    bool HasMainWindow() override { return m_frame != nullptr; }
    bool IsEndingSession() override { return m_shuttingDown; }

private:
    Brask::SettingsStore& m_store;
    CRecentFileList& m_recent;
    const bool& m_shuttingDown;
    CMainFrame* m_frame = nullptr;
    std::function<void()> m_changed;
};

// The user's documents folder when it exists, else empty.
std::string UserDocumentsFolder();
