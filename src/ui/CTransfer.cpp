#include "CTransfer.h"

#include "ClipboardOffer.h"
#include "MyLog.h"
#include "TransferText.h"

#include <QClipboard>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

QByteArray TransferBytes(const std::vector<const CAlarm*>& alarms) {
    return QByteArray::fromStdString(Transfer::BuildTransferText(alarms));
}

// File managers put the dropped files' names in the plain text as well; that
// text is not alarms.
bool LooksLikeXml(const QString& text) {
    for (const QChar c : text)
        if (!c.isSpace()) return c == QLatin1Char('<');
    return false;
}

// Plain text of its own: Qt also answers hasText() for a list of URLs.
bool HasPlainText(const QMimeData& data) {
    for (const QString& format : data.formats())
        if (format == QLatin1String("text/plain") || format.startsWith(QLatin1String("text/plain;")))
            return true;
    return false;
}

} // namespace

QString CTransfer::MimeType() {
    return QStringLiteral("application/x-belvane-alarms");
}

CTransfer::CTransfer() = default;
CTransfer::~CTransfer() = default;

std::unique_ptr<QMimeData> CTransfer::MakeData(const std::vector<const CAlarm*>& alarms) {
    const QByteArray text = TransferBytes(alarms);
    auto data = std::make_unique<QMimeData>();
    data->setData(MimeType(), text);
    data->setText(QString::fromUtf8(text));
    return data;
}

std::unique_ptr<QMimeData> CTransfer::MakeDragData(const std::vector<const CAlarm*>& alarms) {
    auto data = MakeData(alarms);
    if (!m_files) {
        m_files =
            std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("belvane-transfer-XXXXXX")));
        if (!m_files->isValid()) {
            Brask::LogPrintf("\tNo temporary folder for dragged alarms: %s",
                             m_files->errorString().toUtf8().constData());
            m_files.reset();
            return data;
        }
    }
    // A folder per drag: a file manager may still be copying the previous file.
    const QString folder = m_files->filePath(QString::number(++m_drags));
    QFile file(QDir(folder).filePath(QString::fromLatin1(kFileName)));
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) ||
        file.write(data->data(MimeType())) != data->data(MimeType()).size()) {
        Brask::LogPrintf("\tCould not write %s: %s", file.fileName().toUtf8().constData(),
                         file.errorString().toUtf8().constData());
        return data;
    }
    file.close();
    data->setUrls({QUrl::fromLocalFile(file.fileName())});
    return data;
}

void CTransfer::CopyToClipboard(const std::vector<const CAlarm*>& alarms) {
    QGuiApplication::clipboard()->setMimeData(MakeData(alarms).release());
}

CTransfer::DragResult CTransfer::DragAlarms(QWidget* source, const std::vector<const CAlarm*>& alarms) {
    auto* drag = new QDrag(source);
    drag->setMimeData(MakeDragData(alarms).release());
    return ResultOf(drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction));
}

CTransfer::DragResult CTransfer::ResultOf(Qt::DropAction action) {
    // A target that took over the data (Qt::TargetMoveAction) leaves the source alone.
    return {action != Qt::IgnoreAction, action == Qt::MoveAction};
}

QStringList CTransfer::LocalAlarmFiles(const QMimeData& data) {
    QStringList files;
    if (!data.hasUrls()) return files;
    for (const QUrl& url : data.urls()) {
        const QString path = url.toLocalFile();
        if (path.isEmpty() || !path.endsWith(QStringLiteral(".alarm"), Qt::CaseInsensitive)) return {};
        files << path;
    }
    return files;
}

bool CTransfer::HasAlarmData(const QMimeData& data) {
    return data.hasFormat(MimeType()) || HasPlainText(data) || !LocalAlarmFiles(data).isEmpty();
}

namespace {

// The X11 names Qt reads as plain text.
bool IsTextTarget(const std::string& target) {
    return target == "UTF8_STRING" || target == "STRING" || target == "TEXT" || target == "text/plain" ||
           target.starts_with("text/plain;");
}

} // namespace

CTransfer::Offer CTransfer::OfferedAlarms(const std::vector<std::string>& targets) {
    bool files = false;
    for (const std::string& target : targets) {
        if (IsTextTarget(target) || target == MimeType().toStdString()) return Offer::Alarms;
        // Qt reads a list of files from either.
        files = files || target == "text/uri-list" || target == "text/x-moz-url";
    }
    return files ? Offer::FileNames : Offer::None;
}

namespace {

// Long enough for a busy owner, short enough that a hung one does not hold
// the window for long (the answer is kept until the clipboard changes).
constexpr std::chrono::milliseconds kClipboardWait{1000};

// What is known of the clipboard until it changes: asking is a round trip to
// its owner (on X11 another program), and the toolbar asks at every
// selection change.
struct ClipboardAnswers {
    bool askedOwner = false;
    std::optional<std::vector<std::string>> formats; // the owner's; none: Qt is to be asked
    std::optional<bool> alarms;
    std::optional<bool> text;
};

ClipboardAnswers& Answers() {
    static ClipboardAnswers answers;
    static QMetaObject::Connection watch;
    if (!watch)
        watch = QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [] { answers = {}; });
    return answers;
}

// On X11 the clipboard's formats, asked from its owner directly: Qt's own
// answer loads every image format plugin. None when Qt is to be asked: the
// program's own data (this thread could not answer while it waits), and
// every other platform.
std::optional<std::vector<std::string>> AskOwner(const QClipboard& clipboard) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || clipboard.ownsClipboard()) return std::nullopt;
    std::vector<std::string> targets;
    std::string error;
    switch (Platform::ClipboardOffer::Ask({}, kClipboardWait, targets, &error)) {
    case Platform::ClipboardOffer::Result::Offered:
        return targets;
    case Platform::ClipboardOffer::Result::Empty:
        return std::vector<std::string>();
    case Platform::ClipboardOffer::Result::NoAnswer:
        Brask::LogPrintf("The clipboard's formats are unknown, so Paste stays off: %s.", error.c_str());
        return std::vector<std::string>();
    case Platform::ClipboardOffer::Result::Unsupported:
        break;
    }
    return std::nullopt;
}

const std::optional<std::vector<std::string>>& OwnersFormats(const QClipboard& clipboard) {
    ClipboardAnswers& answers = Answers();
    if (!answers.askedOwner) {
        answers.formats = AskOwner(clipboard);
        answers.askedOwner = true;
    }
    return answers.formats;
}

bool ClipboardHoldsAlarms(const QClipboard& clipboard) {
    if (const auto& targets = OwnersFormats(clipboard)) {
        const CTransfer::Offer offer = CTransfer::OfferedAlarms(*targets);
        if (offer != CTransfer::Offer::FileNames) return offer == CTransfer::Offer::Alarms;
        // The files' names are Qt's to read.
    }
    const QMimeData* data = clipboard.mimeData();
    return data && CTransfer::HasAlarmData(*data);
}

bool ClipboardHoldsText(const QClipboard& clipboard) {
    if (const auto& targets = OwnersFormats(clipboard)) return std::ranges::any_of(*targets, IsTextTarget);
    const QMimeData* data = clipboard.mimeData();
    return data && data->hasFormat(QStringLiteral("text/plain"));
}

} // namespace

bool CTransfer::CanPaste() {
    ClipboardAnswers& answers = Answers();
    if (!answers.alarms) answers.alarms = ClipboardHoldsAlarms(*QGuiApplication::clipboard());
    return *answers.alarms;
}

bool CTransfer::ClipboardHasText() {
    ClipboardAnswers& answers = Answers();
    if (!answers.text) answers.text = ClipboardHoldsText(*QGuiApplication::clipboard());
    return *answers.text;
}

bool CTransfer::ReadAlarms(const QMimeData& data, AlarmList& alarms, IMessageSink& messages,
                           Transfer::Source source) {
    if (data.hasFormat(MimeType()))
        return Transfer::ReadTransferText(data.data(MimeType()).toStdString(), alarms, messages, source);
    const QStringList files = LocalAlarmFiles(data);
    if (HasPlainText(data) && (files.isEmpty() || LooksLikeXml(data.text())))
        return Transfer::ReadTransferText(data.text().toUtf8().toStdString(), alarms, messages, source);
    if (files.isEmpty()) return false;
    std::vector<std::string> paths;
    for (const QString& file : files)
        paths.push_back(QFile::encodeName(file).toStdString());
    return Transfer::ReadTransferFiles(paths, alarms, messages) && !alarms.empty();
}

bool CTransfer::PasteAlarms(AlarmList& alarms, IMessageSink& messages) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && ReadAlarms(*data, alarms, messages, Transfer::Source::Clipboard);
}

Qt::DropAction CTransfer::DropActionFor(const QMimeData& data, Qt::MouseButtons buttons,
                                        Qt::KeyboardModifiers modifiers) {
    if (!HasAlarmData(data) || (buttons & Qt::MiddleButton)) return Qt::IgnoreAction;
    return modifiers & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction;
}
