// The activities of one event, in their order: balloon, placement and
// showing, media or beep, speech, e-mail, the alarm's application; then a
// hidden window closes once nothing of its event plays or speaks, and a shown
// one holds its Snooze and Off buttons back for EventWindowDelay.
//
// An event reaches the user even when a part fails: a media file that is
// missing or cannot be played falls back to the beep, a beep without a sound
// device to the desktop's bell, and without a speech engine the window shows
// alone. Each fallback is logged once per event.

#include "ActionGate.h"
#include "CAlarm.h"
#include "CEventDlg.h"
#include "EventDlgControls.h"
#include "EventPlacement.h"
#include "LogWindow.h"
#include "MyLog.h"
#include "WindowAnimation.h"

#include <QCursor>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <filesystem>
#include <map>

namespace {

// Texts of the mail results 1 to 5 (%s: the alarm's name).
const std::map<int, const char*> kMailReports{
    {1, "Warning: Alarm event \"%s\" sent the e-mail, but was unable to include one or more attachments."},
    {2, "Error: Alarm event \"%s\" was unable to send e-mail, due to bad connectivity."},
    {3, "Error: Alarm event \"%s\" was unable to send e-mail, due to an unresolved address."},
    {4, "Error: Alarm event \"%s\" was unable to send e-mail, due to an attachment."},
    {5, "Error: Alarm event \"%s\" was unable to send e-mail, perhaps due to bad connectivity."},
};

// For the latency benchmark: the wall-clock moment (milliseconds since the
// epoch) an event was handled, appended to the file the benchmark names.
void ReportEventHandled(const std::string& name) {
    static const QByteArray path = qgetenv("BELVANE_EVENT_REPORT");
    if (path.isEmpty()) return;
    QFile file(QString::fromLocal8Bit(path));
    if (file.open(QIODevice::Append))
        file.write(QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + ' ' + QByteArray::fromStdString(name) + '\n');
}

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

void CEventDlg::OnExecuteEventActivities() {
    Brask::LogInOut scope("CEventDlg::OnExecuteEventActivities");
    const CallScope call(*this);
    if (m_destroyed) return;
    if (m_alarm.balloon_display && m_services.balloon) m_services.balloon(m_alarm);
    // Each step can run nested event processing, in which the alarm can go
    // away: the window is ended then and must not touch the alarm again.
    if (m_destroyed) return;
    Place();
    if (IsDisplayed()) DoWindow();
    if (m_destroyed) return;
    m_mediaKeepsOpen = DoMedia();
    if (m_destroyed) return;
    DoSpeech();
    if (m_destroyed) return;
    DoMail();
    if (m_destroyed) return;
    if (m_request.firstEvent ? m_alarm.run.first_event : m_alarm.run.snooze_event) RunApplication();
    if (m_destroyed) return;
    ReportEventHandled(m_alarm.name);
    if (!IsDisplayed()) {
        CloseWhenQuiet("no media or just beep");
    } else if (!m_request.test) {
        Brask::LogPrintf("\tDisabling OK/Cancel buttons.");
        SetButtonsEnabled(false);
        m_buttonTimer.start(std::max(0, m_services.buttonDelayMs));
    }
}

void CEventDlg::Place() {
    if (OnWayland()) {
        static bool told = false;
        if (!told)
            Brask::LogPrintf("Event windows: the Wayland compositor places windows, so the window "
                             "positions are not available.");
        told = true;
        return;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    PlacementContext context;
    context.workArea = screen->availableGeometry();
    context.cursor = QCursor::pos(screen);
    if (QWidget* owner = m_services.owner ? m_services.owner() : nullptr; owner && owner->isVisible())
        context.ownerRect = owner->frameGeometry();
    if (m_foreground && m_foreground->isVisible()) context.currentWindow = m_foreground->frameGeometry();
    // The frame is the window manager's: known once the window was shown, else as the main window's.
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull())
        if (QWidget* owner = m_services.owner ? m_services.owner() : nullptr; owner && owner->windowHandle())
            frame = owner->windowHandle()->frameMargins();
    m_placedMargins = frame;
    const QSize frameSize = size().grownBy(frame);
    const std::optional<QPoint> at = PlaceEventWindow(m_alarm.event_window.position, frameSize, context);
    if (!at) return; // the window system places it
    m_placedAt = *at;
    move(*at);
}

void CEventDlg::DoWindow() {
    Brask::LogInOut scope("CEventDlg::DoWindow");
    bool shown = false;
    if (m_alarm.event_window.animation_type != CAlarm::AnimationNone) {
        Brask::LogPrintf("\tAnimating window to become visible...");
        shown = WindowAnimation::Animate(*this, m_alarm.event_window.animation_type,
                                         static_cast<int>(m_alarm.event_window.animation_duration_ms));
        if (!shown) Brask::LogPrintf("\t\tAnimateWindow() failed");
    }
    if (!shown) {
        Brask::LogPrintf("\tSetWindowPos(SWP_SHOWWINDOW)");
        show();
    }
    raise();
    update();
    // The window manager's frame is known once the window is up (on X a moment later): place it again
    // when the frame was guessed wrong, unless the user has moved it meanwhile.
    const auto replace = [this] {
        if (!m_destroyed && !m_userMoved && windowHandle() &&
            windowHandle()->frameMargins() != m_placedMargins)
            Place();
    };
    replace();
    QTimer::singleShot(300, this, replace);
}

void CEventDlg::Beep() {
    if (!m_services.sound) return;
    if (!m_services.sound->Beep(m_alarm.media.frequency_hz, m_alarm.media.duration_ms)) {
        Brask::LogPrintf("Alarm event (%s): No sound device for the beep, so the desktop bell",
                         m_alarm.name.c_str());
        m_services.sound->Bell();
    }
}

void CEventDlg::FallBackToBeep(const char* why) {
    Brask::LogPrintf("Alarm event (%s): %s, so beep", m_alarm.name.c_str(), why);
    Beep();
}

bool CEventDlg::DoMedia() {
    Brask::LogInOut scope("CEventDlg::DoMedia");
    const CAlarm::MediaSettings& media = m_alarm.media;
    const char* name = m_alarm.name.c_str();
    IEventSound* sound = m_services.sound;
    if (media.type == CAlarm::MediaBeep) {
        Brask::LogPrintf("Alarm event (%s): Beep(%lu,%lu)", name,
                         static_cast<unsigned long>(media.frequency_hz),
                         static_cast<unsigned long>(media.duration_ms));
        Beep();
        return false;
    }
    if (media.type != CAlarm::MediaFile) return false;
    if (!sound || !sound->HasAudioOutput()) {
        m_mediaButton->hide();
        Report("Alarm event (" + m_alarm.name + "): No wave support, so beep");
        if (sound) sound->Bell();
        return false;
    }
    if (media.file.empty()) {
        m_mediaButton->hide();
        Brask::LogPrintf("Alarm event (%s): No media file, so beep", name);
        sound->Bell();
        return false;
    }
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::u8path(media.file), error)) {
        Report("Error: Alarm event \"" + m_alarm.name + "\" could not find media file \"" + media.file +
               "\".");
        m_mediaButton->hide();
        FallBackToBeep("The media file is missing");
        return false;
    }
    Brask::LogPrintf("Alarm event (%s): Play %s", name, media.file.c_str());
    // The player is made only for an event that plays a file.
    if (m_services.makeMedia) m_media = m_services.makeMedia();
    if (m_media) {
        m_media->SetStoppedNotify([this] { OnMediaStopped(); });
        m_media->SetFailedNotify([this] { OnMediaFailed(); });
    } else {
        FallBackToBeep("No media player");
        return false;
    }
    // Nobody could stop a hidden window's media: it plays once.
    m_media->SetRepeat(media.repeat && IsDisplayed());
    if (!m_media->Open(media.file)) {
        m_mediaButton->hide();
        FallBackToBeep("The media file cannot be played");
        return false;
    }
    if (!m_media->UsesMediaWindow()) m_mediaButton->hide();
    m_media->Play();
    // A hidden window owns the player: it stays while the media plays.
    return m_media->IsPlaying();
}

void CEventDlg::DoSpeech() {
    const CAlarm::SpeechSettings& speech = m_alarm.speech;
    if (speech.text.empty()) return;
    Brask::LogInOut scope("CEventDlg::DoSpeech");
    if (m_services.makeSpeech) m_speech = m_services.makeSpeech();
    if (m_speech) m_speech->SetFinishedNotify([this] { CloseWhenQuiet("speech done"); });
    if (!m_speech || !m_speech->IsAvailable()) {
        Brask::LogPrintf("Alarm event (%s): No speech engine, so the window alone", m_alarm.name.c_str());
        return;
    }
    const std::string text = m_services.expand ? m_services.expand(speech.text, m_alarm.name, m_alarm.message,
                                                                   *m_request.eventTime)
                                               : speech.text;
    if (!speech.voice.empty()) m_speech->SetVoice(speech.voice);
    m_speech->SetVolume(speech.volume);
    // Always in the background: a hidden window waits for the end instead of blocking the program.
    m_speech->SpeakAsync(text);
}

void CEventDlg::DoMail() {
    IEventMail* mail = m_services.mail ? m_services.mail() : nullptr;
    if (!mail || m_alarm.CountRecipients() == 0) return;
    Brask::LogPrintf("\tAlarm event (%s): send e-mail", m_alarm.name.c_str());
    const MailRequest request = ActionApprovals::MailOf(m_alarm);
    // The answer may come after the window has gone: the report needs only the log window and the name.
    Orrin::LogWindow* log = m_services.log;
    auto report = [log, name = m_alarm.name](int result) {
        const auto found = kMailReports.find(result);
        if (found == kMailReports.end()) return;
        std::string text = found->second;
        text.replace(text.find("%s"), 2, name);
        if (log)
            log->Add(text);
        else
            Brask::LogPrintf("%s", text.c_str());
    };
    // Mail goes only once approved; the rest of the event goes on meanwhile.
    if (m_services.gate)
        m_services.gate->Send(*mail, request, FileName(), std::move(report));
    else if (!ActionApprovals::NeedsApproval(request))
        mail->Send(request, std::move(report));
    else
        Report("Held back: alarm \"" + m_alarm.name +
               "\" wants to send e-mail, but there is no way to ask for approval.");
}

void CEventDlg::OnMediaStopped() {
    const CallScope call(*this);
    Brask::LogInOut scope("CEventDlg::OnMCINotify");
    if (m_destroyed || (m_alarm.media.repeat && IsDisplayed())) return;
    if (IsDisplayed()) {
        m_mediaButton->setIcon(EventDlgIcons::MediaStopped());
        return;
    }
    m_mediaKeepsOpen = false;
    CloseWhenQuiet("media done playing");
}

void CEventDlg::OnMediaFailed() {
    const CallScope call(*this);
    if (m_destroyed) return;
    m_mediaButton->hide();
    FallBackToBeep("The media file cannot be played");
    m_mediaKeepsOpen = false;
    CloseWhenQuiet("media failed");
}

void CEventDlg::CloseWhenQuiet(const char* why) {
    const CallScope call(*this);
    if (m_destroyed || IsDisplayed() || m_closePosted) return;
    const char* name = m_alarm.name.c_str();
    if (m_mediaKeepsOpen) {
        Brask::LogPrintf("\tAlarm '%s': playing media so not closing event dlg (yet).", name);
        return;
    }
    if (m_speech && m_speech->IsSpeaking()) {
        Brask::LogPrintf("\tAlarm '%s': speaking so not closing event dlg (yet).", name);
        return;
    }
    Brask::LogPrintf("\tAlarm '%s': %s so closing event dlg now.", name, why);
    m_closePosted = true;
    // WM_CLOSE: ends as Off does.
    QMetaObject::invokeMethod(this, &CEventDlg::OnCancel, Qt::QueuedConnection);
}
