#pragma once
// The log window (View > Log): the lines event activities reported, read-only
// rich text (small time stamps, web addresses as links), with "Erase" and "Close". Opening or hiding it tells
// the body the user has seen them, which clears the tray's log-dirty clock.

#include <QDialog>

namespace Orrin {
class CSuperRichEditCtrl;
class LogWindow;
} // namespace Orrin

class CLogDialog final : public QDialog {
    Q_OBJECT
public:
    CLogDialog(Orrin::LogWindow& body, QWidget* parent);
    // Shows the body again (after a line was added or the log erased).
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Orrin::LogWindow& m_body;
    Orrin::CSuperRichEditCtrl* m_text;
};
