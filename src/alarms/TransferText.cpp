/*
 * Converts alarms to and from the XML text used for the clipboard, drag and drop, and dropped
 * files. BuildTransferText writes an indented "alarms" element holding each alarm's own XML.
 * ReadTransferText parses text and ReadTransferFiles parses files, and both hand the elements to
 * ReadAlarmElements, where a single bad alarm is reported and skipped. A fault in the whole text
 * goes to Refuse, which empties the list.
 */
#include "TransferText.h"

#include "FileAccess.h"
#include "MyLog.h"
#include "UserMessages.h"
#include "XmlSupport.h"

using tinyxml2::XMLElement;

namespace Transfer {

namespace {

// Reads every element from the first "alarm" child of the root on, as the
// file reader does: a bad element is reported and skipped. Whole-text faults
// (FileFormatError) pass to the caller.
void ReadAlarmElements(const XMLElement* root, AlarmList& alarms, IMessageSink& messages, int unknownId,
                       const char* unknownText) {
    // One ApplicationCheck is shared by every alarm read in this call.
    ApplicationCheck applications;
    // After the first "alarm" element, every following sibling element is passed to CAlarm,
    // whatever its name.
    for (const XMLElement* e = root ? root->FirstChildElement("alarm") : nullptr; e;
         e = e->NextSiblingElement()) {
        try {
            alarms.push_back(std::make_unique<CAlarm>(*e, messages, applications));
        } catch (const AlarmSchemaError& schema) {
            Brask::LogPrintf("\tAlarm dropped: %s", schema.what());
            messages.Show({::Strings::kIncorrectSchema, "an unnamed file contains an incorrect schema.",
                           MessageIcon::Warning});
        } catch (const FileFormatError&) {
            // A whole-text fault leaves the loop, so the caller can refuse the transfer.
            throw;
        } catch (const std::exception& other) {
            Brask::LogPrintf("\tAlarm dropped: %s", other.what());
            messages.Show({unknownId, unknownText, MessageIcon::Warning});
        }
    }
}

// An error outside the single alarms: nothing of the transfer is kept.
void Refuse(AlarmList& alarms, IMessageSink& messages, const std::exception& fault) {
    Brask::LogPrintf("\tTransfer refused: %s", fault.what());
    // The whole list is cleared, including any alarms the caller had in it before the call.
    alarms.clear();
    messages.Show({::Strings::kUnexpectedFileFormat, "Unexpected file format.", MessageIcon::Warning});
}

} // namespace

std::string BuildTransferText(const std::vector<const CAlarm*>& alarms) {
    // The second argument, false, asks tinyxml2 for indented rather than compact output.
    tinyxml2::XMLPrinter printer(nullptr, false);
    printer.PushDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""); // the library's default declaration
    Xml::Writer out(printer);
    out.Open("alarms");
    for (const CAlarm* alarm : alarms)
        alarm->WriteXml(out);
    out.Close();
    // CStrSize counts the terminating NUL, which is left out of the returned string.
    return std::string(printer.CStr(), static_cast<std::size_t>(printer.CStrSize() - 1));
}

std::string NoAlarmsText(Source source) {
    return source == Source::Clipboard ? "The clipboard holds no alarms."
                                       : "The dropped text holds no alarms.";
}

bool ReadTransferText(std::string_view text, AlarmList& alarms, IMessageSink& messages, Source source) {
    // Only the text before the first NUL is parsed.
    if (const auto end = text.find('\0'); end != std::string_view::npos) text = text.substr(0, end);
    // The parser's reason is for support; the user learns that there is nothing to add.
    const auto noAlarms = [&](const char* why) {
        Brask::LogPrintf("\tTransfer text holds no alarms: %s", why);
        messages.Show({Strings::kOwnText, NoAlarmsText(source), MessageIcon::Information});
        return false;
    };
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
        return noAlarms(doc.ErrorStr() ? doc.ErrorStr() : doc.ErrorName());
    const XMLElement* root = doc.FirstChildElement("alarms");
    if (!root) return noAlarms("no \"alarms\" element");
    // A text with no "alarm" element gets the no-alarms message rather than a silent empty result.
    if (!root->FirstChildElement("alarm")) return noAlarms("no \"alarm\" element in \"alarms\"");
    try {
        ReadAlarmElements(root, alarms, messages, Strings::kOwnText,
                          "Unknown error occurred when reading an alarm.");
    } catch (const std::exception& fault) {
        Refuse(alarms, messages, fault);
        return false;
    }
    // True only when the list holds alarms afterwards. When every element was dropped the result
    // is false, and the no-alarms message is not shown.
    return !alarms.empty();
}

bool ReadTransferFiles(const std::vector<std::string>& paths, AlarmList& alarms, IMessageSink& messages) {
    for (const std::string& path : paths) {
        // Only a regular file: a dropped FIFO would hold the program in its read.
        std::string bytes;
        std::string reason;
        // A failure with no reason is logged as a missing file and shown to nobody; with a reason,
        // the user sees it. Either way, alarms read from earlier paths are discarded.
        if (Platform::ReadWholeFile(path, bytes, &reason) != Platform::ReadResult::Ok) {
            Brask::LogPrintf("\tError opening file %s: %s", path.c_str(),
                             reason.empty() ? "no such file" : reason.c_str());
            if (!reason.empty())
                messages.Show({Strings::kOwnText, path + " cannot be opened: " + reason + ".", MessageIcon::Warning});
            alarms.clear();
            return false;
        }
        tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
        // A parse error is only logged; the user gets no message.
        if (doc.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS) {
            Brask::LogPrintf("\tError opening file %s", path.c_str());
            alarms.clear();
            return false;
        }
        const XMLElement* root = doc.RootElement();
        // A whole alarm document is refused here rather than read as transferred alarms.
        if (root && std::string_view(root->Name()) == "document_belvane") {
            Brask::LogPrintf("\tFile %s is a whole alarm file, not transferred alarms", path.c_str());
            alarms.clear();
            return false;
        }
        try {
            // A file without an "alarms" element passes a null root and adds nothing, yet this
            // path still counts as read.
            ReadAlarmElements(doc.FirstChildElement("alarms"), alarms, messages,
                              ::Strings::kUnknownAlarmReadError,
                              "Unknown error occurred when reading an alarm from the file.");
        } catch (const std::exception& fault) {
            Refuse(alarms, messages, fault);
            return false;
        }
    }
    return true;
}

} // namespace Transfer
