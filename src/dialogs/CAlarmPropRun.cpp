/*
 * Edits what an alarm runs and when: five check boxes for the moments that invoke it, plus
 * application and argument fields. Load and Peek copy the values between the controls and
 * AlarmProperties; Leave refuses options without an application, an application without options,
 * and a missing path before calling Peek. Test checks that the application is found, then launches
 * it through the sheet's action gate with the sheet's current values. Files dropped on the page,
 * or browsed for, set the application.
 */
#include "CAlarmPropRun.h"

#include "ActionGate.h"
#include "Clock.h"
#include "LaunchApplication.h"
#include "MyLog.h"
#include "PropPageFiles.h"
#include "PropSheetServices.h"
#include "ui_CAlarmPropRun.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace {

// Converts with QString::toStdString, which gives UTF-8.
std::string S(const QString& text) {
    return text.toStdString();
}

} // namespace

CAlarmPropRun::CAlarmPropRun(PropSheetContext& sheet, QWidget* parent)
    : AlarmPropPage(sheet, parent), m_ui(std::make_unique<Ui::CAlarmPropRun>()) {
    m_ui->setupUi(this);
    // A file dropped on the field sets the application as a drop on the page does.
    setAcceptDrops(true);
    // Both fields refuse drops, so a drop over them goes to the page, which takes drops, and its
    // dropEvent sets the application.
    m_ui->applicationEdit->setAcceptDrops(false);
    m_ui->argumentsEdit->setAcceptDrops(false);
    // Test is enabled only while the trimmed application is not empty.
    connect(m_ui->applicationEdit, &QLineEdit::textChanged, this, &CAlarmPropRun::UpdateTest);
    connect(m_ui->browseButton, &QToolButton::clicked, this, &CAlarmPropRun::OnBrowse);
    connect(m_ui->testButton, &QPushButton::clicked, this, &CAlarmPropRun::OnTest);
    UpdateTest();
}

CAlarmPropRun::~CAlarmPropRun() = default;

QString CAlarmPropRun::Title() const {
    return tr("Application");
}

void CAlarmPropRun::Load(const AlarmProperties& props) {
    const CAlarm::RunSettings& run = props.run;
    m_ui->firstEventCheck->setChecked(run.first_event);
    m_ui->snoozeEventCheck->setChecked(run.snooze_event);
    m_ui->snoozeClickCheck->setChecked(run.snooze_click);
    m_ui->offClickCheck->setChecked(run.off_click);
    m_ui->runClickCheck->setChecked(run.run_click);
    m_ui->applicationEdit->setText(QString::fromStdString(run.application));
    m_ui->argumentsEdit->setText(QString::fromStdString(run.arguments));
    UpdateTest();
}

void CAlarmPropRun::Peek(AlarmProperties& props) const {
    CAlarm::RunSettings& run = props.run;
    run.first_event = m_ui->firstEventCheck->isChecked();
    run.snooze_event = m_ui->snoozeEventCheck->isChecked();
    run.snooze_click = m_ui->snoozeClickCheck->isChecked();
    run.off_click = m_ui->offClickCheck->isChecked();
    run.run_click = m_ui->runClickCheck->isChecked();
    // Stored trimmed: "  /usr/bin/app " is kept as "/usr/bin/app". The arguments are stored as
    // typed.
    run.application = S(Application());
    run.arguments = S(m_ui->argumentsEdit->text());
}

bool CAlarmPropRun::IsMissingPath(const QString& application) {
    // Only an absolute path or one starting "~/" is checked; a bare name such as "app" returns
    // false whether it exists or not.
    const bool path = QDir::isAbsolutePath(application) || application.startsWith(QLatin1String("~/"));
    return path && !ApplicationExists(application);
}

bool CAlarmPropRun::Leave(AlarmProperties& props) {
    // Checked in order: options without an application, an application without options, then a
    // missing path. The first failure shows its message, focuses its field and keeps the user on
    // the page. Empty with no options passes and is stored.
    const QString application = Application();
    const bool invoked = AnyOptionChecked();
    if (invoked && application.isEmpty()) {
        Show(1604,
             tr("You have selected a way for the action to be invoked, but have not specified an action. "
                "Please enter a value for the Open field (or use the browse button)."));
        m_ui->applicationEdit->setFocus();
        return false;
    }
    if (!invoked && !application.isEmpty()) {
        Show(1602, tr("You have specified an action but have not selected a way for it to be invoked. Please "
                      "select one or more of the Run options to indicate when you want this action to be "
                      "invoked."));
        m_ui->firstEventCheck->setFocus();
        return false;
    }
    if (invoked && IsMissingPath(application)) {
        Brask::LogPrintf("\t\tCannot find application to run '%s'", S(application).c_str());
        Show(1608, tr("The specified application does not exist:\n\n%1").arg(application));
        m_ui->applicationEdit->setFocus();
        m_ui->applicationEdit->selectAll();
        return false;
    }
    Peek(props);
    return true;
}

void CAlarmPropRun::dragEnterEvent(QDragEnterEvent* event) {
    // Accepted only when the drag carries files.
    if (!DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CAlarmPropRun::dropEvent(QDropEvent* event) {
    const QStringList files = DroppedFiles(event->mimeData());
    if (files.isEmpty()) return;
    // Only the first dropped file is taken.
    m_ui->applicationEdit->setText(files.first());
    event->acceptProposedAction();
}

void CAlarmPropRun::OnBrowse() {
    const QStringList chosen =
        ChooseFiles(Sheet().Services(), this, tr("Open"), Application(),
                    tr("All Files (*);;Scripts (*.sh *.py *.pl);;Desktop Entries (*.desktop)"), false);
    // Starts at the current application; only the first file chosen is used, and cancelling
    // changes nothing.
    if (!chosen.isEmpty()) m_ui->applicationEdit->setText(chosen.first());
}

void CAlarmPropRun::OnTest() {
    const QString application = Application();
    // The button is disabled for an empty field, but a whitespace-only one still ends here.
    if (application.isEmpty()) return;
    Brask::LogInOut scope("CAlarmPropRun::OnTest");
    // Found or not is known here; whether a program then starts is in the log,
    // as for every launch of an event.
    if (!ApplicationExists(application)) {
        // Unlike Leave, Test asks ApplicationExists for every name, not only for paths.
        Brask::LogPrintf("\tCannot find '%s'", S(application).c_str());
        Show(1400, tr("Unable to invoke application. Cannot find '%1'.").arg(application));
        return;
    }
    const EventServices& events = Sheet().Services().events;
    // A sheet without a launcher or gate can still edit the page; only Test is refused.
    if (!events.launcher || !events.gate) {
        Brask::LogPrintf("\tNo launcher or no action gate: nothing is launched");
        Show(1401, tr("Unable to invoke application."));
        return;
    }
    // The name and message as the General page shows them now, even unsaved.
    const AlarmProperties current = Sheet().Current();
    const LaunchRequest request{S(application), S(m_ui->argumentsEdit->text()), current.name, current.message,
                                GetClock().Now()};
    // A Test is a launch like any other: what the user has not approved is asked about first.
    events.gate->Launch(*events.launcher, request, events.fileName ? events.fileName() : std::string(), this);
}

void CAlarmPropRun::UpdateTest() {
    // Uses the trimmed text, so spaces alone leave Test disabled.
    m_ui->testButton->setEnabled(!Application().isEmpty());
}

void CAlarmPropRun::Show(int stringId, const QString& text) const {
    // With no prompter the text goes to the log, so a refusal is never lost silently.
    if (Orrin::IPrompter* prompter = Sheet().Services().prompter)
        prompter->Message({stringId, S(text), MessageIcon::Warning}, true);
    else
        Brask::LogPrintf("\tNo one to tell: %s", S(text).c_str());
}

bool CAlarmPropRun::AnyOptionChecked() const {
    // True as soon as one of the five boxes is checked.
    for (const QCheckBox* check : {m_ui->firstEventCheck, m_ui->snoozeEventCheck, m_ui->snoozeClickCheck,
                                   m_ui->offClickCheck, m_ui->runClickCheck})
        if (check->isChecked()) return true;
    return false;
}

QString CAlarmPropRun::Application() const {
    return m_ui->applicationEdit->text().trimmed();
}
