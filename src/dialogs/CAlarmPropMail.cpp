/*
 * Edits an alarm's mail recipients and attachments. The three text fields mirror m_to, m_cc and
 * m_bcc: ReadRecipients parses text into the lists, Resolve fills in and checks addresses,
 * WriteRecipients rewrites the text from the lists, and Leave runs these in that order before Peek
 * copies out. Attachments live only in the list widget, added by Attach, by drops on the page, or
 * by file drops on a recipient field that the event filter routes to the page.
 */
#include "CAlarmPropMail.h"

#include "DialogUnits.h"
#include "MyLog.h"
#include "PropPageFiles.h"
#include "PropSheetServices.h"
#include "ui_CAlarmPropMail.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// One address, as an SMTP server takes it: local part, "@", domain; nothing
// that would end or split a command or a header.
bool IsAddress(const std::string& address) {
    // "a@b" passes; "@b", "a@", "a@b@c" and "a b@c" fail, the last for its space, as would any
    // control character.
    const std::size_t at = address.find('@');
    if (at == 0 || at == std::string::npos || at + 1 == address.size()) return false;
    if (address.find('@', at + 1) != std::string::npos) return false;
    for (const char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || c == '<' || c == '>' || c == ',' || c == ';' || c == '"')
            return false;
    return true;
}

} // namespace

CAlarmPropMail::CAlarmPropMail(PropSheetContext& sheet, QWidget* parent)
    : AlarmPropPage(sheet, parent), m_ui(std::make_unique<Ui::CAlarmPropMail>()) {
    m_ui->setupUi(this);
    setAcceptDrops(true);
    // Files dropped on a recipient field are attachments; text still drops there as text.
    for (QPlainTextEdit* edit : {m_ui->toEdit, m_ui->ccEdit, m_ui->bccEdit})
        edit->viewport()->installEventFilter(this);
    m_ui->addressButton->setEnabled(false);
    // The fields keep their proportions as the font grows; the rest of the
    // page's height goes to them by the layout's row stretch.
    const Orrin::DialogUnits units = Orrin::UnitsOf(font());
    // Minimum sizes in dialog units convert through the font; the Ignored vertical policy lets the
    // layout stretch the fields past their size hints.
    const std::pair<QWidget*, int> heights[] = {
        {m_ui->toEdit, 56}, {m_ui->ccEdit, 24}, {m_ui->bccEdit, 24}, {m_ui->attachmentsList, 40}};
    for (const auto& [field, height] : heights) {
        field->setMinimumSize(units.ToPixelsX(160), units.ToPixelsY(height));
        field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    }
    connect(m_ui->resolveButton, &QPushButton::clicked, this, &CAlarmPropMail::OnResolve);
    connect(m_ui->attachButton, &QPushButton::clicked, this, &CAlarmPropMail::OnAttach);
    connect(m_ui->detachButton, &QPushButton::clicked, this, &CAlarmPropMail::OnDetach);
    connect(m_ui->attachmentsList, &QListWidget::itemSelectionChanged, this, &CAlarmPropMail::UpdateDetach);
    UpdateDetach();
}

CAlarmPropMail::~CAlarmPropMail() = default;

QString CAlarmPropMail::Title() const {
    return tr("Mail");
}

void CAlarmPropMail::Load(const AlarmProperties& props) {
    m_to = props.to;
    m_cc = props.cc;
    m_bcc = props.bcc;
    WriteRecipients();
    m_ui->attachmentsList->clear();
    for (const std::string& path : props.attachments)
        m_ui->attachmentsList->addItem(Q(path));
    if (m_ui->attachmentsList->count() > 0) m_ui->attachmentsList->setCurrentRow(0);
    UpdateDetach();
}

void CAlarmPropMail::Peek(AlarmProperties& props) const {
    // Parses each field into a copy of the page's list, so earlier resolved addresses stay while
    // the page's own lists remain untouched.
    const std::pair<QPlainTextEdit*, const Orrin::CMailAddressList*> fields[] = {
        {m_ui->toEdit, &m_to}, {m_ui->ccEdit, &m_cc}, {m_ui->bccEdit, &m_bcc}};
    Orrin::CMailAddressList* targets[] = {&props.to, &props.cc, &props.bcc};
    for (int i = 0; i < 3; ++i) {
        Orrin::CMailAddressList list = *fields[i].second;
        list.SetFromText(fields[i].first->toPlainText().toStdString());
        *targets[i] = list;
    }
    props.attachments.clear();
    for (int row = 0; row < m_ui->attachmentsList->count(); ++row)
        props.attachments.push_back(m_ui->attachmentsList->item(row)->text().toStdString());
}

bool CAlarmPropMail::Leave(AlarmProperties& props) {
    // The typed text is parsed before the check and written back after it, so the fields show
    // resolved addresses before Peek reads them again.
    ReadRecipients();
    if (!ResolveAll()) return false;
    WriteRecipients();
    Peek(props);
    return true;
}

std::optional<std::string> CAlarmPropMail::Resolve(Orrin::CMailAddressList& list) {
    std::vector<std::string> bare;
    // Bare names are gathered first and set afterwards, so the list is not changed while it is
    // iterated: an entry typed only as "name@host" gets that as its address, while "Name" alone
    // stays without and is returned.
    for (const auto& [name, address] : list)
        if (address.empty() && IsAddress(name)) bare.push_back(name);
    for (const std::string& name : bare)
        list.Set(name, name);
    for (const auto& [name, address] : list)
        if (!IsAddress(address)) return name;
    return std::nullopt;
}

bool CAlarmPropMail::ResolveAll() {
    const std::pair<Orrin::CMailAddressList*, QPlainTextEdit*> fields[] = {
        {&m_to, m_ui->toEdit}, {&m_cc, m_ui->ccEdit}, {&m_bcc, m_ui->bccEdit}};
    // To, cc and bcc are checked in that order; only the first list with an unresolved entry is
    // reported.
    for (const auto& [list, edit] : fields) {
        const std::optional<std::string> unresolved = Resolve(*list);
        if (!unresolved) continue;
        Brask::LogPrintf("\tUnable to resolve address: '%s'", unresolved->c_str());
        // Rewriting first shows what resolved so far, and the search below runs on that text.
        WriteRecipients();
        const QString text =
            tr("Unable to resolve address. Use a more specific address or press the To button "
               "to manually select the addresses.");
        if (Orrin::IPrompter* prompter = Sheet().Services().prompter)
            prompter->Message({1610, text.toStdString(), MessageIcon::Warning}, true);
        else
            Brask::LogPrintf("\tNo one to tell: %s", text.toStdString().c_str());
        // The entry at fault selected, so the user sees which one it is.
        edit->setFocus();
        // Selects the first occurrence of the entry's name; if it is not found, the caret stays
        // where the focus put it.
        const QTextCursor found = edit->document()->find(Q(*unresolved));
        if (!found.isNull()) edit->setTextCursor(found);
        return false;
    }
    return true;
}

void CAlarmPropMail::ReadRecipients() {
    m_to.SetFromText(m_ui->toEdit->toPlainText().toStdString());
    m_cc.SetFromText(m_ui->ccEdit->toPlainText().toStdString());
    m_bcc.SetFromText(m_ui->bccEdit->toPlainText().toStdString());
}

void CAlarmPropMail::WriteRecipients() {
    m_ui->toEdit->setPlainText(Q(m_to.ToText()));
    m_ui->ccEdit->setPlainText(Q(m_cc.ToText()));
    m_ui->bccEdit->setPlainText(Q(m_bcc.ToText()));
}

void CAlarmPropMail::OnResolve() {
    ReadRecipients();
    if (ResolveAll()) WriteRecipients();
}

void CAlarmPropMail::AddAttachment(const QString& path) {
    m_ui->attachmentsList->addItem(path);
    m_ui->attachmentsList->setCurrentRow(m_ui->attachmentsList->count() - 1);
    UpdateDetach();
}

void CAlarmPropMail::OnAttach() {
    const QStringList chosen =
        ChooseFiles(Sheet().Services(), this, tr("Select Attachment"), QString(), tr("All Files (*)"), true);
    for (const QString& path : chosen)
        AddAttachment(path);
}

void CAlarmPropMail::OnDetach() {
    QListWidget* list = m_ui->attachmentsList;
    const int row = list->currentRow();
    if (row < 0 || !list->currentItem()->isSelected()) return;
    delete list->takeItem(row);
    // Selection stays in the same row or moves to the new last one: removing row 2 of 3 selects
    // row 1.
    if (list->count() > 0)
        list->setCurrentRow(std::min(row, list->count() - 1));
    else
        list->clearSelection();
    UpdateDetach();
}

void CAlarmPropMail::UpdateDetach() {
    m_ui->detachButton->setEnabled(!m_ui->attachmentsList->selectedItems().isEmpty());
}

void CAlarmPropMail::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CAlarmPropMail::dropEvent(QDropEvent* event) {
    const QStringList files = DroppedFiles(event->mimeData());
    for (const QString& path : files)
        AddAttachment(path);
    if (!files.isEmpty()) event->acceptProposedAction();
}

bool CAlarmPropMail::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // On a recipient field with files, the page takes them as attachments and returning true keeps
    // the text edit from inserting them as text; other drags go on to the field.
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!DroppedFiles(drop->mimeData()).isEmpty()) {
            if (type == QEvent::Drop)
                dropEvent(drop);
            else
                drop->acceptProposedAction();
            return true;
        }
    }
    return AlarmPropPage::eventFilter(watched, event);
}
