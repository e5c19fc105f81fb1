// The alarm property sheet as the program runs it: with the event windows'
// facilities (for the pages' Play, Speak and Test buttons), the user's display
// options and the prompter. While it is open the alarms wait as they do for a
// question, so no event, hand-over or clock change removes or replaces the
// alarm being edited; what came meanwhile runs when it closes.

#include "CAlarmApp.h"

#include "ActionApprovals.h"
#include "CAlarm.h"
#include "CAlarmPropSheet.h"
#include "CEventDlgFactory.h"
#include "EventActivities.h"
#include "MyLog.h"
#include "QtPrompter.h"

bool CAlarmApp::EditProperties(CAlarm& alarm, QWidget* parent) {
    PropSheetServices services;
    services.prompter = m_prompter.get();
    services.events = m_windows->Services();
    services.voices = &EventActivities::ListVoices;
    services.useShortDateFormat = m_options.useShortDateFormat;
    services.messageBoxBeep = m_options.messageBoxBeep;
    services.mailConfigured = m_mail.HasMail();

    ++m_sheetsOpen;
    const bool stored = CAlarmPropSheet::Edit(alarm, services, parent);
    --m_sheetsOpen;
    // The user has just set the alarm's program and mail: they run without asking again.
    if (stored && !m_approvals->ApproveAlarm(alarm))
        Brask::LogPrintf(
            "The actions of '%s' are approved for this run only: the settings could not be written.",
            alarm.name.c_str());
    if (m_restartPending) PostRestartDelayer();
    return stored;
}
