#pragma once
// One alarm: its name and message, its schedule, the settings of every
// activity that runs at its events, and the link to its open event window.

#include "CMailAddressList.h"
#include "Chronos.h"
#include "EventWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}
namespace Xml {
class Writer;
}
class IMessageSink;

// The application check, remembering its answers while one file is read:
// many alarms name the same program.
class ApplicationCheck {
public:
    // A path the alarm would run that names no existing file.
    bool IsMissing(const std::string& application);

private:
    std::unordered_map<std::string, bool> m_missing;
};

class CAlarm {
public:
    // The numbers are stored in legacy files; the file keywords are in AlarmKeywords.
    enum EMedia : std::int32_t { MediaNone = 0, MediaBeep = 1, MediaFile = 2 };
    enum ESize : std::int32_t { SizeSmall = 0, SizeMedium = 1, SizeLarge = 2, SizeTiny = 3 };
    enum EAnimation : std::int32_t {
        AnimationNone = 0,
        AnimationFade = 1,
        AnimationSlideRight = 2,
        AnimationSlideLeft = 3,
        AnimationSlideDown = 4,
        AnimationSlideUp = 5,
        AnimationExpand = 6,
    };
    enum EPosition : std::int32_t {
        PositionDefault = 0,
        PositionCenterOfParent = 1,
        PositionCenterOfScreen = 2,
        PositionTopLeft = 3,
        PositionTopRight = 4,
        PositionBottomLeft = 5,
        PositionBottomRight = 6,
        PositionMouse = 7,
        PositionTopMiddle = 8,
        PositionBottomMiddle = 9,
        PositionMiddleLeft = 10,
        PositionMiddleRight = 11,
        PositionCenterOfCurrentWindow = 12,
    };

    struct EventWindowSettings {
        bool display = true;
        EPosition position = PositionCenterOfScreen;
        ESize size = SizeSmall;
        std::uint8_t transparency = 255;
        EAnimation animation_type = AnimationNone;
        std::uint32_t animation_duration_ms = 200;
        bool operator==(const EventWindowSettings&) const = default;
    };
    struct MediaSettings {
        EMedia type = MediaBeep;
        std::string file;
        bool repeat = false;
        std::uint32_t frequency_hz = 500;
        std::uint32_t duration_ms = 250;
        bool operator==(const MediaSettings&) const = default;
    };
    struct RunSettings {
        bool first_event = false;
        bool snooze_event = false;
        bool snooze_click = false;
        bool off_click = false;
        bool run_click = false;
        std::string application;
        std::string arguments;
        bool operator==(const RunSettings&) const = default;
    };
    struct SpeechSettings {
        std::string text;
        std::string voice;
        std::uint8_t volume = 80;
        bool operator==(const SpeechSettings&) const = default;
    };

    static constexpr std::uint32_t kVersion = 30;

    CAlarm();
    // A new ordinary alarm made from a template or another alarm.
    CAlarm(const CAlarm& source);
    CAlarm& operator=(const CAlarm&) = delete;
    // Reads one alarm element; throws AlarmSchemaError when the element is not an alarm.
    CAlarm(const tinyxml2::XMLElement& element, IMessageSink& messages, ApplicationCheck& applications);
    ~CAlarm();

    // Writes the alarm's "alarm" element.
    void WriteXml(Xml::Writer& out) const;

    COleDateTime GetNextEventTime();
    bool IsEventDue();
    bool IsEventExpired();
    bool IsEarlierThan(CAlarm* other);
    bool HasEventDlg();
    void CheckEventDlg();
    void DoEvent(IEventWindowFactory& windows, const std::function<void()>& notifyClosed);
    std::unique_ptr<IEventWindow> TestEvent(IEventWindowFactory& windows,
                                            const std::function<void()>& notifyClosed);

    std::string GetMenuName() const;
    std::size_t CountRecipients() const;

    int CompareByName(const CAlarm& other) const;
    int CompareByEvents(const CAlarm& other) const;
    int CompareByDate(const CAlarm& other) const;
    int CompareByOffsetDate(const CAlarm& other) const;
    int CompareBySnooze(const CAlarm& other) const;

    // The open (or closed but not yet answered) event window, if any.
    IEventWindow* GetEventDlg() const { return event_dlg.get(); }
    bool HasClosedEventDlg() const { return event_dlg && !event_dlg->IsAlive(); }

    const COleDateTime& GetDatetimeOriginal() const { return datetime_original; }

    // The alarm's values, under the names the alarm file gives them.
    Chronos chronos;
    Interval snooze_recent{Interval::Minutes, 10};
    bool is_template = false;
    bool default_template = false;
    std::string name;
    std::string message;
    std::string message_rtf; // RTF bytes, without a terminating NUL
    MediaSettings media;
    RunSettings run;
    EventWindowSettings event_window;
    bool balloon_display = false;
    Orrin::CMailAddressList addresslist_to;
    Orrin::CMailAddressList addresslist_cc;
    Orrin::CMailAddressList addresslist_bc;
    std::vector<std::string> attachments;
    bool delete_when_inactive = false;
    Interval expiration{Interval::Days, 0};
    SpeechSettings speech;
    COleDateTime datetime_original = COleDateTime::Null();

private:
    void ReadXml(const tinyxml2::XMLElement& element, IMessageSink& messages, ApplicationCheck& applications);
    int CompareTemplatesFirst(const CAlarm& other) const;
    // Alarms with events first, then by the given date-time of the schedule, then by name.
    int CompareByTime(const CAlarm& other, const COleDateTime& (DTOffset::*time)() const) const;

    std::unique_ptr<IEventWindow> event_dlg;
};

using AlarmList = std::vector<std::unique_ptr<CAlarm>>;
