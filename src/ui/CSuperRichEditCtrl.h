#pragma once
// The rich-text message editor of the General page and the message of the
// event window: a QTextEdit with RTF in and out (the program's own reader and
// writer), the format operations of the page's buttons, the context menu 195
// and web addresses in the text shown as links that open with the desktop's
// handler when the left button is released on them.

#include "CommandIds.h"
#include "TextDocumentRtf.h"

#include <QColor>
#include <QTextEdit>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QFont;
class QUrl;

namespace Orrin {

class CSuperRichEditCtrl : public QTextEdit, public ICommandTarget {
    Q_OBJECT
public:
    enum class EAlign { Left, Center, Right };

    // contextMenuId: 195 shows the message editor's menu, 0 none.
    explicit CSuperRichEditCtrl(int contextMenuId = Menu::Rtf, QWidget* parent = nullptr);

    // RTF out: the whole content, pure ASCII, no terminating NUL.
    std::string GetRTF() const;
    // RTF in: replaces the whole content with the bytes read as RTF. False,
    // with the control empty, when the rich text holds more than the limits
    // or memory runs out (why says what; see SetDocumentRtf).
    bool SetRTF(std::string_view rtf, const RtfLimits& limits = {}, std::string* why = nullptr);
    bool SetRTF(const QString& rtf);
    bool SetRTF(const char* rtf) { return SetRTF(std::string_view(rtf)); }
    // The text without formats (UTF-8), paragraphs separated by "\n".
    std::string GetPlainText() const;

    // The selection's character format (at the cursor when nothing is selected).
    bool IsBold() const;
    bool IsItalic() const;
    bool IsUnderline() const;
    // Sets the effect when any of the selection lacks it, clears it otherwise;
    // no other effect changes.
    void ToggleBold();
    void ToggleItalic();
    void ToggleUnderline();

    // Of the paragraph at the cursor; the setter applies to every selected paragraph.
    bool IsAligned(EAlign align) const;
    void SetAlignment(EAlign align);
    bool IsBullet() const;
    void ToggleBullet();

    QColor GetTextColor() const;
    void SetTextColor(const QColor& color);
    QColor GetBackgroundColor() const; // invalid when the selection has none
    void SetBackgroundColor(const QColor& color);

    // The font dialog, started from the selection's format; OK applies the
    // chosen font and effects to the selection. Returns whether it was applied.
    bool ShowFontDialog();
    // Tests answer the dialog: false means cancelled.
    using FontChooser = std::function<bool(QFont& font, QWidget* parent)>;
    void SetFontChooser(FontChooser chooser) { m_fontChooser = std::move(chooser); }

    // Opens a link; the default logs "Orrin::OpenURL(%s)" and asks the desktop.
    using UrlOpener = std::function<bool(const QUrl& url)>;
    void SetUrlOpener(UrlOpener opener) { m_urlOpener = std::move(opener); }
    // The web address at a point of the viewport; empty when there is none.
    QString LinkAt(const QPoint& viewportPos) const;

    // The context menu's commands (Undo, Redo, Cut, Copy, Paste, Clear, Select All).
    CommandState QueryCommand(int id) override;
    bool ExecuteCommand(int id) override;
    int GetContextMenuId() const { return m_contextMenuId; }

signals:
    // The caret or selection moved, or the format there changed: the page refreshes its buttons.
    void formatStateChanged();
    // The desktop could not open a link (already logged); the owner may tell the user.
    void linkOpenFailed(const QString& link);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void UpdateLinks();
    bool OpenLink(const QString& link);

    int m_contextMenuId;
    bool m_canUndo = false;
    bool m_canRedo = false;
    // Text set while hidden: the first show keeps its first line in view.
    bool m_showFromTop = false;
    FontChooser m_fontChooser;
    UrlOpener m_urlOpener;
    struct LinkRange {
        int start;
        int length;
        QString url;
    };
    std::vector<LinkRange> m_links;
};

} // namespace Orrin
