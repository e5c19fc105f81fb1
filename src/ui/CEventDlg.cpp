// The event window: its controls and texts, the snooze count and unit, the
// two timers, and the answers (Snooze, Off, Run, Edit). The window's start
// is in CEventDlgPlacement.cpp, the event's activities in EventActivityRunner.

#include "CEventDlg.h"

#include "CAlarm.h"
#include "CSuperRichEditCtrl.h"
#include "CountBox.h"
#include "EventDlgControls.h"
#include "EventDlgTexts.h"
#include "LogWindow.h"
#include "MyLog.h"
#include "Rtf.h"
#include "UserMessages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QWindow>

#include <algorithm>
#include <utility>

using namespace EventDlgLayout;

namespace {

constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                                         Qt::WindowStaysOnTopHint;

// The snooze count's range.
constexpr int kMinSnooze = 1;
constexpr int kMaxSnooze = 10000;

// The units the window offers: string, text, unit.
struct UnitItem {
    int stringId;
    const char* text;
    Interval::EInterval unit;
};
constexpr UnitItem kUnits[] = {
    {1213, "minutes", Interval::Minutes}, {1214, "hours", Interval::Hours}, {1215, "days", Interval::Days}};

} // namespace

CEventDlg::CEventDlg(const EventWindowRequest& request, const EventServices& services,
                     std::shared_ptr<Outcome> outcome)
    : QDialog(nullptr, kWindowFlags), m_request(request), m_alarm(*request.alarm), m_services(services),
      m_outcome(std::move(outcome)), m_layout(ForSize(m_alarm.event_window.size)) {
    // The state: a test offers the schedule's interval, an event the one offered last.
    const Interval start = request.test ? m_alarm.chronos.GetSnoozeInterval() : m_alarm.snooze_recent;
    m_snoozeMagnitude = start.magnitude;
    m_snoozeUnit = start.type;
    m_outcome->interval = start;
    m_eventTimeText = EventDlgTexts::DateTimeText(*request.eventTime);
    // An alarm without a message shows its name.
    m_messageRtf = m_alarm.message.empty() ? PlainTextToRtf(m_alarm.name) : m_alarm.message_rtf;

    // Shown later without taking the keyboard from the window the user works in.
    m_foreground = QGuiApplication::focusWindow();
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("eventWindow"));
    setModal(false);
    m_snoozeTimer.setObjectName(QStringLiteral("snoozeTimer"));
    m_buttonTimer.setObjectName(QStringLiteral("buttonTimer"));
    m_buttonTimer.setSingleShot(true);
    connect(&m_snoozeTimer, &QTimer::timeout, this, [this] { OnTimer(kSnoozeTimer); });
    connect(&m_buttonTimer, &QTimer::timeout, this, [this] { OnTimer(kButtonTimer); });

    m_activities =
        std::make_unique<EventActivityRunner>(request, services, static_cast<EventActivityHost&>(*this));
    OnInitDialog();
    QMetaObject::invokeMethod(this, &CEventDlg::OnExecuteEventActivities, Qt::QueuedConnection);
}

CEventDlg::~CEventDlg() {
    // Gone without an answer (the program ends): the alarm sees Off.
    m_outcome->alive = false;
}

bool CEventDlg::IsDisplayed() const {
    return m_alarm.event_window.display;
}

void CEventDlg::CreateControls() {
    // The dialog font sets the size of every control, as the templates are in dialog units.
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    m_units = UnitsOf(font());
    // The templates' captions fit their boxes in the font they were drawn for; a font whose letters
    // run wider than its average widens the units until they fit again.
    const QFontMetrics metrics(font());
    for (const auto& [text, control] : {std::pair{QStringLiteral("Next event:"), NextEventLabel},
                                        std::pair{QStringLiteral("Snooze:"), SnoozeLabel}}) {
        const int units = m_layout.controls[control].width();
        m_units.baseX = std::max(m_units.baseX, (metrics.horizontalAdvance(text) * 4 + units - 1) / units);
    }
    setFixedSize(m_units.ToPixels(m_layout.size));
    const auto place = [this](QWidget* w, Control c) {
        w->setObjectName(QString::fromLatin1(ObjectName(c)));
        w->setGeometry(m_units.ToPixels(m_layout.controls[c]));
    };
    const auto label = [this, &place](const QString& text, Control c) {
        auto* l = new QLabel(text, this);
        place(l, c);
        return l;
    };
    m_eventTime = label({}, EventTime);
    m_message = new Orrin::CSuperRichEditCtrl(Menu::Rtf, this);
    place(m_message, Message);
    m_snoozeLabel = label(QStringLiteral("&Snooze:"), SnoozeLabel);
    m_count = new Orrin::CountBox(kMinSnooze, kMaxSnooze, this);
    place(m_count, SnoozeCount);
    m_snoozeLabel->setBuddy(m_count);
    m_unit = new QComboBox(this);
    place(m_unit, SnoozeUnit);
    // The template's height includes the open list; closed, it is as high as the count box.
    m_unit->setFixedHeight(m_count->height());
    m_nextSnooze = label({}, NextSnooze);
    const auto button = [this, &place](const QString& text, Control c) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        place(b, c);
        return b;
    };
    m_mediaButton = button({}, MediaButton);
    m_editButton = button({}, EditButton);
    m_runButton = button(QStringLiteral("&Run"), RunButton);
    m_snoozeButton = button(QStringLiteral("Snooze"), SnoozeButton);
    m_offButton = button(QStringLiteral("Off"), OffButton);
    m_nextEventLabel = label(QStringLiteral("Next event:"), NextEventLabel);
    m_nextEvent = label({}, NextEvent);
    m_mediaButton->setToolTip(QStringLiteral("Pause or resume the sound"));
    m_editButton->setToolTip(QStringLiteral("Edit this alarm"));
    m_editButton->setAccessibleName(QStringLiteral("Edit"));
    m_mediaButton->setAccessibleName(QStringLiteral("Media"));
    QWidget* const order[] = {m_message,      m_count,     m_unit,        m_runButton,
                              m_snoozeButton, m_offButton, m_mediaButton, m_editButton};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(m_count, &Orrin::CountBox::changed, this, &CEventDlg::UpdateNextSnoozeText);
    connect(m_unit, &QComboBox::currentIndexChanged, this, &CEventDlg::UpdateNextSnoozeText);
    connect(m_snoozeButton, &QPushButton::clicked, this, &CEventDlg::OnOK);
    connect(m_offButton, &QPushButton::clicked, this, &CEventDlg::OnCancel);
    connect(m_runButton, &QPushButton::clicked, this, &CEventDlg::RunApplication);
    connect(m_mediaButton, &QPushButton::clicked, this, &CEventDlg::OnMediaButton);
    connect(m_editButton, &QPushButton::clicked, this, &CEventDlg::OnEditButton);
}

void CEventDlg::OnInitDialog() {
    Brask::LogInOut scope("CEventDlg::OnInitDialog");
    CreateControls();
    setWindowIcon(QApplication::windowIcon());
    setWindowTitle(QStringLiteral("Event: %1").arg(QString::fromStdString(m_alarm.name)));
    QFont bold = m_eventTime->font();
    bold.setWeight(QFont::Bold);
    m_eventTime->setFont(bold);
    m_editButton->setIcon(EventDlgIcons::Edit());
    m_mediaButton->setIcon(EventDlgIcons::MediaPlaying());
    for (QPushButton* b : {m_editButton, m_mediaButton})
        b->setIconSize(QSize(16, 16).boundedTo(b->size() - QSize(4, 4)));

    if (m_alarm.media.type != CAlarm::MediaFile || m_alarm.media.file.empty()) {
        m_mediaButton->setEnabled(false);
        m_mediaButton->hide();
    }
    if (!m_alarm.run.run_click) {
        m_runButton->setEnabled(false);
        m_runButton->hide();
    }
    if (m_request.test) {
        m_offButton->setDefault(true);
        m_snoozeButton->setEnabled(false);
    } else {
        m_snoozeButton->setDefault(true);
    }
    if (m_alarm.event_window.transparency != 255) setWindowOpacity(m_alarm.event_window.transparency / 255.0);

    for (const UnitItem& item : kUnits)
        m_unit->addItem(QString::fromLatin1(item.text), static_cast<int>(item.unit));
    // Read-only; web addresses in it open with the desktop's handler.
    m_message->setReadOnly(true);
    if (std::string why; !m_message->SetRTF(m_messageRtf, Orrin::kMessageLimits, &why)) {
        // Its plain text rather than nothing, and the user learns why.
        Orrin::SetDocumentPlainText(*m_message->document(),
                                    m_alarm.message.empty() ? m_alarm.name : m_alarm.message,
                                    Orrin::kMessageLimits);
        Report("Warning: Alarm event \"" + m_alarm.name + "\" shows its message as plain text: " + why + ".");
    }
    Brask::LogPrintf("\tMessage: \"%s\"", m_message->GetPlainText().c_str());

    const Chronos& schedule = m_alarm.chronos;
    if (schedule.HasScheduledEvent()) {
        m_nextEventText = EventDlgTexts::DateTimeText(schedule.GetPostOffset());
    } else {
        m_nextEventText.clear();
        m_nextEventLabel->hide();
    }

    // Out to the controls, without the change handlers running yet.
    {
        const QSignalBlocker countSignals(m_count);
        const QSignalBlocker unitSignals(m_unit);
        m_count->SetValue(m_snoozeMagnitude);
        m_unit->setCurrentIndex(m_unit->findData(static_cast<int>(m_snoozeUnit)));
    }
    PushTexts();
    UpdateNextSnoozeText();
}

void CEventDlg::PushTexts() {
    m_eventTime->setText(m_eventTimeText);
    m_nextSnooze->setText(m_nextSnoozeText);
    m_nextEvent->setText(m_nextEventText);
}

bool CEventDlg::ReadControls() {
    UserMessage failure{};
    const std::optional<int> count = m_count->Read(&failure);
    if (!count) {
        if (m_services.messages) m_services.messages->Show(failure);
        return false;
    }
    m_snoozeMagnitude = *count;
    // No selection keeps the unit.
    if (m_unit->currentIndex() >= 0)
        m_snoozeUnit = static_cast<Interval::EInterval>(m_unit->currentData().toInt());
    return true;
}

void CEventDlg::UpdateNextSnoozeText() {
    if (!m_nextSnooze || m_destroyed) return;
    const std::optional<int> count = m_count->Number();
    if (!count || *count == 0) {
        // Only the stored text: the label keeps what it showed.
        m_nextSnoozeText.clear();
        return;
    }
    if (!ReadControls()) return;
    const COleDateTime when =
        EventDlgTexts::NextSnoozeTime(COleDateTime::GetCurrentTime(), GetSnoozeInterval());
    m_nextSnoozeText = when.IsValid() ? EventDlgTexts::DateTimeText(when) : QString();
    PushTexts();
    SetSnoozeTimer();
}

void CEventDlg::SetSnoozeTimer() {
    m_snoozeTimer.stop();
    const int second = COleDateTime::GetCurrentTime().GetSecond();
    if (second == 30)
        Brask::LogPrintf("CEventDlg::SetSnoozeTimer(): # seconds = 30, so waiting a full minute.");
    const int seconds = EventDlgTexts::SecondsToHalfMinute(second);
    Brask::LogPrintf("\tCEventDlg::SetSnoozeTimer(%u) seconds", static_cast<unsigned>(seconds));
    m_snoozeTimer.start(seconds * 1000);
}

void CEventDlg::OnTimer(int id) {
    const CallScope call(*this);
    if (m_destroyed) return;
    if (id == kButtonTimer) {
        m_buttonTimer.stop();
        Brask::LogPrintf("Enabling OK/Cancel buttons.");
        SetButtonsEnabled(true);
    } else if (id == kSnoozeTimer) {
        UpdateNextSnoozeText();
    }
}

const QTimer* CEventDlg::ActiveTimer(int id) const {
    const QTimer* timer = id == kSnoozeTimer ? &m_snoozeTimer : id == kButtonTimer ? &m_buttonTimer : nullptr;
    return timer && timer->isActive() ? timer : nullptr;
}

void CEventDlg::SetButtonsEnabled(bool enabled) {
    m_snoozeButton->setEnabled(enabled && !m_request.test);
    m_offButton->setEnabled(enabled);
}

void CEventDlg::OnMediaButton() {
    const CallScope call(*this);
    const std::optional<bool> playing = m_activities->PauseOrResumeMedia();
    if (!playing) return;
    m_mediaButton->setIcon(*playing ? EventDlgIcons::MediaPlaying() : EventDlgIcons::MediaStopped());
}

void CEventDlg::HideMediaButton() {
    m_mediaButton->hide();
}

void CEventDlg::ShowMediaStopped() {
    m_mediaButton->setIcon(EventDlgIcons::MediaStopped());
}

void CEventDlg::PostClose() {
    // WM_CLOSE: ends as Off does.
    QMetaObject::invokeMethod(this, &CEventDlg::OnCancel, Qt::QueuedConnection);
}

void CEventDlg::RunAsWindowCall(const std::function<void()>& run) {
    const CallScope call(*this);
    run();
}

void CEventDlg::OnEditButton() {
    // Posted, as the list opens a modal property sheet.
    if (!m_services.editAlarm) return;
    QMetaObject::invokeMethod(
        qApp, [edit = m_services.editAlarm, alarm = &m_alarm] { edit(*alarm); }, Qt::QueuedConnection);
}

void CEventDlg::RunApplication() {
    const CallScope call(*this);
    m_activities->RunApplication();
}

void CEventDlg::OnOK() {
    const CallScope call(*this);
    Brask::LogInOut scope("CEventDlg::OnOK");
    if (m_destroyed || !ReadControls()) return;
    if (m_alarm.run.snooze_click) RunApplication();
    Destroy(true);
}

void CEventDlg::OnCancel() {
    const CallScope call(*this);
    Brask::LogInOut scope("CEventDlg::OnCancel");
    if (m_destroyed) return;
    if (m_alarm.run.off_click) RunApplication();
    Destroy(false);
}

void CEventDlg::SnoozeOrDismiss() {
    const CallScope call(*this);
    if (m_destroyed) return;
    // A test window never snoozes. The button delay guards against a stray
    // click only: an event that has just come snoozes all the same rather
    // than being used up by the end of the session.
    if (m_request.test) {
        OnCancel();
        return;
    }
    // The session is ending: no question about a count being typed, the last valid one counts.
    Brask::LogInOut scope("CEventDlg::OnOK");
    if (const std::optional<int> count = m_count->Number(); count && *count >= kMinSnooze && *count <= kMaxSnooze)
        ReadControls();
    if (m_alarm.run.snooze_click) RunApplication();
    Destroy(true);
}

void CEventDlg::DestroyWindow() {
    const CallScope call(*this);
    // The alarm is going away: nobody is told, nothing is run.
    m_outcome->notifyClosed = nullptr;
    Destroy(false);
}

void CEventDlg::Destroy(bool snoozed) {
    if (m_destroyed) return;
    m_destroyed = true;
    m_outcome->snoozed = snoozed;
    m_outcome->interval = GetSnoozeInterval();
    // WM_DESTROY: the timers end with the window.
    m_snoozeTimer.stop();
    m_buttonTimer.stop();
    hide();
    PostNcDestroy();
    // Freed once no call of this window runs any more (Destroy runs in one).
    m_deleteWhenIdle = true;
}

CEventDlg::CallScope::~CallScope() {
    if (--m_window.m_callDepth == 0 && m_window.m_deleteWhenIdle) {
        m_window.m_deleteWhenIdle = false;
        m_window.deleteLater();
    }
}

void CEventDlg::PostNcDestroy() {
    Brask::LogInOut scope("CEventDlg::PostNcDestroy");
    if (IsDisplayed()) {
        Brask::LogPrintf("\tAlarm \"%s\": msg box was displayed so stop media...", m_alarm.name.c_str());
        m_activities->StopMedia();
    }
    m_outcome->alive = false;
    // A test window is released by the list that opened it; a real one makes the list check its alarms.
    if (m_request.test)
        Brask::LogPrintf("\tAlarm \"%s\": DELETING event dlg.", m_alarm.name.c_str());
    else if (m_outcome->notifyClosed)
        Brask::LogPrintf("\tAlarm \"%s\": Event dialog destroyed. Posting DelayDone message.",
                         m_alarm.name.c_str());
    if (m_outcome->notifyClosed) m_outcome->notifyClosed();
}

void CEventDlg::Report(const std::string& text) {
    m_activities->Report(text);
}

void CEventDlg::accept() {
    OnOK();
}

void CEventDlg::reject() {
    // Escape: Off, unless Off is not usable yet.
    if (m_offButton->isEnabled())
        OnCancel();
    else
        QApplication::beep();
}

void CEventDlg::closeEvent(QCloseEvent* event) {
    // The window goes only through Destroy; the close box is Off when Off is usable.
    event->ignore();
    if (!m_destroyed && m_offButton->isEnabled()) OnCancel();
}

void CEventDlg::mousePressEvent(QMouseEvent* event) {
    // A press on no control drags the window, as a press on its caption does.
    if (event->button() != Qt::LeftButton) return QDialog::mousePressEvent(event);
    m_userMoved = true;
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    m_dragging = true;
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void CEventDlg::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) return QDialog::mouseMoveEvent(event);
    move(event->globalPosition().toPoint() - m_dragOffset);
}

void CEventDlg::mouseReleaseEvent(QMouseEvent* event) {
    m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}
