#include "TextDocumentRtf.h"

#include <QTextDocument>

namespace Orrin {

void SetDocumentContent(QTextDocument& document, const Brask::RtfDocument& content) {
    document.setPlainText(QString::fromStdString(Brask::PlainText(content)));
}

Brask::RtfDocument DocumentContent(const QTextDocument& document) {
    Brask::RtfDocument content;
    content.paragraphs.emplace_back();
    content.paragraphs.back().runs.push_back({document.toPlainText().toStdString(), {}});
    return content;
}

void SetDocumentRtf(QTextDocument& document, std::string_view rtf) {
    SetDocumentContent(document, Brask::ReadRtf(rtf));
}

std::string DocumentRtf(const QTextDocument& document) {
    return Brask::WriteRtf(DocumentContent(document));
}

} // namespace Orrin
