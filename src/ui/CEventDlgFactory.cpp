/*
 * Builds an event window for each request and gives the alarm a handle to it. The window and its
 * handle share an Outcome, which outlives the window, so the handle can still read the answer
 * after the window has deleted itself. Until then the handle passes Off, snooze and ending on to
 * the window.
 */
#include "CEventDlgFactory.h"

#include "CAlarm.h"
#include "CEventDlg.h"
#include "MyLog.h"

namespace {

class CEventDlgHandle final : public IEventWindow {
public:
    CEventDlgHandle(std::shared_ptr<CEventDlg::Outcome> outcome, CEventDlg* window)
        : m_outcome(std::move(outcome)), m_window(window) {}
    ~CEventDlgHandle() override {
        // The window dies with its alarm at the latest; while one of its own
        // calls runs (nested event processing), it frees itself afterwards.
        if (m_window) {
            m_window->DestroyWindow();
            // DestroyWindow may already have freed the window, so the pointer is checked again.
            // While one of the window's own calls is running, the window frees itself afterwards.
            if (m_window && !m_window->InCall()) delete m_window.data();
        }
    }
    CEventDlgHandle(const CEventDlgHandle&) = delete;
    CEventDlgHandle& operator=(const CEventDlgHandle&) = delete;

    bool IsAlive() const override { return m_outcome->alive; }
    bool WasSnoozed() const override { return m_outcome->snoozed; }
    Interval GetSnoozeInterval() const override { return m_outcome->interval; }
    void DestroyWindow() override {
        if (m_window) m_window->DestroyWindow();
    }
    void CloseAsOff() override {
        if (m_window) m_window->OnCancel();
    }
    void SnoozeOrDismiss() override {
        if (m_window) m_window->SnoozeOrDismiss();
    }

private:
    std::shared_ptr<CEventDlg::Outcome> m_outcome;
    // Becomes null once the window deletes itself on closing.
    QPointer<CEventDlg> m_window;
};

} // namespace

std::unique_ptr<IEventWindow> CEventDlgFactory::CreateEventWindow(const EventWindowRequest& request) {
    auto outcome = std::make_shared<CEventDlg::Outcome>();
    // The window calls this when it is destroyed, so the alarm list learns of the close.
    outcome->notifyClosed = request.notifyClosed;
    auto* window = new CEventDlg(request, m_services, outcome);
    m_last = window;
    return std::make_unique<CEventDlgHandle>(std::move(outcome), window);
}
