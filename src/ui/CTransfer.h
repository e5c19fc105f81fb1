#pragma once
// Alarms on the clipboard and in drag and drop. Every transfer carries the
// transfer text twice: as plain UTF-8 text, which any program can read and
// paste, and under the program's own type; a drag also offers the text as a
// file "Alarm.alarm", so that file managers and the desktop can take it.
// Reading takes the program's own type first, then plain text, then dropped
// ".alarm" files.

#include "CAlarm.h"
#include "TransferText.h"

#include <QString>
#include <QStringList>
#include <Qt>

#include <memory>
#include <string>
#include <vector>

class IMessageSink;
class QMimeData;
class QTemporaryDir;
class QWidget;

class CTransfer {
public:
    static QString MimeType(); // "application/x-belvane-alarms"
    static constexpr const char* kFileName = "Alarm.alarm";

    struct DragResult {
        bool dropped = false;
        bool moved = false; // the source deletes the alarms
    };

    CTransfer();
    ~CTransfer();
    CTransfer(const CTransfer&) = delete;
    CTransfer& operator=(const CTransfer&) = delete;

    // The clipboard's data.
    static std::unique_ptr<QMimeData> MakeData(const std::vector<const CAlarm*>& alarms);
    // The drag's data: as MakeData, and the file in a private temporary folder
    // that lives as long as this object (a file manager may copy it late).
    std::unique_ptr<QMimeData> MakeDragData(const std::vector<const CAlarm*>& alarms);

    static void CopyToClipboard(const std::vector<const CAlarm*>& alarms);
    // Runs the drag with move and copy allowed; returns when it ended.
    DragResult DragAlarms(QWidget* source, const std::vector<const CAlarm*>& alarms);
    static DragResult ResultOf(Qt::DropAction action);

    static bool HasAlarmData(const QMimeData& data);
    // What the clipboard's formats (X11 target names) tell of its alarms, as
    // HasAlarmData would judge them: dropped files need their names read.
    enum class Offer { Alarms, None, FileNames };
    static Offer OfferedAlarms(const std::vector<std::string>& targets);
    static bool CanPaste();
    // Whether the clipboard holds plain text (for a list's name being edited).
    static bool ClipboardHasText();
    // Appends the alarms of the data; the caller owns them. False adds nothing.
    // Text without alarms is reported as dropped text unless it is the clipboard's.
    [[nodiscard]] static bool ReadAlarms(const QMimeData& data, AlarmList& alarms, IMessageSink& messages,
                                         Transfer::Source source = Transfer::Source::Drop);
    [[nodiscard]] static bool PasteAlarms(AlarmList& alarms, IMessageSink& messages);
    // Nothing without alarm data or with the middle button down; copy with
    // Ctrl; otherwise move.
    static Qt::DropAction DropActionFor(const QMimeData& data, Qt::MouseButtons buttons,
                                        Qt::KeyboardModifiers modifiers);
    // The dropped local files when every one is an ".alarm" file, else none.
    static QStringList LocalAlarmFiles(const QMimeData& data);

private:
    std::unique_ptr<QTemporaryDir> m_files;
    int m_drags = 0;
};
