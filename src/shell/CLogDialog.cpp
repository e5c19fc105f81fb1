/*
 * Puts the log body's rich text into a read-only, wrapped text control and scrolls it to the end
 * on each Refresh; showing the dialog refreshes it and tells the body Shown, hiding tells it
 * Hidden.
 */
#include "CLogDialog.h"

#include "CSuperRichEditCtrl.h"
#include "LogWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

CLogDialog::CLogDialog(Orrin::LogWindow& body, QWidget* parent)
    : QDialog(parent), m_body(body), m_text(new Orrin::CSuperRichEditCtrl(Menu::Rtf, this)) {
    setObjectName(QStringLiteral("logWindow"));
    setWindowTitle(QStringLiteral("Log"));
    m_text->setObjectName(QStringLiteral("logText"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QTextEdit::WidgetWidth);
    // The tab after each time stamp: a gap of a few characters before the text.
    m_text->setTabStopDistance(m_text->fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 3);

    auto* erase = new QPushButton(QStringLiteral("&Erase"), this);
    erase->setObjectName(QStringLiteral("eraseButton"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    // Close is the default button, so Enter closes the window and never erases the log.
    close->setDefault(true);
    // Erase does not refresh the text itself: the frame's changed notification calls Refresh while
    // the dialog is visible.
    connect(erase, &QPushButton::clicked, this, [this] { m_body.Erase(); });
    // No delete-on-close is set, so close only hides the dialog, and the frame's ToggleLog reuses
    // it.
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(erase);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(buttons);
    resize(560, 320);
}

void CLogDialog::Refresh() {
    m_text->SetRTF(m_body.GetRtf());
    // Set after the new text, so the end of the log is in view.
    m_text->verticalScrollBar()->setValue(m_text->verticalScrollBar()->maximum());
}

void CLogDialog::showEvent(QShowEvent* event) {
    Refresh();
    m_body.Shown();
    QDialog::showEvent(event);
}

void CLogDialog::hideEvent(QHideEvent* event) {
    m_body.Hidden();
    QDialog::hideEvent(event);
}
