#pragma once
// Makes the real event windows for the document (events) and the lists
// (tests). The alarm owns what it gets: a handle that answers for the window
// after the window itself is gone.

#include "CEventDlg.h"
#include "EventServices.h"
#include "EventWindow.h"

#include <QPointer>

class CEventDlgFactory final : public IEventWindowFactory {
public:
    explicit CEventDlgFactory(EventServices services) : m_services(std::move(services)) {}
    void SetButtonDelay(int ms) { m_services.buttonDelayMs = ms; }
    EventServices& Services() { return m_services; }

    std::unique_ptr<IEventWindow> CreateEventWindow(const EventWindowRequest& request) override;
    // The window made last while it exists (for tests).
    CEventDlg* LastWindow() const { return m_last; }

private:
    EventServices m_services;
    QPointer<CEventDlg> m_last;
};
