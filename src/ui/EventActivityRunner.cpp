/*
 * Runs the activities of one alarm event for its window. Run does media or beep, speech, mail and
 * then, when the event asks, the application, checking after each step whether the host window has
 * ended. Player and voice notifications come back through the host's RunAsWindowCall into
 * OnMediaStopped, OnMediaFailed and CloseWhenQuiet. For a hidden window, CloseWhenQuiet posts a
 * single close once no media keeps it open and nothing is speaking; m_mediaKeepsOpen and
 * m_closePosted are the state these paths share. Mail and launching go through the approval gate
 * when there is one, and failures go to the log window or else the program's log.
 */
#include "EventActivityRunner.h"

#include "ActionGate.h"
#include "CAlarm.h"
#include "LogWindow.h"
#include "MyLog.h"

#include <filesystem>
#include <map>
#include <string_view>
#include <vector>

namespace {

// Texts of the mail results 1 to 5 (%s: the alarm's name).
const std::map<int, const char*> kMailReports{
    {1, "Warning: Alarm event \"%s\" sent the e-mail, but was unable to include one or more attachments."},
    {2, "Error: Alarm event \"%s\" was unable to send e-mail, due to bad connectivity."},
    {3, "Error: Alarm event \"%s\" was unable to send e-mail, due to an unresolved address."},
    {4, "Error: Alarm event \"%s\" was unable to send e-mail, due to an attachment."},
    {5, "Error: Alarm event \"%s\" was unable to send e-mail, perhaps due to bad connectivity."},
};

// The sender's log line without its "Error: " (the fixed line above it already says so).
std::string MailReason(const std::string& reason) {
    constexpr std::string_view error = "Error: ";
    // Only a leading "Error: " is removed; text without it is kept as it is.
    return reason.starts_with(error) ? reason.substr(error.size()) : reason;
}

} // namespace

EventActivityRunner::EventActivityRunner(const EventWindowRequest& request, const EventServices& services,
                                         EventActivityHost& host)
    : m_request(request), m_alarm(*request.alarm), m_services(services), m_host(host) {}

EventActivityRunner::~EventActivityRunner() = default;

bool EventActivityRunner::IsDisplayed() const {
    return m_alarm.event_window.display;
}

void EventActivityRunner::Run() {
    // Each step can run nested event processing, in which the alarm can go
    // away: the window is ended then and the alarm must not be touched again.
    if (m_host.IsEnded()) return;
    m_mediaKeepsOpen = DoMedia();
    if (m_host.IsEnded()) return;
    DoSpeech();
    if (m_host.IsEnded()) return;
    DoMail();
    if (m_host.IsEnded()) return;
    // The first event and a snooze event each have their own flag for running the application.
    if (m_request.firstEvent ? m_alarm.run.first_event : m_alarm.run.snooze_event) RunApplication();
}

void EventActivityRunner::Beep() {
    if (!m_services.sound) return;
    // When the beep fails, an empty reason is only logged, while a given reason is reported where
    // the user sees it; either way the desktop bell rings instead.
    if (!m_services.sound->Beep(m_alarm.media.frequency_hz, m_alarm.media.duration_ms)) {
        const std::string why = m_services.sound->Unavailable();
        if (why.empty())
            Brask::LogPrintf("Alarm event (%s): No sound device for the beep, so the desktop bell",
                             m_alarm.name.c_str());
        else
            Report("Alarm event (" + m_alarm.name + "): " + why + ", so the desktop bell");
        m_services.sound->Bell();
    }
}

void EventActivityRunner::FallBackToBeep(const char* why) {
    Brask::LogPrintf("Alarm event (%s): %s, so beep", m_alarm.name.c_str(), why);
    Beep();
}

bool EventActivityRunner::DoMedia() {
    Brask::LogInOut scope("CEventDlg::DoMedia");
    const CAlarm::MediaSettings& media = m_alarm.media;
    const char* name = m_alarm.name.c_str();
    IEventSound* sound = m_services.sound;
    // A beep never keeps a hidden window open, so this returns false.
    if (media.type == CAlarm::MediaBeep) {
        Brask::LogPrintf("Alarm event (%s): Beep(%lu,%lu)", name,
                         static_cast<unsigned long>(media.frequency_hz),
                         static_cast<unsigned long>(media.duration_ms));
        Beep();
        return false;
    }
    // Media types other than beep and file do nothing here.
    if (media.type != CAlarm::MediaFile) return false;
    if (!sound || !sound->HasAudioOutput()) {
        m_host.HideMediaButton();
        // Without a sound service the reason is empty, so the report has no parenthesis and no
        // bell rings.
        const std::string why = sound ? sound->Unavailable() : std::string();
        Report("Alarm event (" + m_alarm.name + "): No wave support" + (why.empty() ? "" : " (" + why + ")") +
               ", so beep");
        if (sound) sound->Bell();
        return false;
    }
    if (media.file.empty()) {
        m_host.HideMediaButton();
        Brask::LogPrintf("Alarm event (%s): No media file, so beep", name);
        sound->Bell();
        return false;
    }
    std::error_code error;
    // The error_code overload does not throw; a failed check counts as a missing file.
    if (!std::filesystem::exists(std::filesystem::u8path(media.file), error)) {
        Report("Error: Alarm event \"" + m_alarm.name + "\" could not find media file \"" + media.file +
               "\".");
        m_host.HideMediaButton();
        FallBackToBeep("The media file is missing");
        return false;
    }
    Brask::LogPrintf("Alarm event (%s): Play %s", name, media.file.c_str());
    // The player is made only for an event that plays a file.
    if (m_services.makeMedia) m_media = m_services.makeMedia();
    if (m_media) {
        // The callbacks capture this; they run as the window's own calls so that the window is not
        // freed under them.
        m_media->SetStoppedNotify([this] { m_host.RunAsWindowCall([this] { OnMediaStopped(); }); });
        m_media->SetFailedNotify([this] { m_host.RunAsWindowCall([this] { OnMediaFailed(); }); });
    } else {
        FallBackToBeep("No media player");
        return false;
    }
    // Nobody could stop a hidden window's media: it plays once.
    m_media->SetRepeat(media.repeat && IsDisplayed());
    if (!m_media->Open(media.file)) {
        m_host.HideMediaButton();
        FallBackToBeep("The media file cannot be played");
        return false;
    }
    // A player without its own window leaves the media button nothing to control, so the button is
    // hidden.
    if (!m_media->UsesMediaWindow()) m_host.HideMediaButton();
    m_media->Play();
    // A hidden window owns the player: it stays while the media plays.
    return m_media->IsPlaying();
}

void EventActivityRunner::DoSpeech() {
    const CAlarm::SpeechSettings& speech = m_alarm.speech;
    if (speech.text.empty()) return;
    Brask::LogInOut scope("CEventDlg::DoSpeech");
    // The finished notification is set before the availability check, so an engine that is present
    // but unavailable still stays in m_speech.
    if (m_services.makeSpeech) m_speech = m_services.makeSpeech();
    if (m_speech)
        m_speech->SetFinishedNotify(
            [this] { m_host.RunAsWindowCall([this] { CloseWhenQuiet("speech done"); }); });
    if (!m_speech || !m_speech->IsAvailable()) {
        Brask::LogPrintf("Alarm event (%s): No speech engine, so the window alone", m_alarm.name.c_str());
        return;
    }
    // Without an expand service the text is spoken as written; with one, the alarm's name, message
    // and event time are passed in to expand it.
    const std::string text = m_services.expand ? m_services.expand(speech.text, m_alarm.name, m_alarm.message,
                                                                   *m_request.eventTime)
                                               : speech.text;
    if (!speech.voice.empty()) m_speech->SetVoice(speech.voice);
    m_speech->SetVolume(speech.volume);
    // Always in the background: a hidden window waits for the end instead of blocking the program.
    m_speech->SpeakAsync(text);
}

void EventActivityRunner::DoMail() {
    IEventMail* mail = m_services.mail ? m_services.mail() : nullptr;
    // With no mail service or no recipients, nothing is sent and nothing is reported.
    if (!mail || m_alarm.CountRecipients() == 0) return;
    Brask::LogPrintf("\tAlarm event (%s): send e-mail", m_alarm.name.c_str());
    if (const std::string why = mail->Unavailable(); !why.empty()) {
        Report("Error: Alarm event \"" + m_alarm.name + "\" was unable to send e-mail: " + why + ".");
        return;
    }
    const MailRequest request = ActionApprovals::MailOf(m_alarm);
    // The answer may come after the window has gone: the report needs only the log window and the name.
    Orrin::LogWindow* log = m_services.log;
    // Captures only a copy of the name and the log pointer, not this or the alarm.
    auto report = [log, name = m_alarm.name](int result, const std::string& reason) {
        const auto found = kMailReports.find(result);
        // Results without a text in kMailReports report nothing.
        if (found == kMailReports.end()) return;
        std::string text = found->second;
        // Each text has exactly one %s, which is replaced by the name.
        text.replace(text.find("%s"), 2, name);
        std::vector<std::string> lines{text};
        // The fixed line says what failed; the next one why, in the sender's words.
        if (!reason.empty()) lines.push_back("\tReason: " + MailReason(reason));
        // Each line goes to the log window, or to the program's log when there is none.
        for (const std::string& line : lines)
            if (log)
                log->Add(line);
            else
                Brask::LogPrintf("%s", line.c_str());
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

void EventActivityRunner::RunApplication() {
    if (!m_services.launcher) return;
    if (m_alarm.run.application.empty()) {
        Brask::LogPrintf("\tAlarm '%s': no application to run.", m_alarm.name.c_str());
        return;
    }
    const LaunchRequest request = ActionApprovals::LaunchOf(m_alarm, *m_request.eventTime);
    // Launching always needs the gate; without one it is only reported as held back. Mail, by
    // contrast, may go directly when it needs no approval.
    if (!m_services.gate) {
        Report("Held back: alarm \"" + m_alarm.name + "\" wants to run \"" + request.application +
               "\", but there is no way to ask for approval.");
        return;
    }
    // Copied into the request: the alarm may be gone before the user answers.
    m_services.gate->Launch(*m_services.launcher, request, FileName());
}

std::optional<bool> EventActivityRunner::PauseOrResumeMedia() {
    if (!m_media) return std::nullopt;
    m_media->PauseOrResume();
    // After the toggle, gives whether the media plays now.
    return m_media->IsPlaying();
}

void EventActivityRunner::StopMedia() {
    if (m_media) m_media->Stop();
}

void EventActivityRunner::OnMediaStopped() {
    Brask::LogInOut scope("CEventDlg::OnMCINotify");
    // Nothing to do once the window has ended, or when a shown window's media is set to repeat.
    if (m_host.IsEnded() || (m_alarm.media.repeat && IsDisplayed())) return;
    // A shown window stays open and only shows the stopped state; a hidden one drops the media's
    // hold and may close.
    if (IsDisplayed()) {
        m_host.ShowMediaStopped();
        return;
    }
    m_mediaKeepsOpen = false;
    CloseWhenQuiet("media done playing");
}

void EventActivityRunner::OnMediaFailed() {
    if (m_host.IsEnded()) return;
    m_host.HideMediaButton();
    FallBackToBeep("The media file cannot be played");
    // The failed media no longer holds a hidden window open, and the fallback beep does not
    // either.
    m_mediaKeepsOpen = false;
    CloseWhenQuiet("media failed");
}

void EventActivityRunner::CloseWhenQuiet(const char* why) {
    // A shown window is not closed from here. m_closePosted makes PostClose run only once, even
    // when media and speech both end.
    if (m_host.IsEnded() || IsDisplayed() || m_closePosted) return;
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
    // Set before PostClose, so a notification arriving during it cannot post a second close.
    m_closePosted = true;
    m_host.PostClose();
}

std::string EventActivityRunner::FileName() const {
    // Gives an empty name when no file-name service is given.
    return m_services.fileName ? m_services.fileName() : std::string();
}

void EventActivityRunner::Report(const std::string& text) const {
    // Uses the same routing as the mail report's lines.
    if (m_services.log)
        m_services.log->Add(text);
    else
        Brask::LogPrintf("%s", text.c_str());
}
