/*
 * Builds the General page: the form from CAlarmPropInfo.ui gets a rich-text message editor, three
 * interval editors and a before/after list made in code, plus format buttons and shortcuts that
 * act on the message. Load fills the fields and keeps the whole property set in m_loaded. Leave
 * checks the three intervals in order and writes nothing unless all pass. Peek writes the current
 * values unchecked, falling back to m_loaded where a count box holds no number. The time picker
 * never shows seconds, so each read takes them from m_loaded.
 */
#include "CAlarmPropInfo.h"

#include "CSuperRichEditCtrl.h"
#include "EnumCombo.h"
#include "FormatIcons.h"
#include "IntervalEdit.h"
#include "PropSheetServices.h"
#include "ui_CAlarmPropInfo.h"

#include <QColorDialog>
#include <QFontMetrics>
#include <QKeySequence>
#include <QRegularExpression>
#include <QShortcut>
#include <QTime>

#include <algorithm>

namespace {

using Unit = Orrin::IntervalEdit::Unit;

// Units for the offset, the only editor here that offers workdays and non-workdays; each call
// builds fresh translated labels.
std::vector<Unit> OffsetUnits() {
    return {{CAlarmPropInfo::tr("minutes"), Interval::Minutes},
            {CAlarmPropInfo::tr("hours"), Interval::Hours},
            {CAlarmPropInfo::tr("days"), Interval::Days},
            {CAlarmPropInfo::tr("workdays"), Interval::Workdays},
            {CAlarmPropInfo::tr("non-workdays"), Interval::NonWorkdays},
            {CAlarmPropInfo::tr("weeks"), Interval::Weeks}};
}

std::vector<Unit> SnoozeUnits() {
    return {{CAlarmPropInfo::tr("minutes"), Interval::Minutes},
            {CAlarmPropInfo::tr("hours"), Interval::Hours},
            {CAlarmPropInfo::tr("days"), Interval::Days}};
}

std::vector<Unit> ExpirationUnits() {
    return {{CAlarmPropInfo::tr("minutes"), Interval::Minutes},
            {CAlarmPropInfo::tr("hours"), Interval::Hours},
            {CAlarmPropInfo::tr("days"), Interval::Days},
            {CAlarmPropInfo::tr("weeks"), Interval::Weeks}};
}

// The user's time format with the seconds (and the separator before them) taken out.
QString TimeFormatWithoutSeconds(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // Drops one optional character that is not an hour, minute, AM/PM letter or space, together
    // with the run of s after it: "h:mm:ss AP" loses ":ss" and becomes "h:mm AP"; a format without
    // s is unchanged.
    format.remove(QRegularExpression(QStringLiteral("[^hHmAaPp\\s]?s+")));
    return format.trimmed();
}

// What a count box holds when it is a number; otherwise the loaded value.
Interval Unchecked(const Orrin::IntervalEdit& edit, const Interval& loaded) {
    // Starts from the loaded interval so an empty or non-numeric count keeps its loaded size,
    // while the unit is read in either case: loaded 15 minutes, an empty box and hours chosen give
    // 15 hours.
    Interval result = loaded;
    if (const std::optional<int> count = edit.Count()->Number()) result.magnitude = *count;
    edit.UnitList()->Read(result.type);
    return result;
}

} // namespace

CAlarmPropInfo::CAlarmPropInfo(PropSheetContext& sheet, QWidget* parent)
    : AlarmPropPage(sheet, parent), m_ui(std::make_unique<Ui::CAlarmPropInfo>()) {
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("generalPage"));
    MakeEditors();
    ConnectFormatting();
    // The sheet opens with the name ready for typing.
    setFocusProxy(m_ui->nameEdit);

    const QLocale& locale = Sheet().Services().locale;
    // Both pickers take the sheet's locale; the date shows in the long format, limited to the
    // years 1900 through 9999.
    m_ui->dateEdit->setLocale(locale);
    m_ui->dateEdit->setDisplayFormat(locale.dateFormat(QLocale::LongFormat));
    m_ui->dateEdit->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
    // Room for the longest long date, which the box's own size hint does not leave.
    const QFontMetrics metrics(m_ui->dateEdit->font());
    // Widest rendering over day 30 of the months, then over seven days in a row, which hold every
    // weekday name once, so long month and weekday names both count.
    int widest = 0;
    for (int month = 1; month <= 12; ++month)
        widest = std::max(widest, metrics.horizontalAdvance(locale.toString(
                                      QDate(2026, month, 30), m_ui->dateEdit->displayFormat())));
    for (int day = 1; day <= 7; ++day)
        widest = std::max(widest, metrics.horizontalAdvance(locale.toString(
                                      QDate(2026, 9, 20 + day), m_ui->dateEdit->displayFormat())));
    // Three line heights are added to the widest text as room beyond the text itself.
    m_ui->dateEdit->setMinimumWidth(widest + 3 * metrics.height());
    m_ui->timeEdit->setLocale(locale);
    m_ui->timeEdit->setDisplayFormat(TimeFormatWithoutSeconds(locale));
}

CAlarmPropInfo::~CAlarmPropInfo() = default;

QString CAlarmPropInfo::Title() const {
    return tr("General");
}

void CAlarmPropInfo::MakeEditors() {
    // Made after setupUi, the editor would come last in the tab chain; setTabOrder below puts it
    // right after the name.
    m_message = new Orrin::CSuperRichEditCtrl(Menu::Rtf, this);
    m_message->setObjectName(QStringLiteral("messageEdit"));
    m_message->setAccessibleName(tr("Message"));
    m_ui->messageLayout->addWidget(m_message);
    m_ui->messageLabel->setBuddy(m_message);
    setTabOrder(m_ui->nameEdit, m_message);

    m_offset = new Orrin::IntervalEdit(0, 10000, OffsetUnits(), this);
    m_offset->setObjectName(QStringLiteral("offsetEdit"));
    m_offsetSide = new Orrin::CBox<EOffsetSide>(this);
    m_offsetSide->setObjectName(QStringLiteral("offsetSideCombo"));
    m_offsetSide->AddItem(tr("before"), EOffsetSide::Before);
    m_offsetSide->AddItem(tr("after"), EOffsetSide::After);
    // Count and unit share the row with the before/after list, splitting its width 3 to 2.
    m_ui->offsetLayout->addWidget(m_offset, 3);
    m_ui->offsetLayout->addWidget(m_offsetSide, 2);
    // The label's buddy is the count box, so its mnemonic jumps to the number rather than the
    // unit.
    m_ui->offsetLabel->setBuddy(m_offset->Count());
    m_offset->Count()->setAccessibleName(tr("Offset"));
    m_offset->UnitList()->setAccessibleName(tr("Offset unit"));
    m_offsetSide->setAccessibleName(tr("Offset before or after the event"));

    m_snooze = new Orrin::IntervalEdit(1, 10000, SnoozeUnits(), this);
    m_snooze->setObjectName(QStringLiteral("snoozeEdit"));
    m_ui->snoozeLayout->addWidget(m_snooze);
    m_ui->snoozeLabel->setBuddy(m_snooze->Count());
    m_snooze->Count()->setAccessibleName(tr("Snooze"));
    m_snooze->UnitList()->setAccessibleName(tr("Snooze unit"));

    m_expiration = new Orrin::IntervalEdit(0, 1000, ExpirationUnits(), this);
    m_expiration->setObjectName(QStringLiteral("expirationEdit"));
    m_ui->expirationLayout->addWidget(m_expiration);
    m_ui->expirationLabel->setBuddy(m_expiration->Count());
    m_expiration->Count()->setAccessibleName(tr("Ignore if"));
    m_expiration->UnitList()->setAccessibleName(tr("Ignore-if unit"));

    // Labels with a buddy name it for a screen reader; these name the rest.
    m_ui->nameEdit->setAccessibleName(tr("Name"));
    m_ui->dateEdit->setAccessibleName(tr("Date"));
    m_ui->timeEdit->setAccessibleName(tr("Time"));

    // Chains the focus through the editors made in code in on-screen order, from the time box to
    // the delete check, each count before its unit.
    setTabOrder(m_ui->timeEdit, m_offset->Count());
    setTabOrder(m_offset->Count(), m_offset->UnitList());
    setTabOrder(m_offset->UnitList(), m_offsetSide);
    setTabOrder(m_offsetSide, m_snooze->Count());
    setTabOrder(m_snooze->Count(), m_snooze->UnitList());
    setTabOrder(m_snooze->UnitList(), m_expiration->Count());
    setTabOrder(m_expiration->Count(), m_expiration->UnitList());
    setTabOrder(m_expiration->UnitList(), m_ui->deleteCheck);
}

void CAlarmPropInfo::ConnectFormatting() {
    using FormatIcons::Kind;
    const struct {
        QToolButton* button;
        Kind icon;
        void (CAlarmPropInfo::*action)();
    } buttons[] = {
        {m_ui->boldButton, Kind::Bold, &CAlarmPropInfo::ToggleBold},
        {m_ui->underlineButton, Kind::Underline, &CAlarmPropInfo::ToggleUnderline},
        {m_ui->italicButton, Kind::Italic, &CAlarmPropInfo::ToggleItalic},
        {m_ui->foreColorButton, Kind::TextColor, &CAlarmPropInfo::ChooseTextColor},
        {m_ui->backColorButton, Kind::BackgroundColor, &CAlarmPropInfo::ChooseBackgroundColor},
        {m_ui->leftButton, Kind::AlignLeft, &CAlarmPropInfo::AlignLeft},
        {m_ui->centerButton, Kind::AlignCenter, &CAlarmPropInfo::AlignCenter},
        {m_ui->rightButton, Kind::AlignRight, &CAlarmPropInfo::AlignRight},
        {m_ui->bulletButton, Kind::Bullet, &CAlarmPropInfo::ToggleBullet},
    };
    // Each button gets its icon at 16 by 16, flat until hovered, icon only, and a click runs its
    // member function on this page.
    for (const auto& b : buttons) {
        b.button->setIcon(FormatIcons::Get(b.icon));
        b.button->setIconSize(QSize(16, 16));
        b.button->setAutoRaise(true);
        b.button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        connect(b.button, &QToolButton::clicked, this, b.action);
    }
    m_ui->fontButton->setAutoRaise(true);
    connect(m_ui->fontButton, &QToolButton::clicked, this, &CAlarmPropInfo::ChooseFont);
    connect(m_message, &Orrin::CSuperRichEditCtrl::formatStateChanged, this,
            &CAlarmPropInfo::UpdateFormatButtons);

    // WidgetWithChildrenShortcut makes these keys fire only while the focus is on this page or one
    // of its children.
    AddShortcut("Ctrl+B", &CAlarmPropInfo::ToggleBold);
    AddShortcut("Ctrl+T", &CAlarmPropInfo::ToggleItalic);
    AddShortcut("Ctrl+U", &CAlarmPropInfo::ToggleUnderline);
    AddShortcut("Ctrl+E", &CAlarmPropInfo::AlignCenter);
    AddShortcut("Ctrl+L", &CAlarmPropInfo::AlignLeft);
    AddShortcut("Ctrl+R", &CAlarmPropInfo::AlignRight);

    // Only when the sheet supplies a font chooser: its optional result is adapted to the editor's
    // form, which changes the font in place and reports whether one was chosen; on cancel the font
    // stays as passed.
    if (const FontChooser& choose = Sheet().Services().chooseFont) {
        m_message->SetFontChooser([choose](QFont& font, QWidget* parent) {
            const std::optional<QFont> chosen = choose(font, parent);
            if (chosen) font = *chosen;
            return chosen.has_value();
        });
    }
}

void CAlarmPropInfo::AddShortcut(const char* keys, void (CAlarmPropInfo::*action)()) {
    auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(keys)), this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, action);
}

void CAlarmPropInfo::Format(const std::function<void()>& action) {
    // The command runs first; then the focus returns to the message, so a click does not leave it
    // on the button, and the check states are read back from the editor.
    action();
    m_message->setFocus();
    UpdateFormatButtons();
}

void CAlarmPropInfo::UpdateFormatButtons() {
    using EAlign = Orrin::CSuperRichEditCtrl::EAlign;
    m_ui->boldButton->setChecked(m_message->IsBold());
    m_ui->italicButton->setChecked(m_message->IsItalic());
    m_ui->underlineButton->setChecked(m_message->IsUnderline());
    m_ui->leftButton->setChecked(m_message->IsAligned(EAlign::Left));
    m_ui->centerButton->setChecked(m_message->IsAligned(EAlign::Center));
    m_ui->rightButton->setChecked(m_message->IsAligned(EAlign::Right));
    m_ui->bulletButton->setChecked(m_message->IsBullet());
}

void CAlarmPropInfo::ToggleBold() {
    Format([this] { m_message->ToggleBold(); });
}

void CAlarmPropInfo::ToggleItalic() {
    Format([this] { m_message->ToggleItalic(); });
}

void CAlarmPropInfo::ToggleUnderline() {
    Format([this] { m_message->ToggleUnderline(); });
}

void CAlarmPropInfo::ToggleBullet() {
    Format([this] { m_message->ToggleBullet(); });
}

void CAlarmPropInfo::AlignLeft() {
    Format([this] { m_message->SetAlignment(Orrin::CSuperRichEditCtrl::EAlign::Left); });
}

void CAlarmPropInfo::AlignCenter() {
    Format([this] { m_message->SetAlignment(Orrin::CSuperRichEditCtrl::EAlign::Center); });
}

void CAlarmPropInfo::AlignRight() {
    Format([this] { m_message->SetAlignment(Orrin::CSuperRichEditCtrl::EAlign::Right); });
}

namespace {

std::optional<QColor> PickColor(const PropSheetServices& services, const QColor& initial, QWidget* parent) {
    // A color chooser from the sheet's services comes first; otherwise the standard dialog, whose
    // invalid result on cancel becomes nullopt so the caller leaves the color as it was.
    if (services.chooseColor) return services.chooseColor(initial, parent);
    const QColor color = QColorDialog::getColor(initial, parent);
    if (!color.isValid()) return std::nullopt;
    return color;
}

} // namespace

void CAlarmPropInfo::ChooseTextColor() {
    if (const std::optional<QColor> color = PickColor(Sheet().Services(), m_message->GetTextColor(), this))
        m_message->SetTextColor(*color);
    // The empty command still returns the focus and refreshes the buttons, whether or not a color
    // was picked.
    Format([] {});
}

void CAlarmPropInfo::ChooseBackgroundColor() {
    QColor initial = m_message->GetBackgroundColor();
    // With no background color set, the dialog starts from white rather than from an invalid
    // color.
    if (!initial.isValid()) initial = Qt::white;
    if (const std::optional<QColor> color = PickColor(Sheet().Services(), initial, this))
        m_message->SetBackgroundColor(*color);
    Format([] {});
}

void CAlarmPropInfo::ChooseFont() {
    m_message->ShowFontDialog();
    Format([] {});
}

void CAlarmPropInfo::Load(const AlarmProperties& props) {
    m_loaded = props;
    m_ui->nameEdit->setText(QString::fromStdString(props.name));
    // Rich text is tried first; an empty RTF string, or one SetRTF rejects, falls back to the
    // plain message.
    if (!props.messageRtf.empty() && m_message->SetRTF(props.messageRtf)) {
        // loaded as rich text
    } else {
        // No rich text, or rich text beyond the reader's limits: the plain message is kept.
        m_message->setPlainText(QString::fromStdString(props.message));
    }
    const COleDateTime& base = props.schedule.base;
    m_ui->dateEdit->setDate(QDate(base.GetYear(), base.GetMonth(), base.GetDay()));
    m_ui->timeEdit->setTime(QTime(base.GetHour(), base.GetMinute()));
    // The editor gets the offset's absolute value and the list carries the side: a stored −30
    // minutes shows as 30 minutes, with the side from offsetBefore, and a zero offset always shows
    // as before.
    m_offset->Load(Interval(props.schedule.offset.type, std::abs(props.schedule.offset.magnitude)));
    const bool before = props.schedule.offsetBefore || props.schedule.offset.magnitude == 0;
    m_offsetSide->Load(before ? EOffsetSide::Before : EOffsetSide::After);
    m_snooze->Load(props.snooze);
    m_expiration->Load(props.expiration);
    m_ui->deleteCheck->setChecked(props.deleteWhenInactive);
    UpdateFormatButtons();
}

void CAlarmPropInfo::SetEventDate(const QDate& date) {
    m_ui->dateEdit->setDate(date);
}

bool CAlarmPropInfo::Refuse(const UserMessage& failure, QWidget* field) {
    const PropSheetServices& services = Sheet().Services();
    // Without a prompter nothing is shown, but the focus still moves to the field; false is
    // returned so callers can return this call directly.
    if (services.prompter) services.prompter->Message(failure, services.messageBoxBeep);
    field->setFocus(Qt::OtherFocusReason);
    return false;
}

void CAlarmPropInfo::ReadSchedule(AlarmProperties& props) const {
    const QDate date = m_ui->dateEdit->date();
    const QTime time = m_ui->timeEdit->time();
    // The picker shows no seconds: an alarm keeps its own.
    const int second = m_loaded.schedule.base.GetSecond();
    // Loaded at 09:30:45 and changed to 10:00, the alarm is stored as 10:00:45.
    props.schedule.base.SetDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                                    second);
    // Before is the starting value, so it stays if Read leaves the variable unchanged.
    EOffsetSide side = EOffsetSide::Before;
    m_offsetSide->Read(side);
    props.schedule.offsetBefore = side == EOffsetSide::Before;
}

bool CAlarmPropInfo::Leave(AlarmProperties& props) {
    // Checked in screen order, offset, snooze, expiration: at the first failure its message shows,
    // the focus goes to its count and props is left untouched.
    UserMessage failure{};
    const std::optional<Interval> offset = m_offset->Read(&failure);
    if (!offset) return Refuse(failure, m_offset->Count());
    const std::optional<Interval> snooze = m_snooze->Read(&failure);
    if (!snooze) return Refuse(failure, m_snooze->Count());
    const std::optional<Interval> expiration = m_expiration->Read(&failure);
    if (!expiration) return Refuse(failure, m_expiration->Count());

    // Fields are written only after all three checks pass; the offset's side comes from
    // ReadSchedule, its size from the checked interval.
    props.name = m_ui->nameEdit->text().toStdString();
    props.messageRtf = m_message->GetRTF();
    props.message = m_message->GetPlainText();
    ReadSchedule(props);
    props.schedule.offset = *offset;
    props.snooze = *snooze;
    props.expiration = *expiration;
    props.deleteWhenInactive = m_ui->deleteCheck->isChecked();
    return true;
}

// The same fields as Leave, but it never refuses and shows no message; a count without a number
// keeps its loaded value through Unchecked.
void CAlarmPropInfo::Peek(AlarmProperties& props) const {
    props.name = m_ui->nameEdit->text().toStdString();
    props.messageRtf = m_message->GetRTF();
    props.message = m_message->GetPlainText();
    ReadSchedule(props);
    props.schedule.offset = Unchecked(*m_offset, m_loaded.schedule.offset);
    props.snooze = Unchecked(*m_snooze, m_loaded.snooze);
    props.expiration = Unchecked(*m_expiration, m_loaded.expiration);
    props.deleteWhenInactive = m_ui->deleteCheck->isChecked();
}
