/*
 * Runs the Workdays dialog. The constructor fills the weekday boxes and an ordered list of days
 * off from a copy of the calendar. Add and Remove change that copy and the list widget together,
 * and OK needs at least one weekday ticked. Edit shows the dialog as window-modal. Apply replaces
 * the shared calendar only when the document's path still matches the one recorded before exec; it
 * then marks the document modified and restarts its delayer.
 */
#include "CWorkdaysDlg.h"

#include "ui_CWorkdaysDlg.h"

#include "CAlarmDoc.h"
#include "DateTexts.h"
#include "MyLog.h"
#include "NonWorkdayList.h"
#include "Prompter.h"

#include <QCheckBox>
#include <QPushButton>

#include <array>
#include <utility>

namespace {

std::array<QCheckBox*, 7> WeekdayBoxes(const Ui::CWorkdaysDlg& ui) {
    // This fixed order is shared by ReadControls and WriteControls, so array index n and box n
    // always refer to the same day.
    return {ui.weekday0, ui.weekday1, ui.weekday2, ui.weekday3, ui.weekday4, ui.weekday5, ui.weekday6};
}

} // namespace

CWorkdaysDlg::CWorkdaysDlg(WorkdayCalendar::Workdays workdays, Orrin::IPrompter& prompter, bool beep,
                           const QLocale& locale, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CWorkdaysDlg>()), m_prompter(prompter), m_beep(beep),
      m_locale(locale) {
    m_ui->setupUi(this);
    setLocale(locale);
    const auto boxes = WeekdayBoxes(*m_ui);
    // Index 0 is given Qt's day 7, so box 0 is Sunday and boxes 1 to 6 are Monday to Saturday.
    for (int day = 0; day < 7; ++day) // Qt counts Monday 1 ... Sunday 7
        boxes[static_cast<std::size_t>(day)]->setText(
            m_locale.dayName(day == 0 ? 7 : day, QLocale::LongFormat));
    m_workdays.weekdays = workdays.weekdays;
    // Each date goes through Insert, which keeps the list rows and the vector in the same order. A
    // date that is already present is not added a second time, but its row still becomes current.
    for (const COleDateTime& date : workdays.nonWorkdays)
        Insert(date);
    // Days off are planned ahead: no day before today.
    const QDate today = ToQDate(COleDateTime::GetCurrentTime());
    m_ui->dateToAdd->setMinimumDate(today);
    m_ui->dateToAdd->setDate(today);
    // Ticks the boxes from the weekdays copied just above.
    WriteControls();
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    m_ui->buttonBox->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));

    connect(m_ui->addButton, &QPushButton::clicked, this, &CWorkdaysDlg::OnAdd);
    connect(m_ui->removeButton, &QPushButton::clicked, this, &CWorkdaysDlg::OnRemove);
    connect(m_ui->nonWorkdayList, &QListWidget::itemSelectionChanged, this, &CWorkdaysDlg::UpdateButtons);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &CWorkdaysDlg::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &CWorkdaysDlg::reject);
    UpdateButtons();
}

CWorkdaysDlg::~CWorkdaysDlg() = default;

bool CWorkdaysDlg::ReadControls() {
    const auto boxes = WeekdayBoxes(*m_ui);
    std::array<bool, 7> weekdays{};
    bool any = false;
    for (std::size_t day = 0; day < 7; ++day)
        any |= weekdays[day] = boxes[day]->isChecked();
    if (!any) {
        m_prompter.Message(
            {Strings::kSelectWorkday, tr("Select at least one workday.").toStdString(), MessageIcon::Warning},
            m_beep);
        m_ui->weekday0->setFocus();
        return false;
    }
    // m_workdays changes only after the check passes, so a refused read keeps the last valid
    // weekdays.
    m_workdays.weekdays = weekdays;
    return true;
}

void CWorkdaysDlg::WriteControls() {
    const auto boxes = WeekdayBoxes(*m_ui);
    for (std::size_t day = 0; day < 7; ++day)
        boxes[day]->setChecked(m_workdays.weekdays[day]);
}

void CWorkdaysDlg::Insert(const COleDateTime& date) {
    const NonWorkdayPlace place = InsertNonWorkday(m_workdays.nonWorkdays, date);
    const int row = static_cast<int>(place.row);
    // The list row mirrors the vector index, so the same row number serves both.
    if (place.inserted) m_ui->nonWorkdayList->insertItem(row, FormatLongDate(date, m_locale));
    m_ui->nonWorkdayList->setCurrentRow(row);
}

void CWorkdaysDlg::OnAdd() {
    // Checks the weekdays before the list changes, so an all-unticked state is refused and nothing
    // is added.
    if (!ReadControls()) return;
    const QDate picked = m_ui->dateToAdd->date();
    Insert(COleDateTime(picked.year(), picked.month(), picked.day(), 0, 0, 0));
    // The next Add takes the day after: a run of days off is a run of clicks.
    m_ui->dateToAdd->setDate(picked.addDays(1));
    WriteControls();
    UpdateButtons();
}

void CWorkdaysDlg::OnRemove() {
    const int row = m_ui->nonWorkdayList->currentRow();
    // After clearSelection a current row can remain with nothing selected; that row is not
    // removed.
    if (row < 0 || m_ui->nonWorkdayList->selectedItems().isEmpty()) return;
    const auto next = RemoveNonWorkday(m_workdays.nonWorkdays, static_cast<std::size_t>(row));
    // takeItem hands back the item without an owner, so it is deleted here.
    delete m_ui->nonWorkdayList->takeItem(row);
    if (next)
        m_ui->nonWorkdayList->setCurrentRow(static_cast<int>(*next));
    else
        m_ui->nonWorkdayList->clearSelection();
    UpdateButtons();
}

void CWorkdaysDlg::UpdateButtons() {
    const bool selected = !m_ui->nonWorkdayList->selectedItems().isEmpty();
    QPushButton* remove = m_ui->removeButton;
    if (!selected && remove->isEnabled() && focusWidget() == remove) {
        // A disabled button cannot keep the focus or stay the default: OK takes both.
        QPushButton* ok = m_ui->buttonBox->button(QDialogButtonBox::Ok);
        remove->setDefault(false);
        ok->setDefault(true);
        ok->setFocus();
    }
    // Disabling happens after the focus has moved, so the focus never rests on a disabled button.
    remove->setEnabled(selected);
}

void CWorkdaysDlg::accept() {
    if (!ReadControls()) return;
    QDialog::accept();
}

bool CWorkdaysDlg::Edit(CAlarmDoc& doc, Orrin::IPrompter& prompter, QWidget* parent) {
    Brask::LogInOut scope("CWorkdaysDlg::Edit");
    // The dialog edits a snapshot; the shared calendar stays unchanged until Apply.
    CWorkdaysDlg dialog(WorkdayCalendar::Instance().Snapshot(), prompter, doc.GetSettings().messageBoxBeep,
                        QLocale(), parent);
    // Modal to the main window only: an event window that comes meanwhile stays usable.
    dialog.setWindowModality(Qt::WindowModal);
    // The path is taken before exec, so Apply can tell whether another file was opened while the
    // dialog was running.
    const std::string path = doc.GetPathName();
    if (dialog.exec() != QDialog::Accepted) {
        Brask::LogPrintf("\tCancelled; the calendar is unchanged.");
        return false;
    }
    return Apply(doc, path, dialog.Workdays(), prompter);
}

bool CWorkdaysDlg::Apply(CAlarmDoc& doc, const std::string& openedFor,
                         const WorkdayCalendar::Workdays& workdays, Orrin::IPrompter& prompter) {
    // Another file may have been opened meanwhile (a second start hands it
    // over): the edited calendar belongs to the one that was open.
    if (doc.GetPathName() != openedFor) {
        Brask::LogPrintf(
            "\tThe file changed from '%s' to '%s' while the dialog was open; its calendar is kept.",
            openedFor.c_str(), doc.GetPathName().c_str());
        prompter.Message({Strings::kWorkdaysNotApplied,
                          tr("Another alarm file was opened while the Workdays dialog was open, so your "
                             "changes to the workdays were not applied.")
                              .toStdString(),
                          MessageIcon::Warning},
                         doc.GetSettings().messageBoxBeep);
        return false;
    }
    // The calendar is replaced before the document is touched, so the restart below already sees
    // the new workdays.
    WorkdayCalendar::Instance().Replace(workdays);
    Brask::LogPrintf("\tWorkdays replaced: %zu days off.", workdays.nonWorkdays.size());
    doc.SetModifiedFlag();
    // The restart refreshes the lists and saves a document that holds alarms;
    // the calendar is saved with an empty one too.
    doc.RestartDelayer();
    if (doc.IsModified() && doc.GetAlarms().empty()) doc.Modify();
    return true;
}
