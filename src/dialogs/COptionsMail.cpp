/*
 * Builds the Mail page of the Options sheet and runs its SMTP test. The constructor swaps the .ui
 * placeholder for a CountBox limited to 1 through 65535 and sets the hint texts, while Load and
 * Read move the SMTP fields between the controls and Options and Read refuses a bad port. OnTest
 * reads the fields into a throwaway Options, starts a CMailSendJob on a client that shares a
 * cancel flag, and OnTestDone reports the result. CancelTest, called from Closing and the
 * destructor, raises that flag and drops the connection so no report arrives, and m_testing, set
 * through ShowTesting, blocks a second test while one runs.
 */
#include "COptionsMail.h"

#include "CMailSendJob.h"
#include "MailLoader.h"
#include "MyLog.h"
#include "ui_COptionsMail.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>

namespace {
constexpr int kMaxPort = 65535;
// The mail method that sends over SMTP.
constexpr int kUseSmtp = 3;

// Surrounding blanks are trimmed from every field except the password.
std::string Text(const QLineEdit* edit) {
    return edit->text().trimmed().toStdString();
}
} // namespace

COptionsMail::COptionsMail(const OptionsSheetServices& services, QWidget* parent)
    : COptionsPage(services, parent), m_ui(std::make_unique<Ui::COptionsMail>()) {
    m_ui->setupUi(this);
    m_port = new Orrin::CountBox(1, kMaxPort, this);
    // The CountBox takes over the placeholder's name, layout slot and label buddy, and the
    // placeholder is deleted.
    TakePlace(m_ui->smtpPort, m_port);
    // Examples of our own, shown while a field is empty.
    m_ui->smtpServer->setPlaceholderText(tr("smtp.example.org"));
    // The hint goes on the CountBox's inner line edit, so without one there is no hint.
    if (auto* portText = m_port->findChild<QLineEdit*>()) portText->setPlaceholderText(tr("25 ?"));
    m_ui->smtpAccount->setPlaceholderText(tr("Enter the account user name (might be your e-mail address)"));
    m_ui->smtpPassword->setPlaceholderText(tr("Enter the account password"));
    m_ui->smtpName->setPlaceholderText(tr("Robin Example"));
    m_ui->smtpAddress->setPlaceholderText(tr("robin@example.org"));
    // The longest example is read whole.
    const QFontMetrics metrics(m_ui->smtpAccount->font());
    // The width is the hint's pixel width plus three average characters of slack.
    m_ui->smtpAccount->setMinimumWidth(metrics.horizontalAdvance(m_ui->smtpAccount->placeholderText()) +
                                       metrics.averageCharWidth() * 3);
    // The password is never shown, copied or dragged out in the clear.
    m_ui->smtpPassword->setEchoMode(QLineEdit::Password);
    m_ui->smtpPassword->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // The warning follows the box as the user toggles it, and Load sets both because setChecked to
    // an unchanged value emits no toggled.
    connect(m_ui->allowUnencrypted, &QCheckBox::toggled, m_ui->unencryptedWarning, &QWidget::setVisible);
    connect(m_ui->testButton, &QPushButton::clicked, this, &COptionsMail::OnTest);
}

COptionsMail::~COptionsMail() {
    // A test still running is cancelled so that its finished signal cannot reach a destroyed page.
    CancelTest();
}

QIcon COptionsMail::Icon() const {
    return style()->standardIcon(QStyle::SP_DriveNetIcon);
}

void COptionsMail::Load(const Brask::Options& options) {
    m_ui->smtpServer->setText(QString::fromStdString(options.smtpServer));
    m_port->SetValue(options.smtpPort);
    m_ui->smtpAccount->setText(QString::fromStdString(options.smtpAccount));
    m_ui->smtpPassword->setText(QString::fromStdString(options.smtpPassword));
    m_ui->smtpName->setText(QString::fromStdString(options.smtpName));
    m_ui->smtpAddress->setText(QString::fromStdString(options.smtpAddress));
    m_ui->allowUnencrypted->setChecked(options.smtpAllowUnencrypted);
    m_ui->unencryptedWarning->setVisible(options.smtpAllowUnencrypted);
}

bool COptionsMail::Read(Brask::Options& options) {
    UserMessage failure{};
    const std::optional<int> port = m_port->Read(&failure);
    if (!port) {
        // Nothing is written to options when the port fails, so every field there keeps its old
        // value.
        Show(failure);
        m_port->setFocus(Qt::OtherFocusReason);
        return false;
    }
    options.smtpServer = Text(m_ui->smtpServer);
    options.smtpPort = *port;
    options.smtpAccount = Text(m_ui->smtpAccount);
    options.smtpPassword = m_ui->smtpPassword->text().toStdString(); // blanks may be part of it
    options.smtpName = Text(m_ui->smtpName);
    options.smtpAddress = Text(m_ui->smtpAddress);
    options.smtpAllowUnencrypted = m_ui->allowUnencrypted->isChecked();
    return true;
}

bool COptionsMail::Leave(Brask::Options& options) {
    if (!Read(options)) return false;
    // kUseSmtp is written only when a server is given.
    if (!options.smtpServer.empty()) options.useMail = kUseSmtp;
    return true;
}

void COptionsMail::OnTest() {
    // Only one test runs at a time, and the button is also disabled while one is testing.
    if (m_testing) return;
    Brask::Options values;
    if (!Read(values)) return;
    const Orrin::SmtpSettings settings = Orrin::SmtpSettings::From(values);
    std::shared_ptr<Orrin::CMailSMTP> smtp;
    // An injected factory is tried first, then the program's loaded mail module, and with neither
    // the test cannot run and a warning says why.
    if (Services().makeSmtp) {
        smtp = Services().makeSmtp();
    } else if (Orrin::MailLoader::Program().Module()) {
        smtp = std::make_shared<Orrin::CMailSMTP>(Orrin::MailLoader::ProgramSource());
    } else {
        // A text of our own (0: not in the string table); the loader has logged the details.
        Show({0,
              tr("The SMTP settings cannot be tested: Belvane's mail module cannot be loaded.\n\nReason: %1")
                  .arg(Orrin::MailLoader::Program().Error())
                  .toStdString(),
              MessageIcon::Warning});
        return;
    }
    // Each test gets a fresh flag, so cancelling one test never marks the next.
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    smtp->SetCancel(m_cancel);
    Brask::LogPrintf("COptionsMail: testing the SMTP settings of '%s:%d'", settings.server.c_str(), settings.port);
    ShowTesting(true);
    Orrin::CMailSendJob* job = Orrin::CMailSendJob::StartTest(smtp, settings);
    // The client is read once the worker has ended: the job reports after that.
    m_testDone = connect(job, &Orrin::CMailSendJob::finished, this,
                         [this, smtp](int result) { OnTestDone(result == 1, smtp->FailureOfLastTest()); });
}

void COptionsMail::OnTestDone(bool ok, const std::string& why) {
    // The connection is dropped first so that this job's finished signal cannot call back a second
    // time.
    disconnect(m_testDone);
    ShowTesting(false);
    if (ok) {
        Show({1664, tr("SMTP is configured correctly.").toStdString(), MessageIcon::Information});
    } else {
        Brask::LogPrintf("COptionsMail: the SMTP test failed: %s", why.c_str());
        std::string text = tr("SMTP is not configured correctly. Please double-check the SMTP server address, "
                              "account name, and password and try again.")
                               .toStdString();
        // The reason is added only when the client gave one.
        if (!why.empty()) text += "\n\n" + tr("Reason: %1").arg(QString::fromStdString(why)).toStdString();
        Show({1665, text, MessageIcon::Warning});
    }
    emit testFinished(ok);
}

void COptionsMail::CancelTest() {
    // With no test running there is nothing to cancel, so the destructor after a finished test
    // does nothing.
    if (!m_testing) return;
    // The worker gives up at its next wait for the server; nobody hears its answer.
    disconnect(m_testDone);
    if (m_cancel) m_cancel->store(true);
    Brask::LogPrintf("COptionsMail: the SMTP test was cancelled.");
    // The button comes back at once and testFinished is not emitted.
    ShowTesting(false);
}

void COptionsMail::ShowTesting(bool testing) {
    m_testing = testing;
    m_ui->testButton->setEnabled(!testing);
    m_ui->testButton->setText(testing ? tr("Testing...") : tr("&Test"));
}
