#include "CDocumentUi.h"

#include "CAlarmDoc.h"
#include "CMainFrame.h"
#include "CRecentFileList.h"
#include "SettingsStore.h"

#include <QDir>
#include <QStandardPaths>

std::string UserDocumentsFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) return {};
    return folder.toStdString();
}

void CDocumentUi::UpdateAllViews(CAlarmDoc& doc, int hint, CAlarm* alarm) {
    if (m_changed) m_changed();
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

std::string CDocumentUi::DocumentsFolder() {
    return UserDocumentsFolder();
}

void CDocumentUi::SetMruFile(const std::string& path) {
    m_store.SetMruFile(path);
    // Every file opened or saved under a name heads the recent-file list.
    if (!path.empty()) m_recent.Add(path);
}
