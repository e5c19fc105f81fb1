#include "CSuperRichEditCtrl.h"

#include "TextDocumentRtf.h"

#include <QFont>
#include <QUrl>

namespace Orrin {

CSuperRichEditCtrl::CSuperRichEditCtrl(int contextMenuId, QWidget* parent)
    : QTextEdit(parent), m_contextMenuId(contextMenuId) {}

std::string CSuperRichEditCtrl::GetRTF() const { return DocumentRtf(*document()); }
void CSuperRichEditCtrl::SetRTF(std::string_view rtf) { SetDocumentRtf(*document(), rtf); }
void CSuperRichEditCtrl::SetRTF(const QString& rtf) { SetRTF(rtf.toStdString()); }
std::string CSuperRichEditCtrl::GetPlainText() const { return toPlainText().toStdString(); }
bool CSuperRichEditCtrl::IsBold() const { return false; }
bool CSuperRichEditCtrl::IsItalic() const { return false; }
bool CSuperRichEditCtrl::IsUnderline() const { return false; }
void CSuperRichEditCtrl::ToggleBold() {}
void CSuperRichEditCtrl::ToggleItalic() {}
void CSuperRichEditCtrl::ToggleUnderline() {}
bool CSuperRichEditCtrl::IsAligned(EAlign) const { return false; }
void CSuperRichEditCtrl::SetAlignment(EAlign) {}
bool CSuperRichEditCtrl::IsBullet() const { return false; }
void CSuperRichEditCtrl::ToggleBullet() {}
QColor CSuperRichEditCtrl::GetTextColor() const { return {}; }
void CSuperRichEditCtrl::SetTextColor(const QColor&) {}
QColor CSuperRichEditCtrl::GetBackgroundColor() const { return {}; }
void CSuperRichEditCtrl::SetBackgroundColor(const QColor&) {}
bool CSuperRichEditCtrl::ShowFontDialog() { return false; }
QString CSuperRichEditCtrl::LinkAt(const QPoint&) const { return {}; }
CommandState CSuperRichEditCtrl::QueryCommand(int) { return {}; }
bool CSuperRichEditCtrl::ExecuteCommand(int) { return false; }
void CSuperRichEditCtrl::contextMenuEvent(QContextMenuEvent* event) { QTextEdit::contextMenuEvent(event); }
void CSuperRichEditCtrl::mouseReleaseEvent(QMouseEvent* event) { QTextEdit::mouseReleaseEvent(event); }
void CSuperRichEditCtrl::mouseMoveEvent(QMouseEvent* event) { QTextEdit::mouseMoveEvent(event); }
void CSuperRichEditCtrl::UpdateLinks() {}
bool CSuperRichEditCtrl::OpenLink(const QString&) { return false; }

} // namespace Orrin
