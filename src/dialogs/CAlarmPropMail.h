#pragma once
// The Mail page: the recipients of an alarm's e-mail (To, cc, bcc, each as
// the text "Name <address>; Other <address>") and its attached files.
//
// The outgoing mail goes over SMTP, which has no address book, so Address
// stays disabled; Resolve, and leaving the page, check that every entry has
// an address (an entry typed as a bare address takes itself as its address)
// and refuse the first one that has none, with the focus on its field.

#include "AlarmPropPage.h"
#include "CMailAddressList.h"

#include <memory>
#include <optional>
#include <string>

class QDragEnterEvent;
class QDropEvent;
class QPlainTextEdit;

namespace Ui {
class CAlarmPropMail;
}

class CAlarmPropMail final : public AlarmPropPage {
    Q_OBJECT
public:
    explicit CAlarmPropMail(PropSheetContext& sheet, QWidget* parent = nullptr);
    ~CAlarmPropMail() override;

    SheetPage Page() const override { return SheetPage::Mail; }
    QString Title() const override;

    void Load(const AlarmProperties& props) override;
    bool Leave(AlarmProperties& props) override;
    void Peek(AlarmProperties& props) const override;

    // Gives a bare address typed as a name itself as its address; the name of
    // the first entry left without a usable address, if any.
    static std::optional<std::string> Resolve(Orrin::CMailAddressList& list);

    // Appends a file to the attachments and selects it.
    void AddAttachment(const QString& path);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The three fields into the page's lists; addresses resolved earlier stay.
    void ReadRecipients();
    void WriteRecipients();
    // Resolves the page's lists; false after the message, with the focus on the entry at fault.
    bool ResolveAll();
    void OnResolve();
    void OnAttach();
    void OnDetach();
    void UpdateDetach();

    std::unique_ptr<Ui::CAlarmPropMail> m_ui;
    Orrin::CMailAddressList m_to;
    Orrin::CMailAddressList m_cc;
    Orrin::CMailAddressList m_bcc;
};
