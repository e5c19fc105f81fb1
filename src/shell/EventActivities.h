#pragma once
// The real facilities behind the event windows' small interfaces: Qt
// Multimedia through PlayMedia, Qt TextToSpeech through MySpeech, the tone
// generator, the safe launcher and the application's mail sender.

#include "EventServices.h"

#include <functional>
#include <memory>

namespace Orrin {
class Beeper;
class CMail;
} // namespace Orrin

namespace EventActivities {

// The beep of every event window; one for the program, so that a beep
// outlives the window that started it.
class DesktopSound final : public IEventSound {
public:
    DesktopSound();
    ~DesktopSound() override;
    bool HasAudioOutput() const override;
    bool Beep(std::uint32_t frequencyHz, std::uint32_t durationMs) override;
    void Bell() override;

private:
    std::unique_ptr<Orrin::Beeper> m_beeper;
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
    void Send(const MailRequest& request, std::function<void(int result)> done) override;

private:
    std::function<std::shared_ptr<Orrin::CMail>()> m_sender;
};

std::unique_ptr<IEventMedia> MakeMedia();
std::unique_ptr<IEventSpeech> MakeSpeech();
std::string Expand(const std::string& text, const std::string& name, const std::string& message,
                   const COleDateTime& eventTime);

} // namespace EventActivities
