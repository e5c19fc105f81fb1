#include "CMailSendJob.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Orrin {

namespace {

std::mutex g_runningMutex;
std::condition_variable g_runningChanged;
int g_running = 0;
// The sender of each running job, and those told to cancel: told to go ahead
// again once the last job has ended.
std::vector<std::shared_ptr<CMail>> g_senders;
std::vector<std::shared_ptr<CMail>> g_cancelled;

} // namespace

CMailSendJob::CMailSendJob(std::shared_ptr<CMail> sender, Work work)
    : m_sender(std::move(sender)), m_work(std::move(work)) {}

CMailSendJob* CMailSendJob::StartSend(std::shared_ptr<CMail> sender, MailMessage message) {
    auto* job = new CMailSendJob(sender, [sender, message = std::move(message)](std::string& reason) {
        return sender->Send(message.subject, message.text, message.to, message.cc, message.bcc,
                            message.attachments, &reason);
    });
    job->Start();
    return job;
}

CMailSendJob* CMailSendJob::StartTest(std::shared_ptr<CMailSMTP> smtp, SmtpSettings settings) {
    auto* job = new CMailSendJob(smtp, [smtp, settings = std::move(settings)](std::string& reason) {
        const bool works = smtp->TestConnection(settings);
        reason = smtp->FailureOfLastTest();
        return works ? 1 : 0;
    });
    job->Start();
    return job;
}

int CMailSendJob::Running() {
    std::lock_guard<std::mutex> lock(g_runningMutex);
    return g_running;
}

bool CMailSendJob::WaitForAll(int timeoutMs) {
    std::unique_lock<std::mutex> lock(g_runningMutex);
    return g_runningChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                     [] { return g_running == 0; });
}

int CMailSendJob::CancelAll(int timeoutMs) {
    std::unique_lock<std::mutex> lock(g_runningMutex);
    if (g_running == 0) return 0;
    for (const std::shared_ptr<CMail>& sender : g_senders) {
        if (std::find(g_cancelled.begin(), g_cancelled.end(), sender) != g_cancelled.end()) continue;
        sender->Cancel(true);
        g_cancelled.push_back(sender);
    }
    g_runningChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [] { return g_running == 0; });
    return g_running;
}

void CMailSendJob::Start() {
    {
        std::lock_guard<std::mutex> lock(g_runningMutex);
        ++g_running;
        g_senders.push_back(m_sender);
    }
    // Written by the worker before it ends, read here once it has ended.
    struct Outcome {
        std::atomic<int> result{CMail::eSendFailed};
        std::string reason;
    };
    auto outcome = std::make_shared<Outcome>();
    QThread* thread = QThread::create([work = m_work, sender = m_sender, outcome] {
        outcome->result.store(work(outcome->reason));
        // Counted down here, not on the owner's thread, so that WaitForAll
        // can block that thread without waiting for itself.
        {
            std::lock_guard<std::mutex> lock(g_runningMutex);
            g_senders.erase(std::find(g_senders.begin(), g_senders.end(), sender));
            // The cancel ends with the last job it was meant for.
            if (--g_running == 0) {
                for (const std::shared_ptr<CMail>& cancelled : g_cancelled) cancelled->Cancel(false);
                g_cancelled.clear();
            }
        }
        g_runningChanged.notify_all();
    });
    // Runs on this object's thread once the worker has ended.
    connect(thread, &QThread::finished, this, [this, thread, outcome] {
        thread->deleteLater();
        emit finished(outcome->result.load(), QString::fromStdString(outcome->reason));
        deleteLater();
    });
    thread->start();
}

} // namespace Orrin
