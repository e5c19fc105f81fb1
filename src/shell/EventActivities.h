#pragma once
// The real facilities behind the event windows' small interfaces: sound,
// tone and speech from the module MediaLoader loads at their first use (none
// of them when it cannot be loaded), the safe launcher and the application's
// mail sender.

#include "EventServices.h"

#include <functional>
#include <memory>
#include <vector>

namespace Orrin {
class CMail;
class ITonePlayer;
} // namespace Orrin

namespace EventActivities {

// The beeps of all event windows, held by the program so that a beep
// outlives the window that started it. Each beep gets a tone generator of its
// own (an idle one is used again), so one event's beep does not cut off
// another's.
class DesktopSound final : public IEventSound {
public:
    DesktopSound();
    ~DesktopSound() override;
    bool HasAudioOutput() const override;
    bool Beep(std::uint32_t frequencyHz, std::uint32_t durationMs) override;
    void Bell() override;
    std::string Unavailable() const override;

private:
    std::vector<std::unique_ptr<Orrin::ITonePlayer>> m_beepers;
};

class DesktopLauncher final : public IEventLauncher {
public:
    void LaunchAsync(const LaunchRequest& request) override;
};

// Sends through the sender the application holds at the time of the event.
class SenderMail final : public IEventMail {
public:
    explicit SenderMail(std::function<std::shared_ptr<Orrin::CMail>()> sender)
        : m_sender(std::move(sender)) {}
    void Send(const MailRequest& request, MailDone done) override;
    // Loads the mail module (on this, the user-interface thread, before any send).
    std::string Unavailable() const override;

private:
    std::function<std::shared_ptr<Orrin::CMail>()> m_sender;
};

// Each nullptr when sound and speech cannot be loaded.
std::unique_ptr<IEventMedia> MakeMedia();
std::unique_ptr<IEventSpeech> MakeSpeech();
// The speech voices' names, for the speech page; none without speech.
std::vector<std::string> ListVoices();
std::string Expand(const std::string& text, const std::string& name, const std::string& message,
                   const COleDateTime& eventTime);

} // namespace EventActivities
