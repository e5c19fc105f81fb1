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

CTransfer::Offer CTransfer::OfferedAlarms(const std::vector<std::string>& targets) {
    bool files = false;
    for (const std::string& target : targets) {
        // The X11 names Qt reads as plain text, and the program's own type.
        if (target == "UTF8_STRING" || target == "STRING" || target == "TEXT" || target == "COMPOUND_TEXT" ||
            target == "text/plain" || target.starts_with("text/plain;") || target == MimeType().toStdString())
            return Offer::Alarms;
        files = files || target == "text/uri-list";
    }
    return files ? Offer::FileNames : Offer::None;
}

namespace {

// Long enough for a busy owner, short enough that a hung one does not hold
// the window for long (the answer is kept until the clipboard changes).
constexpr std::chrono::milliseconds kClipboardWait{1000};

bool ClipboardHoldsAlarms(const QClipboard& clipboard) {
    // On X11, asked directly: Qt's own answer loads every image format plugin.
    // The program's own data is Qt's to give (this thread could not answer
    // while it waits).
    if (QGuiApplication::platformName() == QLatin1String("xcb") && !clipboard.ownsClipboard()) {
        std::vector<std::string> targets;
        std::string error;
        switch (Platform::ClipboardOffer::Ask({}, kClipboardWait, targets, &error)) {
        case Platform::ClipboardOffer::Result::Empty:
            return false;
        case Platform::ClipboardOffer::Result::NoAnswer:
            Brask::LogPrintf("Paste stays off: %s.", error.c_str());
            return false;
        case Platform::ClipboardOffer::Result::Offered:
            if (const CTransfer::Offer offer = CTransfer::OfferedAlarms(targets); offer != CTransfer::Offer::FileNames)
                return offer == CTransfer::Offer::Alarms;
            break; // the files' names are Qt's to read
        case Platform::ClipboardOffer::Result::Unsupported:
            break;
        }
    }
    const QMimeData* data = clipboard.mimeData();
    return data && CTransfer::HasAlarmData(*data);
}

} // namespace

bool CTransfer::CanPaste() {
    // Asking is a round trip to the clipboard's owner (on X11 another
    // program), and the toolbar asks at every selection change: the answer
    // holds until the clipboard changes.
    static std::optional<bool> known;
    static QMetaObject::Connection watch;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!watch) watch = QObject::connect(clipboard, &QClipboard::dataChanged, [] { known.reset(); });
    if (!known) known = ClipboardHoldsAlarms(*clipboard);
    return *known;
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
