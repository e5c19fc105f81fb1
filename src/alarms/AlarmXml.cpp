// The "alarm" element: one alarm of the alarm file (and of the clipboard form).

#include "CAlarm.h"
#include "ChronosXml.h"
#include "FileDateText.h"
#include "MyLog.h"
#include "Rtf.h"
#include "UserMessages.h"
#include "XmlSupport.h"

#include <algorithm>
#include <iterator>

using tinyxml2::XMLElement;

namespace {

// Each name's position is the EMedia value it stands for (none 0, beep 1, media 2). Keyword looks
// names up by that value, and ReadKeyword casts the matching position back to the enum, so the
// order must follow the enum's numbers.
constexpr const char* kMediaNames[] = {"none", "beep", "media"};
// The positions follow ESize's numbers, which is why "tiny" comes last as 3 even though it is the
// smallest size.
constexpr const char* kSizeNames[] = {"small", "medium", "large", "tiny"};
// Positions 0 to 6 match EAnimation's numbers, so the order here is fixed by the enum, not by
// meaning.
constexpr const char* kAnimationNames[] = {"none",       "fade",     "slide right", "slide left",
                                           "slide down", "slide up", "expand"};
// Positions 0 to 12 match EPosition's numbers; adding a position means appending a name here in
// the same slot as its new enum value.
constexpr const char* kPositionNames[] = {
    "default",     "center of parent", "center of screen",        "top-left",   "top-right",
    "bottom-left", "bottom-right",     "mouse position",          "top-middle", "bottom-middle",
    "middle-left", "middle-right",     "center of current window"};

// Maps an enum value to its file keyword by position in the table.
template <std::size_t N>
const char* Keyword(const char* const (&names)[N], std::int32_t value) {
    // A value outside the table writes an empty keyword. For example, position 13 or -1 gives "",
    // which the reader matches to no name, so the field then keeps its default.
    return value >= 0 && static_cast<std::size_t>(value) < N ? names[value] : "";
}

// Leaves the field at its value when the keyword is missing or unknown.
template <std::size_t N, typename E>
void ReadKeyword(const XMLElement* element, const char* attribute, const char* const (&names)[N], E& field) {
    // A missing element or attribute leaves text null, which ends the loop before any comparison.
    const char* text = element ? element->Attribute(attribute) : nullptr;
    // The match ignores case, so "Center Of Screen" reads as position 2; the table's names are
    // distinct, so at most one index matches.
    for (std::size_t i = 0; text && i < N; ++i)
        if (Xml::EqualsNoCase(text, names[i])) field = static_cast<E>(i);
}

// Each enumerator is the index of its element name in kAlarmChildren, and child[...] in ReadXml
// relies on that, so the two lists must keep the same order.
enum AlarmChild {
    kName,
    kMessage,
    kMessageRtf,
    kChronos,
    kDatetimeOriginal,
    kSnoozeRecent,
    kExpiration,
    kDeleteWhenInactive,
    kEventWindow,
    kBalloon,
    kMedia,
    kRun,
    kEmail,
    kSpeech
};
// The element names ReadXml looks up through Xml::ChildIndex, in AlarmChild order.
constexpr const char* kAlarmChildren[] = {"name",
                                          "message",
                                          "message_rtf",
                                          "chronos",
                                          "datetime_original",
                                          "snooze_recent",
                                          "expiration",
                                          "delete_when_inactive",
                                          "event_window",
                                          "balloon",
                                          "media",
                                          "run",
                                          "email",
                                          "speech"};

const char* YesNo(bool value) {
    return value ? "yes" : "no";
}

// An empty list writes no element at all, and ReadAddressList then leaves that list as it is.
void WriteAddressList(Xml::Writer& out, const char* name, const Orrin::CMailAddressList& list) {
    if (list.empty()) return;
    out.Open(name);
    for (const auto& [contactName, address] : list) {
        out.Open("contact");
        out.TextElement("name", contactName);
        out.TextElement("email", address);
        out.Close();
    }
    out.Close();
}

// Adds each contact's name and email to the list through Set; a missing email element or list
// element adds nothing.
void ReadAddressList(const XMLElement* email, const char* name, Orrin::CMailAddressList& list) {
    const XMLElement* element = email ? email->FirstChildElement(name) : nullptr;
    if (!element) return;
    for (const XMLElement* c = element->FirstChildElement("contact"); c; c = c->NextSiblingElement("contact"))
        list.Set(Xml::Text(c->FirstChildElement("name")), Xml::Text(c->FirstChildElement("email")));
}

} // namespace

// Delegating to the default constructor first gives every field its default, so anything the
// element leaves out keeps that default after ReadXml.
CAlarm::CAlarm(const XMLElement& element, IMessageSink& messages, ApplicationCheck& applications) : CAlarm() {
    ReadXml(element, messages, applications);
}

void CAlarm::WriteXml(Xml::Writer& out) const {
    out.Open("alarm");
    out.Attribute("version", kVersion);
    // A default template is always a template, so only one of the two attributes is written;
    // ReadXml sets is_template again when it reads default_template.
    if (default_template)
        out.Attribute("default_template", "yes");
    else if (is_template)
        out.Attribute("template", "yes");

    out.CDataElement("name", name);
    out.CDataElement("message", message);
    // The RTF is cut at its first NUL byte, if any, before conversion. An empty RTF writes
    // nothing, and the reader then rebuilds it from the plain message.
    if (!message_rtf.empty())
        out.CDataElement("message_rtf", RtfToAscii(message_rtf.substr(0, message_rtf.find('\0'))));
    WriteChronosXml(out, chronos);
    if (datetime_original.IsValid()) // an invalid value has no text form
        out.TextElement("datetime_original", FormatFileDateTime(datetime_original));
    out.IntervalElement("snooze_recent", snooze_recent);
    out.IntervalElement("expiration", expiration);
    out.Open("delete_when_inactive");
    out.Attribute("value", YesNo(delete_when_inactive));
    out.Close();

    out.Open("event_window");
    out.Attribute("display", YesNo(event_window.display));
    out.Attribute("position", Keyword(kPositionNames, event_window.position));
    out.Attribute("size", Keyword(kSizeNames, event_window.size));
    // Cast to int so the 0–255 value is written as a number rather than as a character.
    out.Attribute("transparency", static_cast<int>(event_window.transparency));
    out.Open("animation");
    out.Attribute("type", Keyword(kAnimationNames, event_window.animation_type));
    out.UnsignedAttribute("duration_ms", event_window.animation_duration_ms);
    out.Close();
    out.Close();

    out.Open("balloon");
    out.Attribute("display", YesNo(balloon_display));
    out.Close();

    out.Open("media");
    out.Attribute("type", Keyword(kMediaNames, media.type));
    out.Attribute("repeat", YesNo(media.repeat));
    out.Open("beep");
    out.UnsignedAttribute("frequency_hz", media.frequency_hz);
    out.UnsignedAttribute("duration_ms", media.duration_ms);
    out.Close();
    if (!media.file.empty()) out.TextElement("file", media.file);
    out.Close();

    // The run element, its flags included, is written only when there is an application or
    // arguments to run.
    if (!run.application.empty() || !run.arguments.empty()) {
        out.Open("run");
        // Only flags that are on are written; a flag with no attribute reads back through ReadYes
        // as off.
        const std::pair<const char*, bool> flags[] = {{"first_event", run.first_event},
                                                      {"snooze_event", run.snooze_event},
                                                      {"snooze_click", run.snooze_click},
                                                      {"off_click", run.off_click},
                                                      {"run_click", run.run_click}};
        for (const auto& [flag, on] : flags)
            if (on) out.Attribute(flag, "yes");
        if (!run.application.empty()) out.TextElement("application", run.application);
        if (!run.arguments.empty()) out.TextElement("arguments", run.arguments);
        out.Close();
    }

    // The email element, attachments included, is written only when the three address lists hold
    // at least one recipient between them.
    if (CountRecipients() > 0) {
        out.Open("email");
        WriteAddressList(out, "addresslist_to", addresslist_to);
        WriteAddressList(out, "addresslist_cc", addresslist_cc);
        WriteAddressList(out, "addresslist_bc", addresslist_bc);
        if (!attachments.empty()) {
            out.Open("attachments");
            for (const std::string& file : attachments)
                out.TextElement("file", file);
            out.Close();
        }
        out.Close();
    }

    // Speech is always written, even with no text, so voice and volume survive a save and reload.
    out.Open("speech");
    out.Attribute("voice", speech.voice.c_str());
    out.Attribute("volume", static_cast<int>(speech.volume));
    if (!speech.text.empty()) out.TextElement("text", speech.text);
    out.Close();
    // Closes the "alarm" element opened at the top.
    out.Close();
}

void CAlarm::ReadXml(const XMLElement& element, IMessageSink& messages, ApplicationCheck& applications) {
    int version = 0;
    // A version attribute must be present and be an integer; its value is not compared with
    // kVersion here.
    if (element.QueryIntAttribute("version", &version) != tinyxml2::XML_SUCCESS)
        throw AlarmSchemaError("alarm without a version number");
    const Xml::ChildIndex child(element, kAlarmChildren);

    // default_template forces is_template on, mirroring how WriteXml writes only the stronger
    // attribute.
    if (Xml::ReadYes(&element, "default_template")) {
        is_template = default_template = true;
    } else {
        is_template = Xml::ReadYes(&element, "template");
    }
    // The name is replaced only when the element is present, so an alarm without one keeps the
    // constructor's "(New Alarm)".
    if (const XMLElement* e = child[kName]) name = Xml::Text(e);
    message = Xml::Text(child[kMessage]);
    if (const XMLElement* rtf = child[kMessageRtf]) message_rtf = Xml::Text(rtf);
    // The writer leaves out an empty text, so an empty one is read as a missing one.
    if (message_rtf.empty() && !message.empty()) message_rtf = PlainTextToRtf(message);

    if (const XMLElement* c = child[kChronos])
        ReadChronosXml(*c, chronos, messages);
    else
        chronos.CalcPostOffset(); // the default schedule, computed as a read one is

    // A present but unparseable datetime_original fails the whole alarm, whereas a missing one
    // leaves the value Null.
    if (const XMLElement* original = child[kDatetimeOriginal]) {
        datetime_original = ParseFileDateTime(Xml::Text(original));
        if (!datetime_original.IsValid())
            throw AlarmSchemaError("datetime_original \"" + Xml::Text(original) + "\" does not parse");
    }
    Xml::ReadInterval(child[kSnoozeRecent], snooze_recent);
    Xml::ReadInterval(child[kExpiration], expiration);
    if (const XMLElement* e = child[kDeleteWhenInactive]) delete_when_inactive = Xml::ReadYes(e, "value");

    if (const XMLElement* window = child[kEventWindow]) {
        event_window.display = Xml::ReadYes(window, "display");
        ReadKeyword(window, "position", kPositionNames, event_window.position);
        ReadKeyword(window, "size", kSizeNames, event_window.size);
        Xml::ReadInt(window, "transparency", event_window.transparency); // the low 8 bits
        if (const XMLElement* animation = window->FirstChildElement("animation")) {
            ReadKeyword(animation, "type", kAnimationNames, event_window.animation_type);
            Xml::ReadInt(animation, "duration_ms", event_window.animation_duration_ms);
        }
    }
    if (const XMLElement* balloon = child[kBalloon]) balloon_display = Xml::ReadYes(balloon, "display");

    // Keyword, repeat, beep values and file are each read only from what the element carries;
    // absent parts keep their defaults.
    if (const XMLElement* mediaElement = child[kMedia]) {
        ReadKeyword(mediaElement, "type", kMediaNames, media.type);
        media.repeat = Xml::ReadYes(mediaElement, "repeat");
        if (const XMLElement* beep = mediaElement->FirstChildElement("beep")) {
            Xml::ReadInt(beep, "frequency_hz", media.frequency_hz);
            Xml::ReadInt(beep, "duration_ms", media.duration_ms);
        }
        if (const XMLElement* file = mediaElement->FirstChildElement("file")) media.file = Xml::Text(file);
    }

    if (const XMLElement* runElement = child[kRun]) {
        run.first_event = Xml::ReadYes(runElement, "first_event");
        run.snooze_event = Xml::ReadYes(runElement, "snooze_event");
        run.snooze_click = Xml::ReadYes(runElement, "snooze_click");
        run.off_click = Xml::ReadYes(runElement, "off_click");
        run.run_click = Xml::ReadYes(runElement, "run_click");
        if (const XMLElement* application = runElement->FirstChildElement("application")) {
            run.application = Xml::Text(application);
            // Only non-template alarms that repeat are checked, and the shared ApplicationCheck
            // caches each path's answer across the file's alarms.
            if (!is_template && chronos.Repeats() && applications.IsMissing(run.application)) {
                Brask::LogPrintf("\t\tCannot find application to run '%s'", run.application.c_str());
                messages.Show(
                    {Strings::kApplicationMissing,
                     "Alarm \"" + name + "\" specifies an application that does not exist:\n\n" +
                         run.application +
                         "\n\nPerhaps the file no longer exists or was moved. The alarm's events will "
                         "still occur but the application will not open. You can edit the alarm and "
                         "update the application.",
                     MessageIcon::None});
            }
        }
        if (const XMLElement* arguments = runElement->FirstChildElement("arguments"))
            run.arguments = Xml::Text(arguments);
    }

    if (const XMLElement* email = child[kEmail]) {
        ReadAddressList(email, "addresslist_to", addresslist_to);
        ReadAddressList(email, "addresslist_cc", addresslist_cc);
        ReadAddressList(email, "addresslist_bc", addresslist_bc);
        if (const XMLElement* list = email->FirstChildElement("attachments"))
            for (const XMLElement* f = list->FirstChildElement("file"); f; f = f->NextSiblingElement("file"))
                attachments.push_back(Xml::Text(f));
    }

    if (const XMLElement* speechElement = child[kSpeech]) {
        const char* voice = speechElement->Attribute("voice");
        speech.voice = voice ? voice : "";
        // Starts from the alarm's current volume so that the clamp below applies even when the
        // attribute is absent.
        int volume = speech.volume;
        Xml::ReadInt(speechElement, "volume", volume);
        // Clamps into 1–100 before narrowing to a byte. For example, 0 becomes 1 and 250 becomes
        // 100.
        speech.volume = static_cast<std::uint8_t>(std::clamp(volume, 1, 100));
        if (const XMLElement* text = speechElement->FirstChildElement("text")) speech.text = Xml::Text(text);
    }
}
