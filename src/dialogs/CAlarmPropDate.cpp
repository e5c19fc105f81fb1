/*
 * Runs the Repeat page: the event date on a calendar, the repeat interval and unit, how long the
 * alarm repeats, and a preview as an event list and bold calendar days. Changes go through Changed
 * or OnCalendarPicked into Refresh. Refresh rebuilds m_preview from the sheet's current values,
 * marks the shown days and refills the list. A zero-interval timer then adds one event per tick in
 * ExtendWhenIdle until the preview cannot grow. m_loading keeps Load's own control updates from
 * refreshing.
 */
#include "CAlarmPropDate.h"

#include "ui_CAlarmPropDate.h"

#include "CountBox.h"
#include "DateOps.h"
#include "DateTexts.h"
#include "FormPlaceholder.h"
#include "PropSheetServices.h"

#include <QCalendarWidget>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QTreeWidgetItem>

#include <algorithm>

namespace {

// The count boxes' ranges; ValuesInRange checks against each box's own bounds.
constexpr int kRepeatMin = 1;
constexpr int kRepeatMax = 10000;
constexpr int kTimesMin = 1;
constexpr int kTimesMax = 32000;
// Lower bounds for the list's column widths in pixels; FitEventList widens them for the font.
constexpr int kDateColumnWidth = 200;
constexpr int kTimeColumnWidth = 80;
// The calendar shows six weeks: the shown month with days of the months around it.
constexpr int kShownDays = 42;
// A date and time with long names, to size the list's columns.
const COleDateTime kLongDate(2024, 9, 25, 22, 58, 0);

// Wide enough for the largest number and the arrows, as a spin box of that range is.
void FitCountBox(Orrin::CountBox* box) {
    // A spin box built only to measure, with the same font and range, reports the width Qt would
    // give one.
    QSpinBox probe;
    probe.setFont(box->font());
    probe.setRange(box->Minimum(), box->Maximum());
    box->setMinimumWidth(probe.sizeHint().width());
}

COleDateTime ToOleDate(const QDate& date) {
    return COleDateTime(date.year(), date.month(), date.day(), 0, 0, 0);
}

} // namespace

CAlarmPropDate::CAlarmPropDate(PropSheetContext& sheet, QWidget* parent)
    : AlarmPropPage(sheet, parent), m_ui(std::make_unique<Ui::CAlarmPropDate>()), m_kind(this) {
    m_ui->setupUi(this);
    m_repeatAmount = ReplacePlaceholder(m_ui->repeatAmount, new Orrin::CountBox(kRepeatMin, kRepeatMax),
                                        m_ui->repeatLabel);
    // The form's pointers are cleared so that no code reaches the placeholders through them.
    m_ui->repeatAmount = nullptr;
    m_times = ReplacePlaceholder(m_ui->timesCount, new Orrin::CountBox(kTimesMin, kTimesMax));
    m_ui->timesCount = nullptr;
    m_unit = ReplacePlaceholder(m_ui->repeatUnit, new Orrin::CBox<Interval::EInterval>);
    m_ui->repeatUnit = nullptr;
    m_unit->AddItem(tr("minutes"), Interval::Minutes);
    m_unit->AddItem(tr("hours"), Interval::Hours);
    m_unit->AddItem(tr("days"), Interval::Days);
    m_unit->AddItem(tr("weeks"), Interval::Weeks);
    m_unit->AddItem(tr("months"), Interval::Months);
    m_unit->AddItem(tr("years"), Interval::Years);

    // Each radio button stands for one duration kind; m_kind reads back the checked one as that
    // kind.
    m_kind.Add(m_ui->neverRadio, DTDuration::DurationNone);
    m_kind.Add(m_ui->timesRadio, DTDuration::Instances);
    m_kind.Add(m_ui->untilRadio, DTDuration::Until);
    m_kind.Add(m_ui->foreverRadio, DTDuration::Forever);

    // The replaced boxes join the tab chain in their places, from the calendar to the list.
    setTabOrder(m_ui->eventCalendar, m_repeatAmount);
    setTabOrder(m_repeatAmount, m_unit);
    setTabOrder(m_unit, m_ui->neverRadio);
    setTabOrder(m_ui->neverRadio, m_ui->timesRadio);
    setTabOrder(m_ui->timesRadio, m_times);
    setTabOrder(m_times, m_ui->untilRadio);
    setTabOrder(m_ui->untilRadio, m_ui->untilDate);
    setTabOrder(m_ui->untilDate, m_ui->foreverRadio);
    setTabOrder(m_ui->foreverRadio, m_ui->eventList);

    const QLocale& locale = Sheet().Services().locale;
    m_ui->eventCalendar->setLocale(locale);
    m_ui->untilDate->setLocale(locale);
    m_ui->untilDate->setDisplayFormat(locale.dateFormat(QLocale::ShortFormat));
    FitCountBox(m_repeatAmount);
    FitCountBox(m_times);
    // Without stretching, the last column keeps its measured width, which the list's minimum width
    // counts on.
    m_ui->eventList->header()->setStretchLastSection(false);
    FitEventList();
    // A new desktop font while the sheet is open: the columns are measured again.
    m_ui->eventList->installEventFilter(this);

    connect(m_repeatAmount, &Orrin::CountBox::changed, this, &CAlarmPropDate::Changed);
    connect(m_times, &Orrin::CountBox::changed, this, &CAlarmPropDate::Changed);
    connect(m_unit, &QComboBox::currentIndexChanged, this, &CAlarmPropDate::Changed);
    connect(m_ui->untilDate, &QDateEdit::dateChanged, this, &CAlarmPropDate::Changed);
    connect(m_kind.Group(), &QButtonGroup::buttonClicked, this, [this] {
        UpdateEnabling();
        Changed();
    });
    connect(m_ui->eventCalendar, &QCalendarWidget::selectionChanged, this, &CAlarmPropDate::OnCalendarPicked);
    connect(m_ui->eventCalendar, &QCalendarWidget::currentPageChanged, this, &CAlarmPropDate::OnPageShown);

    // One event per pass of the event loop, so the user never waits for the list.
    m_idle.setInterval(0);
    connect(&m_idle, &QTimer::timeout, this, &CAlarmPropDate::ExtendWhenIdle);
    // Sets the enabling from the form's default radio before any Load.
    UpdateEnabling();
}

void CAlarmPropDate::FitEventList() {
    // Both columns stay readable: wide enough for a long date, and the list never narrower than they are.
    QTreeWidget* list = m_ui->eventList;
    const QFontMetrics metrics(list->font());
    // Two average characters of room beyond the text.
    const int padding = 2 * metrics.averageCharWidth();
    const int dateWidth =
        std::max(kDateColumnWidth, metrics.horizontalAdvance(DateText(kLongDate)) + padding);
    const int timeWidth =
        std::max(kTimeColumnWidth, metrics.horizontalAdvance(TimeText(kLongDate)) + padding);
    list->setColumnWidth(0, dateWidth);
    list->setColumnWidth(1, timeWidth);
    // Both columns, a vertical scroll bar and both frame edges, so neither column is cut when the
    // bar appears.
    list->setMinimumWidth(dateWidth + timeWidth + list->verticalScrollBar()->sizeHint().width() +
                          2 * list->frameWidth());
}

bool CAlarmPropDate::eventFilter(QObject* watched, QEvent* event) {
    // The filter only watches; every event is passed on.
    if (watched == m_ui->eventList && event->type() == QEvent::FontChange) FitEventList();
    return AlarmPropPage::eventFilter(watched, event);
}

CAlarmPropDate::~CAlarmPropDate() = default;

void CAlarmPropDate::Load(const AlarmProperties& props) {
    const ScheduleFields& s = props.schedule;
    {
        // m_loading keeps the count boxes, combo and date edit from refreshing once per control.
        // The blocker also keeps setSelectedDate from reporting a pick back to the sheet or a page
        // change.
        m_loading = true;
        const QSignalBlocker calendar(m_ui->eventCalendar);
        m_ui->eventCalendar->setSelectedDate(ToQDate(s.base));
        m_repeatAmount->SetValue(s.repeat.magnitude);
        m_unit->Load(s.repeat.type);
        m_kind.Load(s.durationType);
        m_times->SetValue(s.number);
        m_ui->untilDate->setDate(ToQDate(s.until));
        m_loading = false;
    }
    // One enabling pass and one Refresh once all values are in place.
    UpdateEnabling();
    Refresh();
}

void CAlarmPropDate::Peek(AlarmProperties& props) const {
    ScheduleFields& s = props.schedule;
    // Text that is not a number leaves the previous value in props, so Peek never fails.
    if (const std::optional<int> amount = m_repeatAmount->Number()) s.repeat.magnitude = *amount;
    m_unit->Read(s.repeat.type);
    m_kind.Read(s.durationType);
    if (const std::optional<int> times = m_times->Number()) s.number = *times;
    // The until date is read even while it is disabled.
    s.until = ToOleDate(m_ui->untilDate->date());
}

bool CAlarmPropDate::Leave(AlarmProperties& props) {
    const PropSheetServices& services = Sheet().Services();
    UserMessage failure;
    // Read fills failure when the text is not a valid number in range, and the message is shown
    // here.
    if (!m_repeatAmount->Read(&failure)) {
        services.prompter->Message(failure, true);
        return false;
    }
    // A count the user cannot edit is not checked: it only matters with "Times:".
    if (m_times->isEnabled() && !m_times->Read(&failure)) {
        services.prompter->Message(failure, true);
        return false;
    }
    // The check runs on a copy of every page's values with this page's on top, so props stays
    // untouched if Leave refuses.
    AlarmProperties current = Sheet().Current();
    Peek(current);
    if (current.schedule.durationType == DTDuration::Until) {
        const Chronos schedule = current.BuildSchedule();
        // Only an until date earlier than the date of the schedule's post offset is refused.
        if (current.schedule.until < DateOf(schedule.GetPostOffset())) {
            services.prompter->Message(
                {1507, tr("Select a date AFTER the event date for the alarm to repeat until.").toStdString(),
                 MessageIcon::Warning},
                true);
            m_ui->untilDate->setFocus();
            return false;
        }
    }
    Peek(props);
    return true;
}

void CAlarmPropDate::Activated() {
    // The General page may have changed the date.
    const COleDateTime base = Sheet().Current().schedule.base;
    {
        // Without the blocker the new selection would come back through OnCalendarPicked and be
        // sent to the sheet again.
        const QSignalBlocker calendar(m_ui->eventCalendar);
        m_ui->eventCalendar->setSelectedDate(ToQDate(base));
    }
    // Rebuilds the preview from every page's current values.
    Refresh();
}

void CAlarmPropDate::Deactivated() {
    // A hidden page stops extending its list; Activated starts the timer again through Refresh.
    m_idle.stop();
}

void CAlarmPropDate::UpdateEnabling() {
    DTDuration::EDurationType kind = DTDuration::DurationNone;
    m_kind.Read(kind);
    // The count applies only to Instances and the date only to Until.
    m_times->setEnabled(kind == DTDuration::Instances);
    m_ui->untilDate->setEnabled(kind == DTDuration::Until);
}

void CAlarmPropDate::Changed() {
    // During Load the controls change one after another, and Load refreshes once at the end
    // instead.
    if (m_loading) return;
    Refresh();
    emit Edited();
}

void CAlarmPropDate::OnCalendarPicked() {
    if (m_loading) return;
    const QDate date = m_ui->eventCalendar->selectedDate();
    // The date reaches the sheet before Refresh reads Current(), so the preview is built from the
    // picked date.
    Sheet().SetEventDate(date.year(), date.month(), date.day());
    Refresh();
    emit Edited();
}

// Another month is shown: the preview is not rebuilt, only extended to the new grid, marked and
// listed again.
void CAlarmPropDate::OnPageShown() {
    if (m_loading) return;
    MarkBoldDays();
    FillList();
    ContinueWhenIdle();
}

bool CAlarmPropDate::ValuesInRange() const {
    const auto inRange = [](const Orrin::CountBox* box) {
        const std::optional<int> number = box->Number();
        return number && *number >= box->Minimum() && *number <= box->Maximum();
    };
    // The times count counts only while it is enabled, as in Leave.
    return inRange(m_repeatAmount) && (!m_times->isEnabled() || inRange(m_times));
}

void CAlarmPropDate::Refresh() {
    // Out-of-range values get their message when the page is left; until then nothing is listed.
    if (ValuesInRange())
        m_preview.Compute(Sheet().Current().BuildSchedule());
    else
        m_preview.Clear();
    MarkBoldDays();
    FillList();
    ContinueWhenIdle();
}

void CAlarmPropDate::ContinueWhenIdle() {
    // The timer runs only while the preview can grow.
    if (m_preview.CanExtend())
        m_idle.start();
    else
        m_idle.stop();
}

bool CAlarmPropDate::ShowsDate(const QDate& date) const {
    // Both ends are included.
    return date >= m_firstShown && date <= m_lastShown;
}

void CAlarmPropDate::MarkBoldDays() {
    QCalendarWidget* calendar = m_ui->eventCalendar;
    const QDate first(calendar->yearShown(), calendar->monthShown(), 1);
    // The first row holds at least one day of the month before.
    int before = (first.dayOfWeek() - static_cast<int>(calendar->firstDayOfWeek()) + 7) % 7;
    // A month starting on the first day of the week gets a whole week of the month before.
    if (before == 0) before = 7;
    m_firstShown = first.addDays(-before);
    // 42 days in all, the first one included.
    m_lastShown = m_firstShown.addDays(kShownDays - 1);

    // The preview is extended over the whole grid first, so a later month shows its events bold.
    m_preview.ExtendTo(ToOleDate(m_lastShown));
    // A null date clears every day's format, removing the old bold marks.
    calendar->setDateTextFormat(QDate(), QTextCharFormat());
    for (const COleDateTime& event : m_preview.Events()) {
        const QDate date = ToQDate(event);
        if (date < m_firstShown) continue;
        // The loop stops at the first event past the grid, so it counts on the events being in
        // date order.
        if (date > m_lastShown) break;
        MarkBold(date);
    }
}

void CAlarmPropDate::MarkBold(const QDate& date) {
    // Starts from the day's current format, so only the weight changes.
    QTextCharFormat bold = m_ui->eventCalendar->dateTextFormat(date);
    bold.setFontWeight(QFont::Bold);
    m_ui->eventCalendar->setDateTextFormat(date, bold);
}

QString CAlarmPropDate::DateText(const COleDateTime& t) const {
    const PropSheetServices& services = Sheet().Services();
    // Follows the sheet's short-date setting and locale; FitEventList measures with this text too.
    return FormatListDate(t, services.useShortDateFormat, services.locale);
}

QString CAlarmPropDate::TimeText(const COleDateTime& t) const {
    return FormatTime(t, Sheet().Services().locale);
}

void CAlarmPropDate::FillList() {
    QTreeWidget* list = m_ui->eventList;
    // Updates stay off while the list is rebuilt, so it is repainted once.
    list->setUpdatesEnabled(false);
    list->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(m_preview.Rows()));
    for (const COleDateTime& event : m_preview.Events())
        rows.append(new QTreeWidgetItem(QStringList{DateText(event), TimeText(event)}));
    // A "..." row follows when More() reports events not yet listed.
    if (m_preview.More()) rows.append(new QTreeWidgetItem(QStringList{tr("...")}));
    list->addTopLevelItems(rows);
    list->setUpdatesEnabled(true);
}

void CAlarmPropDate::ExtendWhenIdle() {
    // Nothing more to add, so the timer stops.
    if (!m_preview.ExtendOne()) {
        m_idle.stop();
        return;
    }
    QTreeWidget* list = m_ui->eventList;
    const COleDateTime& event = m_preview.Events().back();
    // Before the "..." row, which goes when the schedule has ended.
    const int row = static_cast<int>(m_preview.Events().size()) - 1;
    list->insertTopLevelItem(row, new QTreeWidgetItem(QStringList{DateText(event), TimeText(event)}));
    // When the schedule has ended, the "..." row just after the new event is removed. The row
    // count keeps this from taking a row that is not there.
    if (!m_preview.More() && list->topLevelItemCount() > row + 1) delete list->takeTopLevelItem(row + 1);
    // The new event is marked bold only if its day is on the shown grid.
    if (ShowsDate(ToQDate(event))) MarkBold(ToQDate(event));
    // Decides whether the timer keeps running.
    ContinueWhenIdle();
}
