/*
 * Edits an alarm's media settings: a radio group picks no sound, a beep or a media file, with the
 * file's path, a repeat flag and the beep's frequency and length. Load fills the controls from
 * AlarmProperties, Peek copies them back without checking, and Leave checks both numbers and, for
 * a file, that it exists before calling Peek. Whether audio works is decided once in the
 * constructor and kept in m_bAudio, which governs the file choice, Play and drops. A player is
 * made on the first Play and stopped on deactivation, on hiding and on destruction.
 */
#include "CAlarmPropMedia.h"

#include "ActivityPageWidgets.h"
#include "DialogUnits.h"
#include "PropSheetServices.h"
#include "ui_CAlarmPropMedia.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace {

// Caps a stored unsigned value at the largest int so the cast cannot turn it negative: 4294967295
// becomes 2147483647.
int ToCount(std::uint32_t value) {
    return static_cast<int>(std::min<std::uint32_t>(value, std::numeric_limits<int>::max()));
}

} // namespace

CAlarmPropMedia::CAlarmPropMedia(PropSheetContext& sheet, QWidget* parent)
    : AlarmPropPage(sheet, parent), m_ui(std::make_unique<Ui::CAlarmPropMedia>()), m_type(this) {
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("mediaPage"));

    m_type.Add(m_ui->noneRadio, CAlarm::MediaNone);
    m_type.Add(m_ui->beepRadio, CAlarm::MediaBeep);
    m_type.Add(m_ui->mediaRadio, CAlarm::MediaFile);

    m_ui->frequencyBox->SetRange(kMinFrequencyHz, kMaxFrequencyHz);
    m_ui->beepDurationBox->SetRange(kMinDurationMs, kMaxDurationMs);
    FitToRange(*m_ui->frequencyBox);
    FitToRange(*m_ui->beepDurationBox);
    // About thirty characters at least; the layout gives it the page's spare width.
    m_ui->fileEdit->setMinimumWidth(Orrin::UnitsOf(font()).ToPixelsX(120));

    const EventServices& events = Sheet().Services().events;
    // A sound service alone is not enough: it must also report an output. Files also need a media
    // factory, so output without a player still turns the choice off, and the notice then names
    // the missing player, not the missing output.
    const bool output = events.sound && events.sound->HasAudioOutput();
    m_bAudio = output && events.makeMedia;
    if (!m_bAudio) {
        m_ui->mediaRadio->setEnabled(false);
        m_ui->playButton->setEnabled(false);
        m_ui->repeatCheck->setEnabled(false);
        m_ui->dropHint->setEnabled(false);
        // Beside the choice that is off, why it is off; a screen reader hears it with the button.
        const QString why = output ? tr("No media player is available to play files.")
                                   : tr("No sound output was found on this computer.");
        m_ui->noAudioNotice->setText(why);
        m_ui->mediaRadio->setAccessibleDescription(why);
    }
    // The notice shows only when files are off, and drops follow the same flag; DroppedFile checks
    // m_bAudio too, so the field's filter refuses drops as well.
    m_ui->noAudioNotice->setVisible(!m_bAudio);
    setAcceptDrops(m_bAudio);
    // The field would take a dropped file as a text of its address: the page takes it instead.
    m_ui->fileEdit->installEventFilter(this);

    connect(m_ui->browseButton, &QPushButton::clicked, this, &CAlarmPropMedia::Browse);
    connect(m_ui->playButton, &QPushButton::clicked, this, &CAlarmPropMedia::Play);
    connect(m_ui->beepButton, &QPushButton::clicked, this, &CAlarmPropMedia::Beep);
    // The Play button follows the field's text; the call below sets it for the still-empty field
    // before any Load.
    connect(m_ui->fileEdit, &QLineEdit::textChanged, this, &CAlarmPropMedia::UpdatePlayButton);
    UpdatePlayButton();
}

// A file still playing is stopped before m_player is destroyed.
CAlarmPropMedia::~CAlarmPropMedia() {
    StopPlaying();
}

// The filters are joined by ";;", the separator Qt's file dialog expects; the same string also
// goes to the sheet's own chooser.
QString CAlarmPropMedia::FileFilter() {
    return tr("Audio (*.wav *.ogg *.oga *.opus *.flac *.mp3 *.m4a)") + QStringLiteral(";;") +
           tr("Video (*.mp4 *.webm *.mkv *.avi *.mpeg *.mpg)") + QStringLiteral(";;") + tr("All files (*)");
}

void CAlarmPropMedia::Load(const AlarmProperties& props) {
    // A stored file type with no audio loads as a beep; the stored path still fills the field, so
    // Peek writes it back unchanged.
    const CAlarm::MediaSettings& media = props.media;
    // Nothing could play the file: the event beeps, and the page says so.
    m_type.Load(media.type == CAlarm::MediaFile && !m_bAudio ? CAlarm::MediaBeep : media.type);
    m_ui->fileEdit->setText(QString::fromStdString(media.file));
    m_ui->repeatCheck->setChecked(media.repeat);
    m_ui->frequencyBox->SetValue(ToCount(media.frequency_hz));
    m_ui->beepDurationBox->SetValue(ToCount(media.duration_ms));
}

void CAlarmPropMedia::Peek(AlarmProperties& props) const {
    CAlarm::MediaSettings& media = props.media;
    m_type.Read(media.type);
    media.file = m_ui->fileEdit->text().toStdString();
    media.repeat = m_ui->repeatCheck->isChecked();
    // A box with no number, or a negative one, leaves the earlier value in props: Peek reports
    // nothing, only Leave does.
    if (const std::optional<int> hz = m_ui->frequencyBox->Number(); hz && *hz >= 0)
        media.frequency_hz = static_cast<std::uint32_t>(*hz);
    if (const std::optional<int> ms = m_ui->beepDurationBox->Number(); ms && *ms >= 0)
        media.duration_ms = static_cast<std::uint32_t>(*ms);
}

bool CAlarmPropMedia::Leave(AlarmProperties& props) {
    // A local copy: ReadCount writes into it only to check the boxes and report errors, and props
    // is changed only by Peek below.
    CAlarm::MediaSettings media = props.media;
    if (!ReadCount(m_ui->frequencyBox, media.frequency_hz) ||
        !ReadCount(m_ui->beepDurationBox, media.duration_ms))
        return false;
    // Starts from the stored type, so the radio group's reading is checked, not the old value.
    CAlarm::EMedia type = media.type;
    m_type.Read(type);
    // The file must exist only when the file choice is selected; a path left in the field under
    // Beep is stored unchecked.
    if (type == CAlarm::MediaFile && !CheckFile()) return false;
    Peek(props);
    return true;
}

void CAlarmPropMedia::Deactivated() {
    StopPlaying();
}

void CAlarmPropMedia::hideEvent(QHideEvent* event) {
    StopPlaying();
    AlarmPropPage::hideEvent(event);
}

bool CAlarmPropMedia::ReadCount(Orrin::CountBox* box, std::uint32_t& field) {
    UserMessage failure;
    // Read fills failure when the text is not an acceptable number; its string id and text go to
    // the prompter, and focus moves to the box so it can be corrected.
    const std::optional<int> value = box->Read(&failure);
    if (!value) {
        Tell(failure.stringId, QString::fromStdString(failure.text));
        box->setFocus();
        return false;
    }
    field = static_cast<std::uint32_t>(*value);
    return true;
}

bool CAlarmPropMedia::CheckFile() {
    const QFileInfo file(m_ui->fileEdit->text());
    // Fails on an empty field, a missing path or a folder; on failure the whole text is selected
    // so typing replaces it.
    if (!m_ui->fileEdit->text().isEmpty() && file.exists() && !file.isDir()) return true;
    Tell(kMediaMissing,
         tr("Unable to locate the specified media file. Please enter a path in the Media file field "
            "or use the browse button to select one."));
    m_ui->fileEdit->setFocus();
    m_ui->fileEdit->selectAll();
    return false;
}

void CAlarmPropMedia::Tell(int stringId, const QString& text) {
    // Without a prompter the message is dropped silently.
    if (Orrin::IPrompter* prompter = Sheet().Services().prompter)
        prompter->Message({stringId, text.toStdString(), MessageIcon::Warning}, true);
}

void CAlarmPropMedia::UpdatePlayButton() {
    m_ui->playButton->setEnabled(m_bAudio && !m_ui->fileEdit->text().isEmpty());
}

void CAlarmPropMedia::Browse() {
    const QString caption = tr("Media File");
    const QString start = m_ui->fileEdit->text();
    const FilesChooser& choose = Sheet().Services().chooseFiles;
    QStringList chosen;
    // The sheet's chooser is used when it has one, otherwise Qt's dialog; either way it starts at
    // the current path and only the first file chosen is taken. Cancelling leaves the field as it
    // was.
    if (choose) {
        chosen = choose(this, caption, start, FileFilter(), false);
    } else {
        const QString path = QFileDialog::getOpenFileName(this, caption, start, FileFilter());
        if (!path.isEmpty()) chosen << path;
    }
    if (!chosen.isEmpty()) m_ui->fileEdit->setText(chosen.front());
}

void CAlarmPropMedia::Play() {
    if (!m_bAudio || !CheckFile()) return;
    // One player is made and reused for every Play; the failure callback is set only here, when it
    // is made.
    if (!m_player) {
        m_player = Sheet().Services().events.makeMedia();
        if (!m_player) return;
        // Loading goes on after Open: a file found unplayable then gets the same message.
        m_player->SetFailedNotify([this] {
            Tell(kMediaUnplayable, tr("Unable to play the media file. Please select a different file."));
        });
    }
    // A test plays once even when repeat is checked.
    m_player->SetRepeat(false);
    // Opening again starts a second Play from the beginning.
    if (!m_player->Open(m_ui->fileEdit->text().toStdString())) {
        Tell(kMediaUnplayable, tr("Unable to play the media file. Please select a different file."));
        return;
    }
    m_player->Play();
}

void CAlarmPropMedia::Beep() {
    StopPlaying();
    std::uint32_t hz = 0;
    std::uint32_t ms = 0;
    // Reads both boxes with the same checks as Leave, so a bad value is reported and nothing
    // sounds; any file playing was stopped first.
    if (!ReadCount(m_ui->frequencyBox, hz) || !ReadCount(m_ui->beepDurationBox, ms)) return;
    IEventSound* sound = Sheet().Services().events.sound;
    if (!sound) return;
    // When the tone cannot be played, the plain bell sounds instead.
    if (!sound->Beep(hz, ms)) sound->Bell();
}

void CAlarmPropMedia::StopPlaying() {
    // Does nothing before the first Play or once playback has ended.
    if (m_player && m_player->IsPlaying()) m_player->Stop();
}

QString CAlarmPropMedia::DroppedFile(const QMimeData* mime) const {
    if (!m_bAudio || !mime || !mime->hasUrls()) return {};
    // Links that are not local files are skipped: a web address followed by a local file gives
    // that file's path.
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}

void CAlarmPropMedia::dragEnterEvent(QDragEnterEvent* event) {
    // Accepted only when a file would be taken, so other drags show as refused.
    if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void CAlarmPropMedia::dropEvent(QDropEvent* event) {
    const QString file = DroppedFile(event->mimeData());
    if (file.isEmpty()) return;
    m_ui->fileEdit->setText(file);
    event->acceptProposedAction();
}

bool CAlarmPropMedia::eventFilter(QObject* watched, QEvent* event) {
    // A drag reaches the field, not the page: the field's events go through the same test. Enter
    // and move must both be accepted for the drop to arrive; QDragEnterEvent derives from
    // QDragMoveEvent, so one cast serves both.
    if (watched == m_ui->fileEdit) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (DroppedFile(drag->mimeData()).isEmpty()) break;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (DroppedFile(drop->mimeData()).isEmpty()) break;
            // Handled by the page's dropEvent; returning true keeps the field from inserting the
            // link as text.
            dropEvent(drop);
            return true;
        }
        default:
            break;
        }
    }
    // A drag with no local file, such as plain text, falls through so the field handles it as
    // usual.
    return AlarmPropPage::eventFilter(watched, event);
}
