/*
 * Decides for each launch or mail whether it runs now or waits for the user. Launch and Send look
 * up the action's approval key and run an approved action at once. For any other, Ask logs why it
 * was held back, opens a non-blocking ActionQuestion, and keeps that question by key in m_open and
 * by age in m_order. The question's answered signal runs the stored callback on Once or Always,
 * and Always stores the approval first. The destructor deletes open questions without letting
 * their signals reach the gate, so nothing held back runs.
 */
#include "ActionGate.h"

#include "LaunchApplication.h"
#include "LogWindow.h"
#include "MyLog.h"

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The details on one line, for the log.
std::string OneLine(const QString& details) {
    // The copy is needed because replace changes the string it is called on.
    return QString(details).replace(QLatin1Char('\n'), QStringLiteral("; ")).toStdString();
}

} // namespace

ActionGate::ActionGate(ActionApprovals& approvals, Orrin::LogWindow* log)
    : m_approvals(approvals), m_log(log) {}

ActionGate::~ActionGate() {
    for (const QPointer<ActionQuestion>& question : m_order)
        if (question) {
            // Disconnecting first keeps any signal the question sends while it is destroyed from
            // reaching this half-destroyed gate.
            question->disconnect(this);
            delete question.data();
        }
}

QString ActionGate::DescribeLaunch(const LaunchRequest& request) {
    const QStringList arguments =
        ExpandArguments(Q(request.arguments), Q(request.name), Q(request.message), request.eventTime);
    QStringList lines{QObject::tr("Program: %1").arg(Q(request.application))};
    // An explicit line for no arguments shows that the program would get none, rather than leaving
    // that unsaid.
    if (arguments.isEmpty()) lines << QObject::tr("No arguments");
    for (int i = 0; i < arguments.size(); ++i)
        lines << QObject::tr("Argument %1: %2").arg(i + 1).arg(arguments[i]);
    return lines.join(QLatin1Char('\n'));
}

QString ActionGate::DescribeMail(const MailRequest& request) {
    QStringList lines;
    const std::pair<QString, const Orrin::CMailAddressList*> lists[] = {
        {QObject::tr("To: %1"), &request.to},
        {QObject::tr("Cc: %1"), &request.cc},
        {QObject::tr("Bcc: %1"), &request.bcc}};
    for (const auto& [label, list] : lists)
        if (!list->empty()) lines << label.arg(Q(list->ToText()));
    for (const std::string& path : request.attachments)
        lines << QObject::tr("Attachment: %1").arg(Q(path));
    return lines.join(QLatin1Char('\n'));
}

void ActionGate::Launch(IEventLauncher& launcher, const LaunchRequest& request, const std::string& file,
                        QWidget* owner) {
    const std::string key = ActionApprovals::KeyOf(request);
    if (m_approvals.IsApproved(key)) {
        launcher.LaunchAsync(request);
        return;
    }
    // The callback holds a pointer to the launcher and a copy of the request, so the launcher must
    // still exist when the user answers.
    Ask(key, ActionQuestion::Kind::Launch, request.name, file, DescribeLaunch(request),
        [launcher = &launcher, request] { launcher->LaunchAsync(request); }, owner);
}

void ActionGate::Send(IEventMail& mail, const MailRequest& request, const std::string& file, MailDone done) {
    // IsApproved(request) also lets through a mail that needs no approval (no recipients and no
    // attachments), which a key check alone would hold back.
    if (m_approvals.IsApproved(request)) {
        mail.Send(request, std::move(done));
        return;
    }
    Ask(ActionApprovals::KeyOf(request), ActionQuestion::Kind::Mail, request.name, file,
        DescribeMail(request),
        [mail = &mail, request, done = std::move(done)] { mail->Send(request, done); });
}

void ActionGate::Ask(const std::string& key, ActionQuestion::Kind kind, const std::string& alarm,
                     const std::string& file, const QString& details, std::function<void()> run,
                     QWidget* owner) {
    const bool mail = kind == ActionQuestion::Kind::Mail;
    const std::string what = OneLine(details);
    // The pointer is null when the question was deleted without an answer, for example with its
    // owner window; a new question then replaces that stale entry.
    if (const auto open = m_open.find(key); open != m_open.end() && open->second) {
        Brask::LogPrintf("\tAlarm \"%s\": held back again (%s); its question is still open.", alarm.c_str(),
                         what.c_str());
        // The repeated request is dropped, not queued, so one answer runs the action only once.
        open->second->raise();
        return;
    }
    const std::string report = "Held back: alarm \"" + alarm + "\" in \"" + file + "\" " +
                               (mail ? "wants to send e-mail (" : "wants to run (") + what +
                               "), which you have not approved. Belvane asks you first.";
    if (m_log)
        m_log->Add(report);
    else
        Brask::LogPrintf("%s", report.c_str());

    auto* question = new ActionQuestion(kind, Q(alarm), Q(file), details);
    // A modal window blocks every other window but its own.
    if (owner) question->setParent(owner->window(), question->windowFlags());
    m_open[key] = question;
    m_order.push_back(question);
    connect(question, &ActionQuestion::answered, this,
            [this, key, alarm, what, run = std::move(run)](ActionQuestion::Answer answer) {
                m_open.erase(key);
                // This question is still alive here because it deletes itself later, so only
                // questions already gone drop out of m_order.
                std::erase_if(m_order, [](const QPointer<ActionQuestion>& q) { return q.isNull(); });
                switch (answer) {
                case ActionQuestion::Answer::Refused:
                    Brask::LogPrintf("\tAlarm \"%s\": not run, as the user answered (%s).", alarm.c_str(),
                                     what.c_str());
                    return;
                case ActionQuestion::Answer::Once:
                    Brask::LogPrintf("\tAlarm \"%s\": run this once, as the user answered (%s).",
                                     alarm.c_str(), what.c_str());
                    break;
                case ActionQuestion::Answer::Always:
                    Brask::LogPrintf("\tAlarm \"%s\": approved from now on by the user (%s).", alarm.c_str(),
                                     what.c_str());
                    // A failed save does not stop the run below: the approval still holds in
                    // memory until the program ends.
                    if (!m_approvals.Approve(key) && m_log)
                        m_log->Add("Error: the approval for alarm \"" + alarm +
                                   "\" could not be stored in the settings; Belvane will ask again after a "
                                   "restart.");
                    break;
                }
                run();
            });
    question->show();
}

std::vector<ActionQuestion*> ActionGate::OpenQuestions() const {
    std::vector<ActionQuestion*> open;
    for (const QPointer<ActionQuestion>& question : m_order)
        if (question && question->isVisible()) open.push_back(question.data());
    return open;
}
