#include "CSuperRichEditCtrl.h"

#include "ContextMenus.h"
#include "MyLog.h"
#include "TextDocumentRtf.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFontDialog>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextList>
#include <QUrl>

namespace Orrin {

namespace {

// Web and mail addresses as a rich-edit control detects them: a scheme or
// "www.", up to white space; punctuation that ends a sentence is not part of it.
// file: addresses are left out on purpose: a message may come from someone
// else's alarm file, and a click must not start a program on this machine.
const QRegularExpression& LinkPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:\b(?:https?|ftp|mailto|news):|\bwww\.)[^\s<>"]+)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

bool DefaultOpen(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

bool DefaultChooseFont(QFont& font, QWidget* parent) {
    // Modal to its own window only: an event window that comes meanwhile stays usable.
    QFontDialog dialog(font, parent);
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted) return false;
    font = dialog.selectedFont();
    return true;
}

} // namespace

CSuperRichEditCtrl::CSuperRichEditCtrl(int contextMenuId, QWidget* parent)
    : QTextEdit(parent), m_contextMenuId(contextMenuId), m_fontChooser(DefaultChooseFont),
      m_urlOpener(DefaultOpen) {
    setObjectName(QStringLiteral("superRichEdit"));
    viewport()->setMouseTracking(true); // the pointing hand over links
    connect(this, &QTextEdit::textChanged, this, &CSuperRichEditCtrl::UpdateLinks);
    for (auto signal : {&QTextEdit::cursorPositionChanged, &QTextEdit::selectionChanged})
        connect(this, signal, this, &CSuperRichEditCtrl::formatStateChanged);
    connect(this, &QTextEdit::currentCharFormatChanged, this, &CSuperRichEditCtrl::formatStateChanged);
}

std::string CSuperRichEditCtrl::GetRTF() const {
    return DocumentRtf(*document());
}

bool CSuperRichEditCtrl::SetRTF(std::string_view rtf, const RtfLimits& limits, std::string* why) {
    const bool shown = SetDocumentRtf(*document(), rtf, limits, why);
    // A new message starts a new history: undo must not bring back the old one.
    document()->clearUndoRedoStacks();
    // Filling the document carries the caret to its end, and the view follows
    // the caret: a message is read from its first line.
    moveCursor(QTextCursor::Start);
    verticalScrollBar()->setValue(0);
    m_showFromTop = !isVisible();
    viewport()->update();
    return shown;
}

void CSuperRichEditCtrl::showEvent(QShowEvent* event) {
    QTextEdit::showEvent(event);
    // The first show brings the caret into view, and a line taller than a
    // small box (the tiny event window's) would scroll the text by a few pixels.
    if (!m_showFromTop) return;
    m_showFromTop = false;
    verticalScrollBar()->setValue(0);
}

bool CSuperRichEditCtrl::SetRTF(const QString& rtf) {
    return SetRTF(rtf.toStdString());
}

std::string CSuperRichEditCtrl::GetPlainText() const {
    return Brask::PlainText(DocumentContent(*document()));
}

// ---- Character formats ----

namespace {

// Whether every character of the selection has the property; with no
// selection, the format that typing would use.
template <typename Predicate>
bool SelectionHas(const QTextEdit& edit, Predicate has) {
    const QTextCursor cursor = edit.textCursor();
    if (!cursor.hasSelection()) return has(edit.currentCharFormat());
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    for (QTextBlock block = edit.document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() + f.length() <= start || f.position() >= end) continue;
            if (!has(f.charFormat())) return false;
        }
    }
    return true;
}

} // namespace

bool CSuperRichEditCtrl::IsBold() const {
    return SelectionHas(*this, [](const QTextCharFormat& f) { return f.fontWeight() > QFont::Medium; });
}

bool CSuperRichEditCtrl::IsItalic() const {
    return SelectionHas(*this, [](const QTextCharFormat& f) { return f.fontItalic(); });
}

bool CSuperRichEditCtrl::IsUnderline() const {
    return SelectionHas(*this, [](const QTextCharFormat& f) { return f.fontUnderline(); });
}

void CSuperRichEditCtrl::ToggleBold() {
    QTextCharFormat f;
    f.setFontWeight(IsBold() ? QFont::Normal : QFont::Bold);
    mergeCurrentCharFormat(f);
}

void CSuperRichEditCtrl::ToggleItalic() {
    QTextCharFormat f;
    f.setFontItalic(!IsItalic());
    mergeCurrentCharFormat(f);
}

void CSuperRichEditCtrl::ToggleUnderline() {
    QTextCharFormat f;
    f.setFontUnderline(!IsUnderline());
    mergeCurrentCharFormat(f);
}

QColor CSuperRichEditCtrl::GetTextColor() const {
    const QTextCharFormat f = currentCharFormat();
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        return f.foreground().color();
    return palette().color(QPalette::Text);
}

void CSuperRichEditCtrl::SetTextColor(const QColor& color) {
    QTextCharFormat f;
    f.setForeground(color);
    mergeCurrentCharFormat(f);
}

QColor CSuperRichEditCtrl::GetBackgroundColor() const {
    const QTextCharFormat f = currentCharFormat();
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        return f.background().color();
    return {};
}

void CSuperRichEditCtrl::SetBackgroundColor(const QColor& color) {
    QTextCharFormat f;
    // An invalid colour removes the highlight; RTF out leaves it out.
    f.setBackground(color.isValid() ? QBrush(color) : QBrush(Qt::NoBrush));
    mergeCurrentCharFormat(f);
}

bool CSuperRichEditCtrl::ShowFontDialog() {
    QFont font = currentCharFormat().font();
    if (!m_fontChooser || !m_fontChooser(font, this)) return false;
    QTextCharFormat f;
    f.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    // The dialog's effects are part of its answer, also when switched off.
    f.setFontUnderline(font.underline());
    f.setFontStrikeOut(font.strikeOut());
    f.setFontWeight(font.weight());
    f.setFontItalic(font.italic());
    mergeCurrentCharFormat(f);
    setFocus();
    return true;
}

// ---- Paragraph formats ----

bool CSuperRichEditCtrl::IsAligned(EAlign align) const {
    const Qt::Alignment h = alignment() & Qt::AlignHorizontal_Mask;
    switch (align) {
    case EAlign::Center:
        return (h & Qt::AlignHCenter) != 0;
    case EAlign::Right:
        return (h & Qt::AlignRight) != 0;
    case EAlign::Left:
        break;
    }
    return !(h & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify));
}

void CSuperRichEditCtrl::SetAlignment(EAlign align) {
    switch (align) {
    case EAlign::Left:
        setAlignment(Qt::AlignLeft);
        break;
    case EAlign::Center:
        setAlignment(Qt::AlignHCenter);
        break;
    case EAlign::Right:
        setAlignment(Qt::AlignRight);
        break;
    }
}

bool CSuperRichEditCtrl::IsBullet() const {
    return textCursor().currentList() != nullptr;
}

void CSuperRichEditCtrl::ToggleBullet() {
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    if (!IsBullet()) {
        cursor.createList(QTextListFormat::ListDisc); // every selected paragraph joins it
    } else {
        const int end = cursor.selectionEnd();
        for (QTextBlock block = document()->findBlock(cursor.selectionStart());
             block.isValid() && block.position() <= end; block = block.next()) {
            if (QTextList* list = block.textList()) list->remove(block);
            QTextCursor at(block);
            QTextBlockFormat plain = block.blockFormat();
            plain.setIndent(0);
            at.setBlockFormat(plain);
        }
    }
    cursor.endEditBlock();
    emit formatStateChanged();
}

// ---- Context menu ----

CommandState CSuperRichEditCtrl::QueryCommand(int id) {
    const bool selection = textCursor().hasSelection();
    const bool editable = !isReadOnly();
    switch (id) {
    case Cmd::Undo:
        return {true, editable && document()->isUndoAvailable(), false};
    case Cmd::Redo:
        return {true, editable && document()->isRedoAvailable(), false};
    case Cmd::Cut:
        return {true, editable && selection, false};
    case Cmd::Copy:
        return {true, selection, false};
    case Cmd::Paste:
        return {true, editable && canPaste(), false};
    case Cmd::Clear:
        return {true, editable && selection, false};
    case Cmd::SelectAll:
        return {true, !document()->isEmpty(), false};
    default:
        return {};
    }
}

bool CSuperRichEditCtrl::ExecuteCommand(int id) {
    if (!QueryCommand(id).enabled) return QueryCommand(id).handled;
    switch (id) {
    case Cmd::Undo:
        undo();
        break;
    case Cmd::Redo:
        redo();
        break;
    case Cmd::Cut:
        cut();
        break;
    case Cmd::Copy:
        copy();
        break;
    case Cmd::Paste:
        paste();
        break;
    case Cmd::Clear:
        textCursor().removeSelectedText();
        break;
    case Cmd::SelectAll:
        selectAll();
        break;
    default:
        return false;
    }
    return true;
}

void CSuperRichEditCtrl::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (m_contextMenuId == 0) return;
    ContextMenus::Popup(m_contextMenuId, 0, *this, nullptr, event->globalPos(), this);
}

// ---- Links ----

void CSuperRichEditCtrl::UpdateLinks() {
    m_links.clear();
    QList<QTextEdit::ExtraSelection> marks;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (auto it = LinkPattern().globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            QString url = m.captured();
            while (!url.isEmpty() && QStringLiteral(".,;:!?)'").contains(url.back()))
                url.chop(1);
            if (url.size() <= 4) continue; // "www." alone
            const int start = block.position() + static_cast<int>(m.capturedStart());
            m_links.push_back({start, static_cast<int>(url.size()), url});
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(document());
            mark.cursor.setPosition(start);
            mark.cursor.setPosition(start + static_cast<int>(url.size()), QTextCursor::KeepAnchor);
            mark.format.setFontUnderline(true);
            mark.format.setForeground(palette().color(QPalette::Link));
            marks.append(mark);
        }
    }
    setExtraSelections(marks);
}

QString CSuperRichEditCtrl::LinkAt(const QPoint& viewportPos) const {
    const QPointF inDocument =
        viewportPos + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int position = document()->documentLayout()->hitTest(inDocument, Qt::ExactHit);
    if (position < 0) return {};
    for (const LinkRange& link : m_links)
        if (position >= link.start && position < link.start + link.length) return link.url;
    return {};
}

bool CSuperRichEditCtrl::OpenLink(const QString& link) {
    Brask::LogPrintf("Orrin::OpenURL(%s)", link.toStdString().c_str());
    const QUrl url = QUrl::fromUserInput(link); // "www.…" without a scheme is a web address
    if (m_urlOpener && url.isValid() && m_urlOpener(url)) return true;
    Brask::LogPrintf("\tThe desktop could not open '%s'", link.toStdString().c_str());
    emit linkOpenFailed(link);
    return false;
}

void CSuperRichEditCtrl::mouseReleaseEvent(QMouseEvent* event) {
    QTextEdit::mouseReleaseEvent(event);
    // A release that ends a drag over text selects it; only a click opens.
    if (event->button() != Qt::LeftButton || textCursor().hasSelection()) return;
    const QString link = LinkAt(event->position().toPoint());
    if (!link.isEmpty()) OpenLink(link);
}

void CSuperRichEditCtrl::mouseMoveEvent(QMouseEvent* event) {
    QTextEdit::mouseMoveEvent(event);
    const bool overLink = !LinkAt(event->position().toPoint()).isEmpty();
    viewport()->setCursor(overLink ? Qt::PointingHandCursor
                                   : (isReadOnly() ? Qt::ArrowCursor : Qt::IBeamCursor));
}

} // namespace Orrin
