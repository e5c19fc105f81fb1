/*
 * Test helpers for the alarm tests. FakeWindows hands the code under test windows whose state the
 * test keeps a shared handle to, so a test can read that state and close windows by hand.
 * ExpectFileRoundTrip writes an alarm list to XML and reads it back. ExpectSameAlarm compares two
 * alarms field by field, including the schedule's getters. ArchiveBuilder appends little-endian
 * bytes to build binary archives for the reader tests; each method returns the builder so calls
 * chain, and wider values are written through narrower ones, low half first.
 */
#include "AlarmTestSupport.h"

#include "AlarmFile.h"

#include <cstring>

namespace {
// The window holds only a shared pointer to state that FakeWindows::windows also keeps, so the
// state outlives the window and the test sees every change the code under test makes through it.
class FakeWindow final : public IEventWindow {
public:
    explicit FakeWindow(std::shared_ptr<FakeWindowState> state) : m_state(std::move(state)) {}
    bool IsAlive() const override { return m_state->alive; }
    bool WasSnoozed() const override { return m_state->snoozed; }
    Interval GetSnoozeInterval() const override { return m_state->interval; }
    // Sets destroyed as well as alive, so a test can tell a destroyed window from one closed
    // through Close, which leaves destroyed false.
    void DestroyWindow() override {
        m_state->alive = false;
        m_state->destroyed = true;
    }
    void CloseAsOff() override { m_state->Close(false); }
    // With snoozeEnabled the window closes as snoozed, using the alarm's snooze_recent interval;
    // otherwise it closes as dismissed with Close's default interval. The snooze branch
    // dereferences request.alarm, so the request must carry an alarm.
    void SnoozeOrDismiss() override {
        if (m_state->snoozeEnabled)
            m_state->Close(true, m_state->request.alarm->snooze_recent);
        else
            m_state->Close(false);
    }

private:
    std::shared_ptr<FakeWindowState> m_state;
};
} // namespace

std::unique_ptr<IEventWindow> FakeWindows::CreateEventWindow(const EventWindowRequest& request) {
    // Each window gets its own state, pushed in creation order, so windows[i] belongs to the i-th
    // window created.
    auto state = std::make_shared<FakeWindowState>(FakeWindowState{request});
    windows.push_back(state);
    return std::make_unique<FakeWindow>(state);
}

void ExpectFileRoundTrip(const AlarmList& alarms, const std::string& context) {
    SCOPED_TRACE(context);
    const std::string text = AlarmFile::BuildXml(alarms);
    AlarmList again;
    RecordingMessageSink messages;
    std::string error;
    // ASSERT_TRUE returns from this void helper on a parse failure, so the checks below never run
    // on a half-read list.
    ASSERT_TRUE(AlarmFile::ParseXml(again, text.data(), text.size(), messages, &error)) << error;
    // Only the missing-application message is allowed, because an alarm may name a program that is
    // not on the machine running the tests; any other message fails with its text.
    for (const UserMessage& m : messages.messages)
        EXPECT_EQ(m.stringId, Strings::kApplicationMissing) << m.text;
    EXPECT_EQ(again.size(), alarms.size());
    // Equal text on the second write shows that reading lost nothing the writer stores.
    EXPECT_EQ(AlarmFile::BuildXml(again), text);
}

void ExpectSameAlarm(const CAlarm& a, const CAlarm& b, const std::string& context) {
    SCOPED_TRACE(context + " alarm \"" + a.name + "\"");
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.message, b.message);
    EXPECT_EQ(a.message_rtf, b.message_rtf);
    EXPECT_EQ(a.is_template, b.is_template);
    EXPECT_EQ(a.default_template, b.default_template);
    EXPECT_EQ(a.snooze_recent, b.snooze_recent);
    EXPECT_EQ(a.media, b.media);
    EXPECT_EQ(a.run, b.run);
    EXPECT_EQ(a.event_window, b.event_window);
    EXPECT_EQ(a.balloon_display, b.balloon_display);
    EXPECT_EQ(a.addresslist_to, b.addresslist_to);
    EXPECT_EQ(a.addresslist_cc, b.addresslist_cc);
    EXPECT_EQ(a.addresslist_bc, b.addresslist_bc);
    EXPECT_EQ(a.attachments, b.attachments);
    EXPECT_EQ(a.delete_when_inactive, b.delete_when_inactive);
    EXPECT_EQ(a.expiration, b.expiration);
    EXPECT_EQ(a.speech, b.speech);
    EXPECT_EQ(a.datetime_original, b.datetime_original);
    const Chronos& x = a.chronos;
    const Chronos& y = b.chronos;
    EXPECT_EQ(x.GetBase(), y.GetBase());
    EXPECT_EQ(x.GetFoundEvent(), y.GetFoundEvent());
    EXPECT_EQ(x.GetRepeat(), y.GetRepeat());
    // The bounds are the counts the schedule keeps: 7 weekdays, 12 months and 5 weeks of a month;
    // each failure names its index.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(x.GetWeekday(i), y.GetWeekday(i)) << "weekday " << i;
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(x.GetMonth(i), y.GetMonth(i)) << "month " << i;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(x.GetWeekOfMonth(i), y.GetWeekOfMonth(i)) << "week " << i;
    EXPECT_EQ(x.GetTimeRestriction(), y.GetTimeRestriction());
    EXPECT_EQ(x.GetBegin(), y.GetBegin());
    EXPECT_EQ(x.GetEnd(), y.GetEnd());
    EXPECT_EQ(x.GetPostOffset(), y.GetPostOffset());
    EXPECT_EQ(x.GetWorkdayLimit(), y.GetWorkdayLimit());
    EXPECT_EQ(x.GetOffset(), y.GetOffset());
    EXPECT_EQ(x.GetDurationType(), y.GetDurationType());
    // The count and the until date are compared only under the duration type that uses them, so a
    // leftover value under another type cannot fail the check.
    if (x.GetDurationType() == DTDuration::Instances) {
        EXPECT_EQ(x.GetNumber(), y.GetNumber());
    }
    if (x.GetDurationType() == DTDuration::Until) {
        EXPECT_EQ(x.GetUntil(), y.GetUntil());
    }
    EXPECT_EQ(x.GetSnoozeInterval(), y.GetSnoozeInterval());
    EXPECT_EQ(x.GetSnoozeExpiration(), y.GetSnoozeExpiration());
}

ArchiveBuilder& ArchiveBuilder::Byte(std::uint8_t v) {
    m_bytes.push_back(v);
    return *this;
}
ArchiveBuilder& ArchiveBuilder::Word(std::uint16_t v) {
    // Low byte first: 0x1234 is written as 34 12.
    return Byte(v & 0xFF).Byte(static_cast<std::uint8_t>(v >> 8));
}
ArchiveBuilder& ArchiveBuilder::DWord(std::uint32_t v) {
    // Low word first: 0x12345678 is written as 78 56 34 12.
    return Word(v & 0xFFFF).Word(static_cast<std::uint16_t>(v >> 16));
}
ArchiveBuilder& ArchiveBuilder::Double(double v) {
    std::uint64_t bits;
    // memcpy takes the double's raw 64-bit pattern without aliasing trouble; the low 32 bits go
    // first, which gives the eight bytes in little-endian order.
    std::memcpy(&bits, &v, sizeof bits);
    return DWord(static_cast<std::uint32_t>(bits)).DWord(static_cast<std::uint32_t>(bits >> 32));
}
ArchiveBuilder& ArchiveBuilder::Count(std::uint64_t n) {
    // A count below 0xFFFF is one word. 0xFFFF and above become the marker word 0xFFFF followed by
    // a 32-bit value: 70000 is written as FF FF 70 11 01 00. Bits above 32 are cut off by the
    // cast.
    if (n < 0xFFFF) return Word(static_cast<std::uint16_t>(n));
    return Word(0xFFFF).DWord(static_cast<std::uint32_t>(n));
}
ArchiveBuilder& ArchiveBuilder::Ansi(const std::string& bytes) {
    // A length below 255 takes one byte; otherwise the byte 0xFF comes first, then a 16-bit
    // length: 300 bytes start FF 2C 01. The bytes follow with no terminator.
    if (bytes.size() < 0xFF)
        Byte(static_cast<std::uint8_t>(bytes.size()));
    else
        Byte(0xFF).Word(static_cast<std::uint16_t>(bytes.size()));
    for (const char c : bytes)
        Byte(static_cast<std::uint8_t>(c));
    return *this;
}
ArchiveBuilder& ArchiveBuilder::Wide(const std::u16string& text) {
    // The header is the byte FF and then the word 0xFFFE (bytes FE FF), followed by the length in
    // one byte and each UTF-16 unit as a word.
    Byte(0xFF).Word(0xFFFE).Byte(static_cast<std::uint8_t>(text.size()));
    for (const char16_t c : text)
        Word(c);
    return *this;
}
ArchiveBuilder& ArchiveBuilder::DateTime(const COleDateTime& t, std::int32_t status) {
    // The status comes first as a 32-bit integer, then the date's double.
    return Int32(status).Double(t.GetOleDate());
}
ArchiveBuilder& ArchiveBuilder::Interval(std::uint16_t unit, std::int32_t magnitude) {
    // The unit is written as a word, then the magnitude as a 32-bit integer.
    return Word(unit).Int32(magnitude);
}
ArchiveBuilder& ArchiveBuilder::NewClass(std::uint16_t schema, const std::string& name) {
    // The layout is the marker word 0xFFFF, the schema word, the name's length as a word and then
    // the name bytes, with no terminator.
    Word(0xFFFF).Word(schema).Word(static_cast<std::uint16_t>(name.size()));
    for (const char c : name)
        Byte(static_cast<std::uint8_t>(c));
    return *this;
}
ArchiveBuilder& ArchiveBuilder::Raw(const std::vector<std::uint8_t>& bytes) {
    // The bytes are appended as given, for records that the typed writers cannot shape.
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}
