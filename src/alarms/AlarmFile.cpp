/*
 * Saves and loads the alarm document as XML with tinyxml2. BuildXml renders the whole document
 * (root attributes, the work-day calendar, then each alarm) into one string. StoreAsXML writes
 * that string atomically and retries when the file could not be opened for a cause that may pass.
 * Loading reads the bytes from a path or a buffer, parses them and hands the tree to ReadDocument.
 * ReadDocument checks the root and version, reads the calendar and appends alarms to the caller's
 * list.
 */
#include "AlarmFile.h"

#include "ChronosXml.h"
#include "FileAccess.h"
#include "FileDateText.h"
#include "MyLog.h"
#include "SafeFile.h"
#include "UserMessages.h"
#include "XmlSupport.h"

#include <thread>

#ifndef BELVANE_FILE_VERSION
// Used as the belvane attribute when the build defines no file version.
#define BELVANE_FILE_VERSION "0.0.0.0"
#endif

using tinyxml2::XMLElement;

namespace AlarmFile {

namespace {
// The error out-parameter is optional; when it is null, the text is dropped.
void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}
} // namespace

std::string BuildXml(const AlarmList& alarms) {
    // Prints to memory, with no FILE, and not in compact mode, so the output is indented.
    tinyxml2::XMLPrinter printer(nullptr, false);
    printer.PushDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""); // the library's default declaration
    Xml::Writer out(printer);
    out.Open("document_belvane");
    out.Attribute("belvane", BELVANE_FILE_VERSION);
    out.Attribute("version", kDocumentVersion);
    out.Attribute("timestamp", FormatFileTimestamp(COleDateTime::GetCurrentTime()).c_str());
    out.Open("workdays");
    WriteCalendarXml(out);
    out.Close();
    out.Open("alarms");
    Brask::LogPrintf("Writing %d alarms...", static_cast<int>(alarms.size()));
    for (const auto& alarm : alarms)
        alarm->WriteXml(out);
    // The first Close ends the alarms element and the second ends the root; every Open must be
    // paired with a Close.
    out.Close();
    out.Close();
    // CStrSize counts the terminating NUL, so one is subtracted to keep it out of the returned
    // string.
    return std::string(printer.CStr(), static_cast<std::size_t>(printer.CStrSize() - 1));
}

// No error counts as passing. Otherwise only busy, try-again, would-block, interrupted and
// too-many-open-files causes do, since these may clear on their own.
bool MayPass(const std::error_code& cause) {
    if (!cause) return true;
    for (const std::errc passing :
         {std::errc::device_or_resource_busy, std::errc::text_file_busy,
          std::errc::resource_unavailable_try_again, std::errc::operation_would_block, std::errc::interrupted,
          std::errc::too_many_files_open, std::errc::too_many_files_open_in_system})
        if (cause == passing) return true;
    return false;
}

// The XML is built once and rewritten on each attempt. A retry happens only when the file could
// not be opened, the cause may pass and attempts remain. For example, with attempts set to 3, a
// busy file is tried three times with retryWait between tries. The caller gets the last failure's
// text and cause.
bool StoreAsXML(const AlarmList& alarms, const std::string& path, std::string* error,
                const SaveOptions& options, std::error_code* cause) {
    const std::string text = BuildXml(alarms);
    for (int attempt = 1;; ++attempt) {
        SafeFile::Failure failure;
        const SafeFile::Result result = SafeFile::WriteAtomically(path, text, failure);
        const std::string& reason = failure.description;
        if (result == SafeFile::Result::Ok) {
            // A success can still carry a description, which is logged but not returned.
            if (!reason.empty()) Brask::LogPrintf("\tDocument::SaveFile() saved, but %s", reason.c_str());
            return true;
        }
        Brask::LogPrintf("\tDocument::SaveFile() failed: %s", reason.c_str());
        SetError(error, reason);
        if (cause) *cause = failure.cause;
        if (result != SafeFile::Result::CouldNotOpen || !MayPass(failure.cause) ||
            attempt >= options.attempts)
            return false;
        Brask::LogPrintf("\t\tWaiting and retrying...");
        std::this_thread::sleep_for(options.retryWait);
    }
}

namespace {

// The document's contents, whichever way it was loaded.
bool ReadDocument(const tinyxml2::XMLDocument& doc, AlarmList& alarms, IMessageSink& messages,
                  std::string* error) {
    const XMLElement* root = doc.FirstChildElement("document_belvane");
    if (!root) {
        SetError(error, "not an alarm file (no document_belvane element)");
        return false;
    }
    Brask::LogInOut scope("CAlarmDoc::ReadFromXML(read)");
    unsigned version = 0;
    if (root->QueryUnsignedAttribute("version", &version) != tinyxml2::XML_SUCCESS) {
        SetError(error, "the document has no version number");
        return false;
    }
    Brask::LogPrintf("doc archive version = %u, THIS_VERSION = %u", version, kDocumentVersion);
    // Versions from 1 up to the one this code writes are accepted; version 0 or a newer document
    // is refused.
    if (version < 1 || version > kDocumentVersion) {
        SetError(error, "document version " + std::to_string(version) + " is not supported");
        return false;
    }

    // Records the list's length so a fatal error removes only the alarms this call appended and
    // keeps those that were already there.
    const std::size_t before = alarms.size();
    ApplicationCheck applications;
    try {
        ReadCalendarXml(root->FirstChildElement("workdays"), messages);
        const XMLElement* list = root->FirstChildElement("alarms");
        for (const XMLElement* e = list ? list->FirstChildElement("alarm") : nullptr; e;
             e = e->NextSiblingElement()) {
            try {
                // A schema error or other error in one alarm drops only that alarm, with a
                // warning. FileFormatError is rethrown, so the outer handler abandons the whole
                // file and truncates the list.
                alarms.push_back(std::make_unique<CAlarm>(*e, messages, applications));
            } catch (const AlarmSchemaError& schema) {
                Brask::LogPrintf("\tAlarm dropped: %s", schema.what());
                messages.Show({Strings::kIncorrectSchema, "an unnamed file contains an incorrect schema.",
                               MessageIcon::Warning});
            } catch (const FileFormatError&) {
                throw;
            } catch (const std::exception& other) {
                Brask::LogPrintf("\tAlarm dropped: %s", other.what());
                messages.Show({Strings::kUnknownAlarmReadError,
                               "Unknown error occurred when reading an alarm from the file.",
                               MessageIcon::Warning});
            }
        }
    } catch (const std::exception& fault) {
        alarms.resize(before);
        SetError(error, fault.what());
        return false;
    }
    return true;
}

std::string LibraryError(const tinyxml2::XMLDocument& doc) {
    // ErrorStr can be null, and a fixed text is used then.
    return doc.ErrorStr() ? doc.ErrorStr() : "unknown error";
}

} // namespace

bool ParseXml(AlarmList& alarms, const char* text, std::size_t size, IMessageSink& messages,
              std::string* error) {
    // Whitespace is kept as it is in the text, and entities are processed.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(text, size) != tinyxml2::XML_SUCCESS) {
        SetError(error, "not well-formed XML: " + LibraryError(doc));
        return false;
    }
    return ReadDocument(doc, alarms, messages, error);
}

bool ReadFromXML(AlarmList& alarms, const std::string& path, IMessageSink& messages, std::string* error) {
    // Read here rather than by the library: only a regular file, never blocking on a FIFO.
    std::string bytes;
    std::string reason;
    // A missing file gets the short message; any other read failure adds the platform's reason.
    const Platform::ReadResult read = Platform::ReadWholeFile(path, bytes, &reason);
    if (read != Platform::ReadResult::Ok) {
        Brask::LogPrintf("\tError opening file %s", path.c_str());
        SetError(error, read == Platform::ReadResult::Missing ? "cannot open the file"
                                                              : "cannot open the file: " + reason);
        return false;
    }
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(bytes.data(), bytes.size()) != tinyxml2::XML_SUCCESS) {
        Brask::LogPrintf("\tError opening file %s", path.c_str());
        SetError(error, "not well-formed XML: " + LibraryError(doc));
        return false;
    }
    // ReadDocument has already set the error text; only the log line is added here.
    if (!ReadDocument(doc, alarms, messages, error)) {
        Brask::LogPrintf("\tError opening file %s", path.c_str());
        return false;
    }
    return true;
}

} // namespace AlarmFile
