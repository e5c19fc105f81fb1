#pragma once

#include "../engine/EngineTestSupport.h"
#include "CAlarm.h"
#include "RecordingPrompter.h"
#include "UserMessages.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Every stored value of two alarms is the same.
void ExpectSameAlarm(const CAlarm& a, const CAlarm& b, const std::string& context = "");
// The alarm file written from these alarms reads back without a message (but
// for a missing program to run), and written again gives the same text.
void ExpectFileRoundTrip(const AlarmList& alarms, const std::string& context = "");

// An event window the test answers by hand.
struct FakeWindowState {
    EventWindowRequest request;
    bool alive = true;
    bool snoozed = false;
    Interval interval{Interval::Minutes, 10};
    bool destroyed = false;
    bool snoozeEnabled = true;
    void Close(bool snooze, Interval chosen = {Interval::Minutes, 10}) {
        alive = false;
        snoozed = snooze;
        interval = chosen;
    }
};

class FakeWindows final : public IEventWindowFactory {
public:
    std::unique_ptr<IEventWindow> CreateEventWindow(const EventWindowRequest& request) override;
    std::vector<std::shared_ptr<FakeWindowState>> windows;
};

// Builds the little-endian records of an older binary alarm file.
class ArchiveBuilder {
public:
    ArchiveBuilder& Byte(std::uint8_t v);
    ArchiveBuilder& Word(std::uint16_t v);
    ArchiveBuilder& DWord(std::uint32_t v);
    ArchiveBuilder& Int32(std::int32_t v) { return DWord(static_cast<std::uint32_t>(v)); }
    ArchiveBuilder& Double(double v);
    ArchiveBuilder& Count(std::uint64_t n);
    ArchiveBuilder& Ansi(const std::string& bytes); // a string in the 8-bit code page
    ArchiveBuilder& Wide(const std::u16string& text);
    ArchiveBuilder& DateTime(const COleDateTime& t, std::int32_t status = 0);
    ArchiveBuilder& Interval(std::uint16_t unit, std::int32_t magnitude);
    ArchiveBuilder& NewClass(std::uint16_t schema, const std::string& name = "CAlarm");
    ArchiveBuilder& Raw(const std::vector<std::uint8_t>& bytes);
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

class AlarmTest : public EngineTest {
protected:
    RecordingMessageSink messages;
};
