/*
 * Builds the Events page of the Options sheet. The constructor puts a close-action combo and two
 * delay count boxes, each with a range of 0 to kMaxDelayMs, into the form's placeholders. Load
 * copies the options into these widgets, and Leave reads them back. Leave checks both delays
 * before it writes anything, so a failed read leaves the options untouched.
 */
#include "COptionsWindow.h"

#include "DialogUnits.h"
#include "ui_COptionsWindow.h"

#include <QStyle>

COptionsWindow::COptionsWindow(const OptionsSheetServices& services, QWidget* parent)
    : COptionsPage(services, parent), m_ui(std::make_unique<Ui::COptionsWindow>()) {
    m_ui->setupUi(this);
    m_closeAction = new Orrin::CBox<ECloseAction>(this);
    m_closeAction->AddItem(tr("Prompt"), Prompt);
    m_closeAction->AddItem(tr("Snooze"), Snooze);
    m_closeAction->AddItem(tr("Off"), Off);
    TakePlace(m_ui->closeAction, m_closeAction);
    // A combo box would otherwise be named by its current item.
    m_closeAction->setAccessibleName(m_ui->closeActionLabel->text().remove(QLatin1Char('&')));
    m_eventWindowDelay = new Orrin::CountBox(0, kMaxDelayMs, this);
    TakePlace(m_ui->eventWindowDelay, m_eventWindowDelay);
    m_delayAfterResume = new Orrin::CountBox(0, kMaxDelayMs, this);
    TakePlace(m_ui->delayAfterResume, m_delayAfterResume);
    // Room for the largest delay and the arrows.
    const int width = Orrin::UnitsOf(font()).ToPixelsX(44);
    for (Orrin::CountBox* box : {m_eventWindowDelay, m_delayAfterResume})
        box->setMinimumWidth(width);
}

COptionsWindow::~COptionsWindow() = default;

QIcon COptionsWindow::Icon() const {
    return style()->standardIcon(QStyle::SP_MessageBoxInformation);
}

void COptionsWindow::Load(const Brask::Options& options) {
    m_closeAction->Load(static_cast<ECloseAction>(options.closeAction));
    m_eventWindowDelay->SetValue(options.eventWindowDelayMs);
    m_delayAfterResume->SetValue(options.delayAfterResumeMs);
}

bool COptionsWindow::ReadDelay(Orrin::CountBox& box, int& field) {
    UserMessage failure{};
    const std::optional<int> value = box.Read(&failure);
    if (!value) {
        Show(failure);
        box.setFocus(Qt::OtherFocusReason);
        return false;
    }
    field = *value;
    return true;
}

bool COptionsWindow::Leave(Brask::Options& options) {
    int eventWindowDelay = 0, delayAfterResume = 0;
    // The || stops at the first box that fails, so only one message is shown and the second delay
    // is not read.
    if (!ReadDelay(*m_eventWindowDelay, eventWindowDelay) || !ReadDelay(*m_delayAfterResume, delayAfterResume))
        return false;
    // Starts from the stored close action and lets m_closeAction->Read write its choice into that
    // value.
    ECloseAction action = static_cast<ECloseAction>(options.closeAction);
    m_closeAction->Read(action);
    options.closeAction = action;
    options.eventWindowDelayMs = eventWindowDelay;
    options.delayAfterResumeMs = delayAfterResume;
    return true;
}
