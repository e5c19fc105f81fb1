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

constexpr const char* kMediaNames[] = {"none", "beep", "media"};
constexpr const char* kSizeNames[] = {"small", "medium", "large", "tiny"};
constexpr const char* kAnimationNames[] = {"none",       "fade",     "slide right", "slide left",
                                           "slide down", "slide up", "expand"};
constexpr const char* kPositionNames[] = {
    "default",     "center of parent", "center of screen",        "top-left",   "top-right",
    "bottom-left", "bottom-right",     "mouse position",          "top-middle", "bottom-middle",
    "middle-left", "middle-right",     "center of current window"};

template <std::size_t N>
const char* Keyword(const char* const (&names)[N], std::int32_t value) {
    return value >= 0 && static_cast<std::size_t>(value) < N ? names[value] : "";
}

// Leaves the field at its value when the keyword is missing or unknown.
template <std::size_t N, typename E>
void ReadKeyword(const XMLElement* element, const char* attribute, const char* const (&names)[N], E& field) {
    const char* text = element ? element->Attribute(attribute) : nullptr;
    for (std::size_t i = 0; text && i < N; ++i)
        if (Xml::EqualsNoCase(text, names[i])) field = static_cast<E>(i);
}

const char* YesNo(bool value) {
    return value ? "yes" : "no";
}

void WriteAddressList(XMLElement& email, const char* name, const Orrin::CMailAddressList& list) {
    if (list.empty()) return;
    XMLElement* element = Xml::AddChild(email, name);
    for (const auto& [contactName, address] : list) {
        XMLElement* contact = Xml::AddChild(*element, "contact");
        Xml::AddTextChild(*contact, "name", contactName);
        Xml::AddTextChild(*contact, "email", address);
    }
}

void ReadAddressList(const XMLElement* email, const char* name, Orrin::CMailAddressList& list) {
    const XMLElement* element = email ? email->FirstChildElement(name) : nullptr;
    if (!element) return;
    for (const XMLElement* c = element->FirstChildElement("contact"); c; c = c->NextSiblingElement("contact"))
        list.Set(Xml::Text(c->FirstChildElement("name")), Xml::Text(c->FirstChildElement("email")));
}

} // namespace

CAlarm::CAlarm(const XMLElement& element, IMessageSink& messages) : CAlarm() {
    ReadXml(element, messages);
}

void CAlarm::WriteXml(XMLElement& parent) const {
    XMLElement* alarm = Xml::AddChild(parent, "alarm");
    alarm->SetAttribute("version", kVersion);
    if (default_template)
        alarm->SetAttribute("default_template", "yes");
    else if (is_template)
        alarm->SetAttribute("template", "yes");

    Xml::AddCDataChild(*alarm, "name", name);
    Xml::AddCDataChild(*alarm, "message", message);
    if (!message_rtf.empty()) {
        const std::string rtf = RtfToAscii(message_rtf.substr(0, message_rtf.find('\0')));
        Xml::AddCDataChild(*alarm, "message_rtf", rtf);
    }
    WriteChronosXml(*alarm, chronos);
    if (datetime_original.IsValid()) // an invalid value has no text form
        Xml::AddTextChild(*alarm, "datetime_original", FormatFileDateTime(datetime_original));
    Xml::WriteInterval(*Xml::AddChild(*alarm, "snooze_recent"), snooze_recent);
    Xml::WriteInterval(*Xml::AddChild(*alarm, "expiration"), expiration);
    Xml::AddChild(*alarm, "delete_when_inactive")->SetAttribute("value", YesNo(delete_when_inactive));

    XMLElement* window = Xml::AddChild(*alarm, "event_window");
    window->SetAttribute("display", YesNo(event_window.display));
    window->SetAttribute("position", Keyword(kPositionNames, event_window.position));
    window->SetAttribute("size", Keyword(kSizeNames, event_window.size));
    window->SetAttribute("transparency", static_cast<int>(event_window.transparency));
    XMLElement* animation = Xml::AddChild(*window, "animation");
    animation->SetAttribute("type", Keyword(kAnimationNames, event_window.animation_type));
    animation->SetAttribute("duration_ms", event_window.animation_duration_ms);

    Xml::AddChild(*alarm, "balloon")->SetAttribute("display", YesNo(balloon_display));

    XMLElement* mediaElement = Xml::AddChild(*alarm, "media");
    mediaElement->SetAttribute("type", Keyword(kMediaNames, media.type));
    mediaElement->SetAttribute("repeat", YesNo(media.repeat));
    XMLElement* beep = Xml::AddChild(*mediaElement, "beep");
    beep->SetAttribute("frequency_hz", media.frequency_hz);
    beep->SetAttribute("duration_ms", media.duration_ms);
    if (!media.file.empty()) Xml::AddTextChild(*mediaElement, "file", media.file);

    if (!run.application.empty() || !run.arguments.empty()) {
        XMLElement* runElement = Xml::AddChild(*alarm, "run");
        const std::pair<const char*, bool> flags[] = {{"first_event", run.first_event},
                                                      {"snooze_event", run.snooze_event},
                                                      {"snooze_click", run.snooze_click},
                                                      {"off_click", run.off_click},
                                                      {"run_click", run.run_click}};
        for (const auto& [flag, on] : flags)
            if (on) runElement->SetAttribute(flag, "yes");
        if (!run.application.empty()) Xml::AddTextChild(*runElement, "application", run.application);
        if (!run.arguments.empty()) Xml::AddTextChild(*runElement, "arguments", run.arguments);
    }

    if (CountRecipients() > 0) {
        XMLElement* email = Xml::AddChild(*alarm, "email");
        WriteAddressList(*email, "addresslist_to", addresslist_to);
        WriteAddressList(*email, "addresslist_cc", addresslist_cc);
        WriteAddressList(*email, "addresslist_bc", addresslist_bc);
        if (!attachments.empty()) {
            XMLElement* list = Xml::AddChild(*email, "attachments");
            for (const std::string& file : attachments)
                Xml::AddTextChild(*list, "file", file);
        }
    }

    XMLElement* speechElement = Xml::AddChild(*alarm, "speech");
    speechElement->SetAttribute("voice", speech.voice.c_str());
    speechElement->SetAttribute("volume", static_cast<int>(speech.volume));
    if (!speech.text.empty()) Xml::AddTextChild(*speechElement, "text", speech.text);
}

void CAlarm::ReadXml(const XMLElement& element, IMessageSink& messages) {
    int version = 0;
    if (element.QueryIntAttribute("version", &version) != tinyxml2::XML_SUCCESS)
        throw AlarmSchemaError("alarm without a version number");

    if (Xml::ReadYes(&element, "default_template")) {
        is_template = default_template = true;
    } else {
        is_template = Xml::ReadYes(&element, "template");
    }
    if (const XMLElement* e = element.FirstChildElement("name")) name = Xml::Text(e);
    message = Xml::Text(element.FirstChildElement("message"));
    if (const XMLElement* rtf = element.FirstChildElement("message_rtf"))
        message_rtf = Xml::Text(rtf);
    else if (!message.empty())
        message_rtf = PlainTextToRtf(message);

    if (const XMLElement* c = element.FirstChildElement("chronos")) ReadChronosXml(*c, chronos, messages);

    if (const XMLElement* original = element.FirstChildElement("datetime_original")) {
        datetime_original = ParseFileDateTime(Xml::Text(original));
        if (!datetime_original.IsValid())
            throw AlarmSchemaError("datetime_original \"" + Xml::Text(original) + "\" does not parse");
    }
    Xml::ReadInterval(element.FirstChildElement("snooze_recent"), snooze_recent);
    Xml::ReadInterval(element.FirstChildElement("expiration"), expiration);
    if (const XMLElement* e = element.FirstChildElement("delete_when_inactive"))
        delete_when_inactive = Xml::ReadYes(e, "value");

    if (const XMLElement* window = element.FirstChildElement("event_window")) {
        event_window.display = Xml::ReadYes(window, "display");
        ReadKeyword(window, "position", kPositionNames, event_window.position);
        ReadKeyword(window, "size", kSizeNames, event_window.size);
        Xml::ReadInt(window, "transparency", event_window.transparency); // the low 8 bits
        if (const XMLElement* animation = window->FirstChildElement("animation")) {
            ReadKeyword(animation, "type", kAnimationNames, event_window.animation_type);
            Xml::ReadInt(animation, "duration_ms", event_window.animation_duration_ms);
        }
    }
    if (const XMLElement* balloon = element.FirstChildElement("balloon"))
        balloon_display = Xml::ReadYes(balloon, "display");

    if (const XMLElement* mediaElement = element.FirstChildElement("media")) {
        ReadKeyword(mediaElement, "type", kMediaNames, media.type);
        media.repeat = Xml::ReadYes(mediaElement, "repeat");
        if (const XMLElement* beep = mediaElement->FirstChildElement("beep")) {
            Xml::ReadInt(beep, "frequency_hz", media.frequency_hz);
            Xml::ReadInt(beep, "duration_ms", media.duration_ms);
        }
        if (const XMLElement* file = mediaElement->FirstChildElement("file")) media.file = Xml::Text(file);
    }

    if (const XMLElement* runElement = element.FirstChildElement("run")) {
        run.first_event = Xml::ReadYes(runElement, "first_event");
        run.snooze_event = Xml::ReadYes(runElement, "snooze_event");
        run.snooze_click = Xml::ReadYes(runElement, "snooze_click");
        run.off_click = Xml::ReadYes(runElement, "off_click");
        run.run_click = Xml::ReadYes(runElement, "run_click");
        if (const XMLElement* application = runElement->FirstChildElement("application")) {
            run.application = Xml::Text(application);
            if (!is_template && chronos.Repeats() && IsMissingApplication(run.application)) {
                Brask::MyLog("\t\tCannot find application to run '%s'", run.application.c_str());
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

    if (const XMLElement* email = element.FirstChildElement("email")) {
        ReadAddressList(email, "addresslist_to", addresslist_to);
        ReadAddressList(email, "addresslist_cc", addresslist_cc);
        ReadAddressList(email, "addresslist_bc", addresslist_bc);
        if (const XMLElement* list = email->FirstChildElement("attachments"))
            for (const XMLElement* f = list->FirstChildElement("file"); f; f = f->NextSiblingElement("file"))
                attachments.push_back(Xml::Text(f));
    }

    if (const XMLElement* speechElement = element.FirstChildElement("speech")) {
        const char* voice = speechElement->Attribute("voice");
        speech.voice = voice ? voice : "";
        int volume = speech.volume;
        Xml::ReadInt(speechElement, "volume", volume);
        speech.volume = static_cast<std::uint8_t>(std::clamp(volume, 1, 100));
        if (const XMLElement* text = speechElement->FirstChildElement("text")) speech.text = Xml::Text(text);
    }
}
