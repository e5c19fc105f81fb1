// The application's file commands (New, Open, Save, Save As, the recent
// files), the login autostart setting, and requests handed over by other starts.

#include "CAlarmApp.h"
#include "FileWatcher.h"

#include "AlarmPane.h"
#include "CAlarmDoc.h"
#include "CDocumentUi.h"
#include "CMainFrame.h"
#include "CRecentFileList.h"
#include "CommandIds.h"
#include "InstanceChannel.h"
#include "LegacyFile.h"
#include "MyLog.h"
#include "QtPrompter.h"

#include <QFileInfo>
#include <QTimer>

#include <filesystem>

namespace {

// Byte for byte: two names that differ only in bytes that are no UTF-8 are two files.
std::string Canonical(const std::string& path) {
    return Brask::FileClaim::CanonicalPath(path);
}

UserMessage ClaimedElsewhere(const std::string& path) {
    return {0, path + " is open in another Belvane window.", MessageIcon::Warning};
}

} // namespace

CommandState CAlarmApp::QueryAppCommand(int id) const {
    if (id >= Cmd::RecentFile && id <= Cmd::RecentFileLast) return {true, true, false};
    switch (id) {
    case Cmd::FileNew:
    case Cmd::FileOpen:
    case Cmd::FileSaveAs:
        return {true, true, false};
    case Cmd::FileSave:
        return {true, m_doc->IsModified(), false};
    case Cmd::FileSend:
        return {true, false, false}; // no mail program to hand the file to yet
    case Cmd::StartAtLogin:
        return {true, true, m_store->GetStartAtLogin()};
    case Cmd::Options:
        return {true, true, false};
    default:
        return {};
    }
}

bool CAlarmApp::OnAppCommand(int id) {
    if (id >= Cmd::RecentFile && id <= Cmd::RecentFileLast) {
        const auto index = static_cast<std::size_t>(id - Cmd::RecentFile);
        if (index < m_recent->Entries().size()) {
            const std::string path = m_recent->Entries()[index];
            std::error_code error;
            if (!OpenFile(path) && !std::filesystem::exists(path, error)) m_recent->Remove(index);
        }
        return true;
    }
    switch (id) {
    case Cmd::FileNew:
        OnFileNew();
        return true;
    case Cmd::FileOpen:
        OnFileOpen();
        return true;
    case Cmd::FileSave:
        OnFileSave();
        return true;
    case Cmd::FileSaveAs:
        OnFileSaveAs();
        return true;
    case Cmd::StartAtLogin:
        // A value that did not reach the disk is still this run's; the store has logged why.
        m_options.startAtLogin = !m_store->GetStartAtLogin();
        (void)m_store->SetStartAtLogin(m_options.startAtLogin);
        SyncAutostart();
        return true;
    case Cmd::Options:
        OnOptions();
        return true;
    default:
        return false;
    }
}

void CAlarmApp::AfterNewDocument(const std::string& openedPath) {
    // The alarm view's update starts the event timer (after stopping the old document's).
    m_frame->InitialUpdate();
    if (!openedPath.empty() && LegacyFile::IsLegacyPath(openedPath))
        m_frame->ApplyLegacyViewState(m_doc->GetLegacyDocument());
}

void CAlarmApp::OnFileNew() {
    if (!m_doc->SaveModified()) {
        Brask::LogPrintf("CAlarmApp::OnFileNew: the open document stays (not saved or not closed).");
        return;
    }
    m_doc->OnNewDocument();
    AfterNewDocument();
    SyncClaim();
}

void CAlarmApp::OnFileOpen() {
    const std::string path = m_prompter->AskOpenPath("", Orrin::OpenPurpose::Open);
    // The document has told the user why a file did not open.
    if (!path.empty() && !OpenFile(path)) Brask::LogPrintf("CAlarmApp::OnFileOpen: %s was not opened.", path.c_str());
}

bool CAlarmApp::OpenFile(const std::string& path) {
    if (!m_doc->SaveModified()) {
        Brask::LogPrintf("CAlarmApp::OpenFile: the open document stays (not saved or not closed).");
        return false;
    }
    // Claimed before it is read: another instance may hold it.
    Brask::FileClaim claim;
    if (Canonical(path) != m_claim.Path() &&
        claim.Claim(path) == Brask::FileClaim::Result::HeldElsewhere) {
        m_prompter->Message(ClaimedElsewhere(path), m_messageBoxBeep);
        return false;
    }
    const bool opened = m_doc->OpenDocument(path);
    if (opened) m_recent->Add(m_doc->GetPathName());
    AfterNewDocument(opened ? path : std::string());
    if (opened && !claim.Path().empty()) m_claim = std::move(claim);
    SyncClaim();
    return opened;
}

void CAlarmApp::SyncClaim() {
    const std::string& path = m_doc->GetPathName();
    if (m_watcher) m_watcher->Watch(path);
    if (path.empty()) {
        m_claim.Release();
        return;
    }
    if (Canonical(path) == m_claim.Path()) return;
    // Another name than the one opened (an older file converted to a new one).
    Brask::FileClaim claim;
    if (claim.Claim(path) == Brask::FileClaim::Result::Taken) m_claim = std::move(claim);
    else m_claim.Release();
}

void CAlarmApp::OnFileSave() {
    const std::string& path = m_doc->GetPathName();
    if (path.empty() || m_doc->MustAskWhereToSave() ||
        !QFileInfo(QString::fromStdString(path)).isWritable()) {
        OnFileSaveAs();
        return;
    }
    if (!m_doc->OnSaveDocument(path))
        Brask::LogPrintf("CAlarmApp::OnFileSave: %s was not saved.", path.c_str());
    m_frame->UpdateCommandStates();
}

void CAlarmApp::OnFileSaveAs() {
    std::string proposed = m_doc->GetPathName();
    if (proposed.empty()) {
        const std::string folder = UserDocumentsFolder();
        proposed =
            folder.empty() ? "MyAlarms.alarm" : (std::filesystem::path(folder) / "MyAlarms.alarm").string();
    }
    const std::optional<std::string> chosen = m_prompter->AskSavePath(proposed);
    if (!chosen) return;
    // Never over a file that another instance has open: its next save would undo this one.
    Brask::FileClaim claim;
    if (Canonical(*chosen) != m_claim.Path() &&
        claim.Claim(*chosen) == Brask::FileClaim::Result::HeldElsewhere) {
        m_prompter->Message(ClaimedElsewhere(*chosen), m_messageBoxBeep);
        return;
    }
    if (m_doc->OnSaveDocument(*chosen)) {
        m_doc->SetPathName(*chosen);
        m_recent->Add(m_doc->GetPathName());
        if (!claim.Path().empty()) m_claim = std::move(claim);
        SyncClaim();
    }
    m_frame->UpdateCommandStates();
}

bool CAlarmApp::DecideHandOver(const Brask::HandOverRequest& request) {
    if (!request.open) return true;
    const std::string wanted = Canonical(request.path);
    // The file this instance claimed: open, or still being opened at start-up.
    if (!m_claim.Path().empty() && wanted == m_claim.Path()) return true;
    if (m_doc && !m_doc->GetPathName().empty() && wanted == Canonical(m_doc->GetPathName())) return true;
    // An instance with nothing in it yet takes the file, as File > Open would,
    // once it holds the claim (another start may have it by now).
    if (!m_started || !m_claim.Path().empty() || !m_doc->GetPathName().empty() || m_doc->GetCount() != 0 ||
        m_doc->IsModified())
        return false;
    return m_claim.Claim(request.path) != Brask::FileClaim::Result::HeldElsewhere;
}

void CAlarmApp::PerformHandOver(const Brask::HandOverRequest& request) {
    if (!m_started || HoldRestart()) {
        // Not during start-up, nor inside the document's own work (a question is open): once it is done.
        QTimer::singleShot(kHandOverRetryMs, this, [this, request] { PerformHandOver(request); });
        return;
    }
    Brask::LogInOut scope("CAlarmApp::PerformHandOver");
    // Paused first, so that a file opened now fires nothing.
    if (request.pause && !m_doc->IsPaused()) {
        Brask::LogPrintf("\tHand-over: the alarms are paused, as the start asked.");
        m_frame->OnCommand(Cmd::Pause);
    }
    if (request.open && Canonical(request.path) != Canonical(m_doc->GetPathName()) && !OpenFile(request.path))
        Brask::LogPrintf("\tHand-over: %s was not opened.", request.path.c_str());
    m_frame->OpenWindow();
    Brask::LogPrintf("\tHand-over: the main window is shown.");
}
