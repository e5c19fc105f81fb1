// Setup > Options: the sheet over a copy of the options; what its pages wrote
// is applied at once (a page written before a later one failed counts too).
#include "CAlarmApp.h"

#include "CMainFrame.h"
#include "COptionsPropSheet.h"
#include "MyLog.h"
#include "QtPrompter.h"

#include <QPointer>

void CAlarmApp::OnOptions() {
    Brask::LogInOut scope("CAlarmApp::OnOptions");
    // The Mail page shows the password, and writes what it shows.
    LoadPasswordOnce();
    OptionsSheetServices services;
    services.prompter = m_prompter.get();
    services.messageBoxBeep = m_options.messageBoxBeep;
    services.save = [this](const Brask::Options& options, Brask::OptionsGroup group) {
        return m_store->Save(options, group);
    };
    const Brask::Options before = m_options;
    // On the heap: the frame (its parent) may go while the sheet is open, at the end of the session.
    QPointer<COptionsPropSheet> sheet = new COptionsPropSheet(before, services, m_frame.get());
    const int result = sheet->exec();
    if (!sheet) return;
    const Brask::Options after = sheet->Values();
    delete sheet;
    Brask::LogPrintf("\tThe Options sheet was %s.", result == QDialog::Accepted ? "confirmed" : "cancelled");
    if (after == before) return;
    ApplyOptions(after);
    if (after.startAtLogin != before.startAtLogin) SyncAutostart();
}
