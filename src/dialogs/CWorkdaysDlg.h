#pragma once
// The Workdays dialog: the weekdays the user works and the days off
// (holidays, vacation). It edits a copy of the workday calendar; the calendar
// itself changes only when the user confirms (Apply).

#include "WorkdayCalendar.h"

#include <QDialog>
#include <QLocale>

#include <memory>
#include <string>

namespace Ui {
class CWorkdaysDlg;
}
namespace Orrin {
class IPrompter;
}
class CAlarmDoc;

namespace Strings {
constexpr int kSelectWorkday = 1504; // "Select at least one workday."
// The dialog's edit came too late: another file was opened while it was open.
constexpr int kWorkdaysNotApplied = 1630;
} // namespace Strings

class CWorkdaysDlg final : public QDialog {
    Q_OBJECT
public:
    // beep: the message box sound (the user's setting).
    CWorkdaysDlg(WorkdayCalendar::Workdays workdays, Orrin::IPrompter& prompter, bool beep,
                 const QLocale& locale = QLocale(), QWidget* parent = nullptr);
    ~CWorkdaysDlg() override;

    // The calendar as edited; after OK what the user confirmed.
    const WorkdayCalendar::Workdays& Workdays() const { return m_workdays; }

    // The Workdays command: the dialog on the current calendar and, after
    // OK, Apply. False when the user cancelled.
    static bool Edit(CAlarmDoc& doc, Orrin::IPrompter& prompter, QWidget* parent);
    // The calendar becomes workdays (every schedule recomputed at once); the
    // document is marked modified and saved, and the lists show the new next
    // events. Refused (message 1630) when the document is no longer the file
    // openedFor, the one whose calendar the dialog showed.
    static bool Apply(CAlarmDoc& doc, const std::string& openedFor, const WorkdayCalendar::Workdays& workdays,
                      Orrin::IPrompter& prompter);

public slots:
    void accept() override;

private:
    // The weekday boxes into the value; message 1504 when none is ticked.
    bool ReadControls();
    void WriteControls();
    void Insert(const COleDateTime& date);
    void OnAdd();
    void OnRemove();
    void UpdateButtons();

    std::unique_ptr<Ui::CWorkdaysDlg> m_ui;
    WorkdayCalendar::Workdays m_workdays;
    Orrin::IPrompter& m_prompter;
    bool m_beep;
    QLocale m_locale;
};
