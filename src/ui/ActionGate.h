#pragma once
// The one way by which an alarm runs a program, opens a document or address,
// or sends mail with attachments: the event window (its activities and its
// Run button, also in the list's Test) comes here, and so must the
// Application page's Test (Launch, the same rule). An approved action goes
// at once; any other is held back, reported in the log with the reason, and
// asked about (ActionQuestion), and goes only when the user answers "Run"
// (this once) or "Always for this alarm" (approved from then on).
//
// A question holds copies of what it asks about, never the window or the
// alarm, so either may be gone when the user answers. Several questions can
// be open at once; the same action coming due again while its question is
// open only brings that question up. Questions still open when the gate goes
// (the program ends) are left unanswered: nothing runs.

#include "ActionApprovals.h"
#include "ActionQuestion.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <string>
#include <vector>

namespace Orrin {
class LogWindow;
}

class ActionGate final : public QObject {
    Q_OBJECT
public:
    // log: where the user reads what was held back (nullptr: the file log only).
    ActionGate(ActionApprovals& approvals, Orrin::LogWindow* log);
    ~ActionGate() override;

    // file: the alarm file the request comes from, as the question names it.
    // owner: the modal window the request comes from (the property sheet's
    // Test), so that its question can be answered while that window is open;
    // the question goes with the window.
    void Launch(IEventLauncher& launcher, const LaunchRequest& request, const std::string& file,
                QWidget* owner = nullptr);
    void Send(IEventMail& mail, const MailRequest& request, const std::string& file, MailDone done);

    ActionApprovals& Approvals() { return m_approvals; }
    // The questions waiting for an answer, oldest first.
    std::vector<ActionQuestion*> OpenQuestions() const;

    // What the question and the log show of an action.
    static QString DescribeLaunch(const LaunchRequest& request);
    static QString DescribeMail(const MailRequest& request);

private:
    void Ask(const std::string& key, ActionQuestion::Kind kind, const std::string& alarm,
             const std::string& file, const QString& details, std::function<void()> run,
             QWidget* owner = nullptr);

    ActionApprovals& m_approvals;
    Orrin::LogWindow* m_log;
    std::map<std::string, QPointer<ActionQuestion>> m_open;
    std::vector<QPointer<ActionQuestion>> m_order;
};
