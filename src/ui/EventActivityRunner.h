#pragma once
// The sound, speech, mail and launching of one event, run for the event
// window that owns it: media (played, repeated, paused, stopped) or the beep,
// the spoken text, the mail and the alarm's application through the approval
// gate, with their fallbacks and the reports the user should see.
//
// An event reaches the user even when a part fails: a media file that is
// missing or cannot be played falls back to the beep, a beep without a sound
// device to the desktop's bell, and without a speech engine the window shows
// alone. Each fallback is logged once per event.
//
// The runner knows nothing of the window's controls: it tells the window
// through EventActivityHost what the window has to show or do.

#include "EventServices.h"
#include "EventWindow.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CAlarm;

// What the runner needs of the window that owns it.
class EventActivityHost {
public:
    virtual ~EventActivityHost() = default;
    // The window has ended: nothing of its event may run any more.
    virtual bool IsEnded() const = 0;
    // The media button has nothing to control (no media, or media without a player window).
    virtual void HideMediaButton() = 0;
    // The media has stopped by itself in a shown window.
    virtual void ShowMediaStopped() = 0;
    // A hidden window's event is quiet: the window ends as Off does, after the running call.
    virtual void PostClose() = 0;
    // Runs a notification from the player or the voice as one of the window's own calls, so
    // that the window is not freed under it.
    virtual void RunAsWindowCall(const std::function<void()>& call) = 0;
};

class EventActivityRunner {
public:
    EventActivityRunner(const EventWindowRequest& request, const EventServices& services,
                        EventActivityHost& host);
    ~EventActivityRunner();
    EventActivityRunner(const EventActivityRunner&) = delete;
    EventActivityRunner& operator=(const EventActivityRunner&) = delete;

    // Media or beep, speech, mail and (when the event asks for it) the application, in that
    // order; stops early when the window ends on the way.
    void Run();
    // A hidden window closes once nothing of its event plays or speaks; why: for the log.
    void CloseWhenQuiet(const char* why);
    // The application, through the gate: an action the user has not approved is asked about first.
    void RunApplication();
    // The media button: pauses or resumes. Gives whether media plays now, or nothing without media.
    std::optional<bool> PauseOrResumeMedia();
    // The window is going: a shown window's media stops with it.
    void StopMedia();
    // A failure the user should see: to the log window, else the program's log.
    void Report(const std::string& text) const;

private:
    bool IsDisplayed() const;
    bool DoMedia();
    // The alarm's beep, or the desktop's bell without a sound device.
    void Beep();
    void FallBackToBeep(const char* why);
    void DoSpeech();
    void DoMail();
    void OnMediaStopped(); // OnMCINotify with the stopped mode
    void OnMediaFailed();
    std::string FileName() const;

    EventWindowRequest m_request;
    CAlarm& m_alarm;
    EventServices m_services;
    EventActivityHost& m_host;
    std::unique_ptr<IEventMedia> m_media;
    std::unique_ptr<IEventSpeech> m_speech;
    bool m_mediaKeepsOpen = false;
    bool m_closePosted = false;
};
