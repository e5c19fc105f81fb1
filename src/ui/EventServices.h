#pragma once
// What an event window uses of the program to run its activities, one small
// interface per facility so that tests hand it fakes: the media player and
// the speech voice (one of each per window), the beep, the launcher, the mail
// sender, and the few calls into the main frame and the alarm list.

#include "CMailAddressList.h"
#include "COleDateTime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ActionGate;
class CAlarm;
class IMessageSink;
class QWidget;
namespace Orrin {
class LogWindow;
}

// A media file for one event: plays it, repeats it, stops it.
class IEventMedia {
public:
    virtual ~IEventMedia() = default;
    virtual void SetRepeat(bool repeat) = 0;
    // False when the file cannot be played.
    virtual bool Open(const std::string& path) = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void PauseOrResume() = 0;
    virtual bool IsPlaying() const = 0;
    // Any file but a wave file: it plays through a player the user can pause.
    virtual bool UsesMediaWindow() const = 0;
    // Called when the media has stopped by itself (the end of a file that does not repeat).
    virtual void SetStoppedNotify(std::function<void()> notify) = 0;
    // Called when an opened file turns out not to play after all (at most once per Open).
    virtual void SetFailedNotify(std::function<void()> notify) = 0;
};

// The speech voice of one event.
class IEventSpeech {
public:
    virtual ~IEventSpeech() = default;
    // False without a speech engine; every other call then does nothing.
    virtual bool IsAvailable() const = 0;
    virtual void SetVoice(const std::string& name) = 0;
    virtual void SetVolume(int volume) = 0;
    // Speaks in the background.
    virtual void SpeakAsync(const std::string& text) = 0;
    virtual bool IsSpeaking() const = 0;
    // Called when the text has been spoken (or speaking failed).
    virtual void SetFinishedNotify(std::function<void()> notify) = 0;
};

// The sounds that need no file; shared by all windows, so a beep outlives the window that made it.
class IEventSound {
public:
    virtual ~IEventSound() = default;
    // The system has somewhere to play sound.
    virtual bool HasAudioOutput() const = 0;
    // A tone of this frequency and length; false when it cannot be played.
    virtual bool Beep(std::uint32_t frequencyHz, std::uint32_t durationMs) = 0;
    // The desktop's bell, the simple beep that needs no sound device.
    virtual void Bell() = 0;
    // Why there is no sound at all when a part of Belvane is missing or broken
    // (the user can mend that); empty when sound works or the system has none.
    virtual std::string Unavailable() const { return {}; }
};

struct LaunchRequest {
    std::string application;
    std::string arguments; // a template with the text variables
    std::string name;
    std::string message;
    COleDateTime eventTime;
};

class IEventLauncher {
public:
    virtual ~IEventLauncher() = default;
    // Starts the application in the background; failures are only logged.
    virtual void LaunchAsync(const LaunchRequest& request) = 0;
};

struct MailRequest {
    std::string name;
    std::string message;
    Orrin::CMailAddressList to;
    Orrin::CMailAddressList cc;
    Orrin::CMailAddressList bcc;
    std::vector<std::string> attachments;
};

// The result of a send (0 sent ... 5, see the event window's reports) and,
// unless it went in full, why: what the server, the connection or an
// attachment's file said (never a password nor the message); may be empty.
using MailDone = std::function<void(int result, const std::string& reason)>;

class IEventMail {
public:
    virtual ~IEventMail() = default;
    // Sends in the background; done gets the result and its reason.
    virtual void Send(const MailRequest& request, MailDone done) = 0;
    // Why no mail can be sent at all (a part of Belvane is missing); empty when it can.
    virtual std::string Unavailable() const { return {}; }
};

// Expands the text variables of a speech text (name, message, event time).
using ExpandText = std::function<std::string(const std::string& text, const std::string& name,
                                             const std::string& message, const COleDateTime& eventTime)>;

struct EventServices {
    std::function<std::unique_ptr<IEventMedia>()> makeMedia;   // none: media files fall back to the beep
    std::function<std::unique_ptr<IEventSpeech>()> makeSpeech; // none: no speech
    IEventSound* sound = nullptr;
    IEventLauncher* launcher = nullptr;
    std::function<IEventMail*()> mail; // the program's mail sender, or nullptr
    // What the launcher runs and the mail that carries files pass through:
    // only approved actions go at once. Without it they are held back.
    ActionGate* gate = nullptr;
    std::function<std::string()> fileName; // the alarm file, as the gate's question names it
    ExpandText expand;
    Orrin::LogWindow* log = nullptr;  // failures the user should see
    IMessageSink* messages = nullptr; // the range message of the snooze count
    std::function<void(const CAlarm&)> balloon;
    std::function<void(CAlarm&)> editAlarm; // the alarm list opens the alarm's properties
    std::function<QWidget*()> owner;        // the main window
    int buttonDelayMs = 1000;               // EventWindowDelay
};
