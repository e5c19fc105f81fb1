/*
 * Runs the Advanced page. Check boxes map bit by bit onto the schedule's weekday, week and month
 * bitsets, a combo box holds the workday rule, and two time edits hold the restriction window. The
 * constructor builds the controls and connects every change to Edited. Load fills them with the
 * page's signals blocked, Peek copies them back unchecked, and Leave refuses equal start and end
 * times before it calls Peek.
 */
#include "CAlarmPropAdvanced.h"

#include "ui_CAlarmPropAdvanced.h"

#include "DateTexts.h"
#include "FormPlaceholder.h"
#include "PropSheetServices.h"

#include <QSignalBlocker>
#include <QTime>

namespace {

QTime ToQTime(const COleDateTime& t) {
    // An invalid time shows as midnight.
    return t.IsValid() ? QTime(t.GetHour(), t.GetMinute(), t.GetSecond()) : QTime(0, 0);
}

// A time of day on the zero date, as the schedule keeps it.
COleDateTime ToOleTime(const QTime& t) {
    // The edit's seconds are kept, though the display format hides them.
    return COleDateTime(1899, 12, 30, t.hour(), t.minute(), t.second());
}

} // namespace

CAlarmPropAdvanced::CAlarmPropAdvanced(PropSheetContext& sheet, QWidget* parent)
    : AlarmPropPage(sheet, parent), m_ui(std::make_unique<Ui::CAlarmPropAdvanced>()) {
    m_ui->setupUi(this);
    // The form's placeholder gives way to a typed combo box. The form's pointer is cleared so that
    // no code reaches the placeholder through it.
    m_limit = ReplacePlaceholder(m_ui->workdayLimit, new Orrin::CBox<DTOffset::EWorkdayLimit>,
                                 m_ui->workdayLimitLabel);
    m_ui->workdayLimit = nullptr;
    m_limit->AddItem(tr("On any day (workdays and non-workdays)"), DTOffset::AnyDay);
    m_limit->AddItem(tr("Only on workdays (skip events on non-workdays; occur on the next event)"),
                     DTOffset::OnlyWorkdaysNextEvent);
    m_limit->AddItem(tr("Only on workdays (occur on the next nearest workday)"),
                     DTOffset::OnlyWorkdaysNextWorkday);
    m_limit->AddItem(tr("Never on workdays (skip events on workdays; occur on the next event)"),
                     DTOffset::NeverWorkdaysNextEvent);
    m_limit->AddItem(tr("Never on workdays (occur on the next nearest non-workday)"),
                     DTOffset::NeverWorkdaysNextNonWorkday);
    // The new box takes the placeholder's place in the tab chain, between the last month and the
    // restriction check box.
    setTabOrder(m_ui->month11, m_limit);
    setTabOrder(m_limit, m_ui->timeRestriction);

    // Index i of each array is bit i of the matching bitset, so this order must follow the form:
    // weekday0 is Sunday.
    m_weekdays = {m_ui->weekday0, m_ui->weekday1, m_ui->weekday2, m_ui->weekday3,
                  m_ui->weekday4, m_ui->weekday5, m_ui->weekday6};
    m_weeks = {m_ui->week0, m_ui->week1, m_ui->week2, m_ui->week3, m_ui->week4};
    m_months = {m_ui->month0, m_ui->month1, m_ui->month2, m_ui->month3, m_ui->month4,  m_ui->month5,
                m_ui->month6, m_ui->month7, m_ui->month8, m_ui->month9, m_ui->month10, m_ui->month11};

    const QLocale& locale = Sheet().Services().locale;
    // Qt counts Monday as 1 and Sunday as 7; the page starts with Sunday.
    for (int day = 0; day < 7; ++day)
        m_weekdays[static_cast<std::size_t>(day)]->setText(
            locale.dayName(day == 0 ? 7 : day, QLocale::ShortFormat));
    for (int month = 0; month < 12; ++month)
        m_months[static_cast<std::size_t>(month)]->setText(locale.monthName(month + 1, QLocale::LongFormat));
    const QString timeFormat = TimeFormatWithoutSeconds(locale);
    for (QTimeEdit* edit : {m_ui->beginTime, m_ui->endTime}) {
        // Both edits follow the sheet's locale and hide the seconds.
        edit->setLocale(locale);
        edit->setDisplayFormat(timeFormat);
        connect(edit, &QTimeEdit::timeChanged, this, &AlarmPropPage::Edited);
    }

    for (QCheckBox* box : m_weekdays)
        connect(box, &QCheckBox::toggled, this, &AlarmPropPage::Edited);
    for (QCheckBox* box : m_weeks)
        connect(box, &QCheckBox::toggled, this, &AlarmPropPage::Edited);
    for (QCheckBox* box : m_months)
        connect(box, &QCheckBox::toggled, this, &AlarmPropPage::Edited);
    connect(m_limit, &QComboBox::currentIndexChanged, this, &AlarmPropPage::Edited);
    // Toggling the restriction enables or disables the time edits before the previews hear of the
    // change.
    connect(m_ui->timeRestriction, &QCheckBox::toggled, this, [this] {
        UpdateEnabling();
        emit Edited();
    });
    // Matches the time edits to the check box's state in the form.
    UpdateEnabling();
}

CAlarmPropAdvanced::~CAlarmPropAdvanced() = default;

void CAlarmPropAdvanced::Load(const AlarmProperties& props) {
    const ScheduleFields& s = props.schedule;
    // Blocks only this page's Edited. Child widgets still emit their signals, but the
    // signal-to-signal connections end in the blocked Edited, so loading tells no preview.
    const QSignalBlocker blocker(this);
    for (std::size_t i = 0; i < m_weekdays.size(); ++i)
        m_weekdays[i]->setChecked(s.weekdays.test(i));
    for (std::size_t i = 0; i < m_weeks.size(); ++i)
        m_weeks[i]->setChecked(s.weeksOfMonth.test(i));
    for (std::size_t i = 0; i < m_months.size(); ++i)
        m_months[i]->setChecked(s.months.test(i));
    m_limit->Load(s.workdayLimit);
    m_ui->timeRestriction->setChecked(s.timeRestriction);
    m_ui->beginTime->setTime(ToQTime(s.begin));
    m_ui->endTime->setTime(ToQTime(s.end));
    // setChecked emits toggled only on a change, so the enabling is set here in any case.
    UpdateEnabling();
}

void CAlarmPropAdvanced::Peek(AlarmProperties& props) const {
    ScheduleFields& s = props.schedule;
    for (std::size_t i = 0; i < m_weekdays.size(); ++i)
        s.weekdays.set(i, m_weekdays[i]->isChecked());
    for (std::size_t i = 0; i < m_weeks.size(); ++i)
        s.weeksOfMonth.set(i, m_weeks[i]->isChecked());
    for (std::size_t i = 0; i < m_months.size(); ++i)
        s.months.set(i, m_months[i]->isChecked());
    m_limit->Read(s.workdayLimit);
    s.timeRestriction = m_ui->timeRestriction->isChecked();
    // The times are stored even while the restriction is off.
    s.begin = ToOleTime(m_ui->beginTime->time());
    s.end = ToOleTime(m_ui->endTime->time());
}

bool CAlarmPropAdvanced::Leave(AlarmProperties& props) {
    // Equal times leave no window to occur in. The check applies only with the restriction on.
    if (m_ui->timeRestriction->isChecked() && m_ui->beginTime->time() == m_ui->endTime->time()) {
        Sheet().Services().prompter->Message(
            {1505,
             tr("The start and end times are the same. Please enter different times.\n\nIf you want an alarm "
                "to "
                "occur only at that time, you can use the \"repeat by hours\" option on the Repeat page.")
                 .toStdString(),
             MessageIcon::Warning},
            true);
        // The focus goes to the start time, the field at fault.
        m_ui->beginTime->setFocus();
        return false;
    }
    // Values reach props only after the check, so a refused Leave changes nothing.
    Peek(props);
    return true;
}

void CAlarmPropAdvanced::UpdateEnabling() {
    const bool on = m_ui->timeRestriction->isChecked();
    m_ui->beginTime->setEnabled(on);
    m_ui->endTime->setEnabled(on);
}
