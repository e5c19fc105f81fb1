#pragma once
// Runs one send (or one test of the SMTP settings) on a worker thread, so the
// user interface never waits for a mail server. The job lives on the thread
// that started it, reports once through finished() and then deletes itself;
// connect with the receiver as context so a receiver that is gone first
// simply hears nothing.

#include "CMail.h"
#include "CMailSMTP.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orrin {

// What the event window sends: the alarm's name, its plain text, copies of
// its three lists and its attachments.
struct MailMessage {
    std::string subject;
    std::string text;
    CMailAddressList to;
    CMailAddressList cc;
    CMailAddressList bcc;
    std::vector<std::string> attachments;
};

class CMailSendJob final : public QObject {
    Q_OBJECT
public:
    // Sends through the sender (kept alive until the send ends).
    static CMailSendJob* StartSend(std::shared_ptr<CMail> sender, MailMessage message);
    // Tests the settings; finished() carries 1 when they work, else 0.
    static CMailSendJob* StartTest(std::shared_ptr<CMailSMTP> smtp, SmtpSettings settings);

    // Jobs still running (to wait for them at exit).
    static int Running();
    // Waits until no job runs or the time is up; true when none runs.
    static bool WaitForAll(int timeoutMs);
    // Stops the running jobs (their sessions give up at the next wait for
    // the server) and waits up to timeoutMs for them to end; the number
    // still running. Once none runs, new jobs go ahead as before.
    static int CancelAll(int timeoutMs);

signals:
    // The result code of CMail::Send (or the test's 1 or 0), and why it
    // failed or left attachments out (empty when it went in full).
    void finished(int result, const QString& reason);

private:
    // work returns the result and sets the reason.
    using Work = std::function<int(std::string& reason)>;
    CMailSendJob(std::shared_ptr<CMail> sender, Work work);
    void Start();

    std::shared_ptr<CMail> m_sender;
    Work m_work;
};

} // namespace Orrin
