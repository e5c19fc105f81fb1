#include "CDocumentUi.h"

#include "CAlarmDoc.h"
#include "CMainFrame.h"
#include "CRecentFileList.h"
#include "Prompter.h"
#include "SettingsStore.h"

#include <QDir>
#include <QStandardPaths>

std::string UserDocumentsFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) return {};
    return folder.toStdString();
}

void CDocumentUi::UpdateAllViews(CAlarmDoc& doc, int hint, CAlarm* alarm) {
    if (m_frame) {
        m_frame->UpdatePanes(hint, alarm);
        m_frame->UpdateCommandStates();
        return;
    }
    // Before the window exists the document is alone: keep its removal rule.
    HeadlessDocumentUi().UpdateAllViews(doc, hint, alarm);
}

void CDocumentUi::UpdateTray(const CAlarm* next) {
    if (m_frame) m_frame->UpdateTray(next);
}

void CDocumentUi::ShowMessage(const UserMessage& message) {
    m_prompter.Message(message, m_beep);
}

bool CDocumentUi::AskYesNo(const UserMessage& question) {
    return m_prompter.AskYesNo(question.stringId, question.text, m_beep);
}

Answer CDocumentUi::ConfirmForEach(const std::string& text, bool beep) {
    return m_prompter.ConfirmForEach(text, beep);
}

Answer CDocumentUi::AskSaveChanges(const std::string& name) {
    return m_prompter.AskSaveChanges(name);
}

std::optional<std::string> CDocumentUi::AskSavePath(const std::string& proposed) {
    return m_prompter.AskSavePath(proposed);
}

std::string CDocumentUi::DocumentsFolder() {
    return UserDocumentsFolder();
}

void CDocumentUi::SetMruFile(const std::string& path) {
    m_store.SetMruFile(path);
    // Every file opened or saved under a name heads the recent-file list.
    if (!path.empty()) m_recent.Add(path);
}
