// belvane-cli: Belvane's alarm files and schedules on the command line.
//
//   belvane-cli check FILE [--json]
//   belvane-cli list FILE [--templates] [--json]
//   belvane-cli upcoming FILE [--alarm NAME] [--count N] [--now "YYYY-MM-DD HH:MM:SS"] [--edit] [--json]
//   belvane-cli next FILE [--now "YYYY-MM-DD HH:MM:SS"] [--json]
//   belvane-cli add FILE --name NAME --at "YYYY-MM-DD HH:MM" [...]
//   belvane-cli remove|skip|cancel-snooze FILE --alarm NAME [--index N]
//   belvane-cli snooze FILE --alarm NAME [--index N] --for N UNIT
//   belvane-cli pause | resume          (the alarms of every running Belvane)
//   belvane-cli convert FILE NEW.alarm
//   belvane-cli export-ics FILE OUT.ics | import-ics IN.ics FILE
//   belvane-cli simulate FILE --from "YYYY-MM-DD HH:MM:SS" --to "YYYY-MM-DD HH:MM:SS" [--answer off|snooze]
//   belvane-cli preview [schedule options]
//
// FILE is an .alarm file, or an older .alm file. Exit code 0 on success; 1 when
// a file is missing, unreadable or rejected (one line on stderr names the file
// and the reason); 2 for a usage error.

#include "Cli.h"

#include "AlarmEdits.h"
#include "AlarmFile.h"
#include "AlarmJson.h"
#include "AlarmScript.h"
#include "CAlarmDoc.h"
#include "COleDateTime.h"
#include "Chronos.h"
#include "Clock.h"
#include "FileAccess.h"
#include "ICalendar.h"
#include "InstanceChannel.h"
#include "LegacyFile.h"
#include "UserMessages.h"
#include "WorkdayCalendar.h"

#include "LocalTime.h"
#include "SafeFile.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using AlarmJson::FindsNoEvent;
using AlarmJson::IsoLocal;
using AlarmJson::Json;
using AlarmScript::ParseInt;
using AlarmScript::ParseInterval;
using AlarmScript::ParseOptions;

constexpr const char* kUsage =
    "usage: belvane-cli check FILE [--json]\n"
    "       belvane-cli list FILE [--templates] [--json]\n"
    "       belvane-cli upcoming FILE [--alarm NAME] [--count N] [--now \"YYYY-MM-DD HH:MM:SS\"] [--edit] [--json]\n"
    "       belvane-cli next FILE [--now \"YYYY-MM-DD HH:MM:SS\"] [--json]\n"
    "       belvane-cli add FILE --name NAME --at \"YYYY-MM-DD HH:MM\" [--every N UNIT]\n"
    "                           [--times N | --until DATE | --forever] [--message TEXT]\n"
    "                           [--beep [HZ MS] | --sound FILE | --silent] [--from-template NAME]\n"
    "       belvane-cli remove|skip|cancel-snooze FILE --alarm NAME [--index N]\n"
    "       belvane-cli snooze FILE --alarm NAME [--index N] --for N UNIT\n"
    "       belvane-cli pause | resume\n"
    "       belvane-cli convert FILE NEW.alarm\n"
    "       belvane-cli export-ics FILE OUT.ics\n"
    "       belvane-cli import-ics IN.ics FILE\n"
    "       belvane-cli simulate FILE --from DATETIME --to DATETIME [--answer off|snooze]\n"
    "       belvane-cli preview [--start DATETIME] [--every N UNIT] [--weekdays sun,mon,...]\n"
    "                           [--limit any|workday|non-workday|workday-event|non-workday-event]\n"
    "                           [--offset N UNIT] [--times N | --until DATE | --forever]\n"
    "                           [--count N] [--now DATETIME]\n";

// Where a run writes its results and its complaints.
struct Io {
    std::ostream& out;
    std::ostream& err;
};

int UsageError(const Io& io, const std::string& message) {
    io.err << "belvane-cli: " << message << "\n" << kUsage;
    return 2;
}

int FileError(const Io& io, const std::string& file, const std::string& reason) {
    io.err << "belvane-cli: " << file << ": " << reason << "\n";
    return 1;
}

// --now sets the clock; --count (default 10) the number of events.
bool ReadNowAndCount(std::map<std::string, std::vector<std::string>>& options, FixedNowClock& clock,
                     long long& count, std::string& problem) {
    if (options.count("--count") && (!ParseInt(options["--count"][0], count) || count < 0)) {
        problem = "--count takes a whole number";
        return false;
    }
    if (options.count("--now")) {
        const COleDateTime now = COleDateTime::ParseIso(options["--now"][0]);
        if (!now.IsValid()) {
            problem = "--now takes \"YYYY-MM-DD HH:MM:SS\"";
            return false;
        }
        clock.Set(now);
    }
    return true;
}

// A reader's message on one line: line breaks become spaces, blank lines vanish.
std::string OneLine(const std::string& text) {
    std::string line;
    for (const char c : text) {
        const char shown = (c == '\n' || c == '\r') ? ' ' : c;
        if (!(shown == ' ' && !line.empty() && line.back() == ' ')) line += shown;
    }
    return line;
}

// Reads an .alarm or .alm file into alarms and the workday calendar.
bool Load(const std::string& path, AlarmList& alarms, IMessageSink& sink, std::string& reason) {
    WorkdayCalendar::Instance().ResetToDefault();
    // Looked at before anything opens it: a FIFO would hold the read for ever.
    reason = Platform::RegularFileProblem(path);
    if (!reason.empty()) return false;
    if (LegacyFile::IsLegacyPath(path)) {
        LegacyDocument document;
        // A rejection is reported once, by the caller, which drops the sink's lines then.
        return LegacyFile::Read(path, alarms, document, sink, &reason);
    }
    return AlarmFile::ReadFromXML(alarms, path, sink, &reason);
}

std::string ListDateTime(const COleDateTime& t) {
    return t.IsValid() ? t.ToIsoString().substr(0, 16) : "";
}

std::string EventsText(const Chronos& c) {
    switch (c.GetDurationType()) {
    case DTDuration::Instances:
        return c.GetNumber() == 1 ? "1 event" : std::to_string(c.GetNumber()) + " events";
    case DTDuration::Until:
        return "Until " + c.GetUntil().ToIsoString().substr(0, 10);
    case DTDuration::Forever:
        return "Forever";
    default:
        return "";
    }
}

constexpr const char* kNoEventFound = "no event can be found (conflicting criteria)";

void PrintJson(const Io& io, const Json& value) { io.out << AlarmJson::Text(value) << "\n"; }

int Check(const Io& io, const std::vector<std::string>& args) {
    std::map<std::string, std::vector<std::string>> options;
    std::vector<std::string> files;
    std::string problem;
    if (!ParseOptions(args, {{"--json", 0}}, options, files, problem)) return UsageError(io, problem);
    if (files.size() != 1) return UsageError(io, "check takes one FILE");
    AlarmList alarms;
    RecordingMessageSink sink;
    std::string reason;
    if (!Load(files[0], alarms, sink, reason)) return FileError(io, files[0], reason);
    Json messages = Json::array();
    Json noEvent = Json::array();
    for (const UserMessage& message : sink.messages) messages.push_back(OneLine(message.text));
    for (const auto& a : alarms)
        if (FindsNoEvent(*a)) noEvent.push_back(a->name);
    if (options.count("--json")) {
        PrintJson(io, {{"file", files[0]}, {"messages", messages}, {"noEventFound", noEvent}});
        return 0;
    }
    for (const auto& message : messages) io.out << files[0] << ": " << message.get<std::string>() << "\n";
    for (const auto& name : noEvent)
        io.out << files[0] << ": Alarm \"" << name.get<std::string>() << "\": " << kNoEventFound << ".\n";
    return 0;
}

int List(const Io& io, const std::vector<std::string>& args) {
    std::map<std::string, std::vector<std::string>> options;
    std::vector<std::string> files;
    std::string problem;
    if (!ParseOptions(args, {{"--templates", 0}, {"--json", 0}}, options, files, problem))
        return UsageError(io, problem);
    if (files.size() != 1) return UsageError(io, "list takes one FILE");
    const bool templates = options.count("--templates") > 0;
    AlarmList alarms;
    RecordingMessageSink sink;
    std::string reason;
    if (!Load(files[0], alarms, sink, reason)) return FileError(io, files[0], reason);
    if (options.count("--json")) {
        PrintJson(io, AlarmJson::List(alarms, files[0], templates));
        return 0;
    }
    for (const auto& a : alarms) {
        if (a->is_template != templates) continue;
        const Chronos& c = a->chronos;
        const bool noEvent = FindsNoEvent(*a);
        io.out << a->name << "\t" << (templates || noEvent ? "" : ListDateTime(c.GetPostOffset())) << "\t"
               << (templates ? "" : ListDateTime(c.GetBase())) << "\t"
               << (c.IsSnoozing() ? ListDateTime(c.GetSnoozeExpiration()) : "") << "\t" << EventsText(c)
               << (noEvent ? std::string("\t") + kNoEventFound : "") << "\n";
    }
    return 0;
}

int Upcoming(const Io& io, const std::vector<std::string>& args, FixedNowClock& clock) {
    std::map<std::string, std::vector<std::string>> options;
    std::vector<std::string> files;
    std::string problem;
    if (!ParseOptions(args, {{"--alarm", 1}, {"--count", 1}, {"--now", 1}, {"--edit", 0}, {"--json", 0}}, options,
                      files, problem))
        return UsageError(io, problem);
    if (files.size() != 1) return UsageError(io, "upcoming takes one FILE");
    long long count = 10;
    if (!ReadNowAndCount(options, clock, count, problem)) return UsageError(io, problem);
    const bool json = options.count("--json") > 0;
    AlarmList alarms;
    RecordingMessageSink sink;
    std::string reason;
    if (!Load(files[0], alarms, sink, reason)) return FileError(io, files[0], reason);
    Json events = Json::array();
    Json noEvent = Json::array();
    for (const auto& a : alarms) {
        if (a->is_template || (options.count("--alarm") && a->name != options["--alarm"][0])) continue;
        Chronos& c = a->chronos;
        if (options.count("--edit")) {
            c.BeginChange();
            c.EndChange();
        }
        for (long long printed = 0; printed < count && c.HasScheduledEvent(); ++printed) {
            if (json)
                events.push_back({{"name", a->name}, {"time", IsoLocal(c.GetPostOffset())}});
            else
                io.out << a->name << "\t" << ListDateTime(c.GetPostOffset()) << "\n";
            c.NextInstance();
        }
        // Events left that no search can reach: say so, as list and check do,
        // rather than print nothing (or stop early without a word).
        if (count > 0 && FindsNoEvent(*a)) {
            if (json)
                noEvent.push_back(a->name);
            else
                io.out << a->name << "\t" << kNoEventFound << "\n";
        }
    }
    if (json) PrintJson(io, {{"file", files[0]}, {"events", events}, {"noEventFound", noEvent}});
    return 0;
}

// The next event of the whole file: a snoozed event or a regular one, whichever comes first.
int Next(const Io& io, const std::vector<std::string>& args, FixedNowClock& clock) {
    std::map<std::string, std::vector<std::string>> options;
    std::vector<std::string> files;
    std::string problem;
    if (!ParseOptions(args, {{"--now", 1}, {"--json", 0}}, options, files, problem)) return UsageError(io, problem);
    if (files.size() != 1) return UsageError(io, "next takes one FILE");
    long long unused = 0;
    if (!ReadNowAndCount(options, clock, unused, problem)) return UsageError(io, problem);
    AlarmList alarms;
    RecordingMessageSink sink;
    std::string reason;
    if (!Load(files[0], alarms, sink, reason)) return FileError(io, files[0], reason);
    CAlarm* next = nullptr;
    for (const auto& a : alarms) {
        if (a->is_template || !a->GetNextEventTime().IsValid()) continue;
        if (!next || a->IsEarlierThan(next)) next = a.get();
    }
    if (options.count("--json")) {
        Json event = next ? Json{{"name", next->name},
                                 {"time", IsoLocal(next->GetNextEventTime())},
                                 {"snoozed", next->chronos.IsSnoozing()}}
                          : Json(nullptr);
        PrintJson(io, {{"file", files[0]}, {"next", event}});
    } else if (next) {
        io.out << next->name << "\t" << ListDateTime(next->GetNextEventTime()) << "\n";
    }
    return 0;
}

// Every event window is answered the moment it opens, and its closing asks for a restart.
class AnsweringWindows final : public IEventWindowFactory {
public:
    explicit AnsweringWindows(bool snooze) : m_snooze(snooze) {}
    std::unique_ptr<IEventWindow> CreateEventWindow(const EventWindowRequest& request) override {
        class Answered final : public IEventWindow {
        public:
            Answered(bool snoozed, Interval interval) : m_snoozed(snoozed), m_interval(interval) {}
            bool IsAlive() const override { return false; }
            bool WasSnoozed() const override { return m_snoozed; }
            Interval GetSnoozeInterval() const override { return m_interval; }
            void DestroyWindow() override {}
            void CloseAsOff() override {}
            void SnoozeOrDismiss() override {}

        private:
            bool m_snoozed;
            Interval m_interval;
        };
        ++closed;
        // A window that its alarm does not display closes as Off.
        const bool snooze = m_snooze && request.alarm->event_window.display;
        return std::make_unique<Answered>(snooze, request.alarm->snooze_recent);
    }
    int closed = 0;

private:
    bool m_snooze;
};

int Simulate(const Io& io, const std::vector<std::string>& args, FixedNowClock& clock) {
    std::map<std::string, std::vector<std::string>> options;
    std::vector<std::string> files;
    std::string problem;
    if (!ParseOptions(args, {{"--from", 1}, {"--to", 1}, {"--answer", 1}}, options, files, problem))
        return UsageError(io, problem);
    if (files.size() != 1) return UsageError(io, "simulate takes one FILE");
    if (!options.count("--from") || !options.count("--to"))
        return UsageError(io, "simulate needs --from and --to");
    const COleDateTime from = COleDateTime::ParseIso(options["--from"][0]);
    const COleDateTime to = COleDateTime::ParseIso(options["--to"][0]);
    if (!from.IsValid() || !to.IsValid())
        return UsageError(io, "--from and --to take \"YYYY-MM-DD HH:MM:SS\"");
    const std::string answer = options.count("--answer") ? options["--answer"][0] : "off";
    if (answer != "off" && answer != "snooze") return UsageError(io, "--answer takes off or snooze");

    clock.Set(from);
    HeadlessDocumentUi ui;
    Orrin::HeadlessPrompter prompter;
    RecordingEventTimer timer;
    AnsweringWindows windows(answer == "snooze");
    CAlarmDoc doc(ui, prompter, timer, windows);
    // The simulation never writes the file.
    doc.SetWriter([](const AlarmList&, const std::string&) { return true; });
    doc.SetTrace([&](const char* what, const CAlarm& alarm) {
        io.out << COleDateTime::GetCurrentTime().ToIsoString() << "\t" << what << "\t" << alarm.name << "\n";
    });
    AlarmList alarms;
    RecordingMessageSink sink;
    std::string reason;
    doc.DeleteContents();
    if (!Load(files[0], alarms, sink, reason)) return FileError(io, files[0], reason);
    doc.AppendLoaded(std::move(alarms));

    // Each closed window restarts the timer at the moment it closed, as its "Delay Done" does.
    const auto restartForClosedWindows = [&] {
        while (windows.closed > 0) {
            --windows.closed;
            doc.RestartDelayer();
        }
    };
    doc.StartDelayer();
    restartForClosedWindows();
    while (timer.armed && !(timer.target > to)) {
        clock.Set(timer.target);
        doc.RestartDelayer(); // the wait's "Delay Done"
        restartForClosedWindows();
    }
    return 0;
}

// A document edited by a script has nobody to ask: its messages are kept for
// the one line the command prints, and every question is answered No.
class ScriptPrompter final : public Orrin::IPrompter {
public:
    void Message(const UserMessage& message, bool) override { messages.push_back(OneLine(message.text)); }
    bool AskYesNo(int, const std::string& text, bool) override {
        messages.push_back(OneLine(text));
        return false;
    }
    Answer ConfirmForEach(const std::string&, bool) override { return Answer::Cancel; }
    Answer AskSaveChanges(const std::string&) override { return Answer::Cancel; }
    std::optional<std::string> AskSavePath(const std::string&) override { return std::nullopt; }
    std::string AskOpenPath(const std::string&, Orrin::OpenPurpose) override { return {}; }
    std::string Joined() const {
        std::string all;
        for (const std::string& m : messages) all += (all.empty() ? "" : " ") + m;
        return all;
    }
    std::vector<std::string> messages;
};

// Opens the file as the program would, runs the edit and saves: the whole
// file or, on any failure, nothing.
int EditFile(const Io& io, const std::string& file, const AlarmScript::Run& run) {
    if (LegacyFile::IsLegacyPath(file))
        return FileError(io, file, "an older .alm file is not changed; convert it with belvane-cli convert first");
    const std::string problem = Platform::RegularFileProblem(file);
    if (!problem.empty()) return FileError(io, file, problem);
    HeadlessDocumentUi ui;
    ScriptPrompter prompter;
    RecordingEventTimer timer;
    AnsweringWindows windows(false);
    // Paused: no event goes off while a script edits the file.
    CAlarmDoc doc(ui, prompter, timer, windows, {}, true);
    if (!doc.OpenDocument(file)) return FileError(io, file, prompter.Joined());
    const AlarmEdits::Outcome outcome = run(doc);
    if (!outcome.ok) return FileError(io, file, outcome.error);
    if (doc.IsModified() && !doc.OnSaveDocument(file)) return FileError(io, file, prompter.Joined());
    return 0;
}

// The reply of the running program that ran the request, as this tool's own output.
int Replied(const Io& io, const Brask::ScriptReply& reply) {
    io.out << reply.out;
    io.err << reply.err;
    return reply.code;
}

// How long an edit waits for a file that another belvane-cli is changing, or
// for a program that has just claimed its file and does not listen yet.
constexpr int kClaimWaitMs = 5000;
constexpr int kClaimRetryMs = 10;

// One writer at a time: when a running Belvane has the file open, the edit
// goes to it and runs on its document; otherwise this tool claims the file
// as the program does and edits it itself.
int Edit(const Io& io, const std::vector<std::string>& args) {
    AlarmScript::Edit edit;
    std::string problem;
    bool badValue = false;
    if (!AlarmScript::Parse(args, edit, problem, &badValue)) {
        if (!badValue) return UsageError(io, problem);
        io.err << "belvane-cli: " << problem << "\n";
        return 1;
    }
    Brask::ScriptRequest request{{"--cwd", std::filesystem::current_path().string()}};
    request.args.insert(request.args.end(), args.begin(), args.end());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kClaimWaitMs);
    for (;;) {
        Brask::FileClaim claim;
        if (claim.Claim(edit.file) != Brask::FileClaim::Result::HeldElsewhere)
            return EditFile(io, edit.file, edit.run); // the claim is held until the file is saved
        const Brask::ScriptReplies sent = Brask::SendScript(request, false);
        if (!sent.replies.empty()) return Replied(io, sent.replies.front());
        if (sent.unanswered)
            return FileError(io, edit.file, "Belvane has it open and did not answer in time; the change may have been made");
        if (std::chrono::steady_clock::now() >= deadline)
            return FileError(io, edit.file, "is open in another Belvane or belvane-cli that does not answer");
        std::this_thread::sleep_for(std::chrono::milliseconds(kClaimRetryMs));
    }
}

// pause and resume: every running Belvane.
int PauseOrResume(const Io& io, const std::vector<std::string>& args) {
    if (args.size() != 1) return UsageError(io, args[0] + " takes no arguments");
    const Brask::ScriptReplies sent = Brask::SendScript({args}, true);
    if (sent.unanswered) {
        io.err << "belvane-cli: a running Belvane did not answer in time; it may not have done " << args[0] << "\n";
        return 1;
    }
    if (sent.replies.empty()) {
        io.err << "belvane-cli: no running Belvane answered\n";
        return 1;
    }
    return 0;
}

// What reading the file said (an alarm dropped, an application missing): the
// file is still used, so the user learns what it did not carry over.
void ReportLoadMessages(const Io& io, const std::string& file, const RecordingMessageSink& sink) {
    for (const UserMessage& message : sink.messages) io.err << file << ": " << OneLine(message.text) << "\n";
}

int Convert(const Io& io, const std::vector<std::string>& args) {
    if (args.size() != 2) return UsageError(io, "convert takes FILE and NEW.alarm");
    std::error_code ec;
    if (std::filesystem::exists(args[1], ec))
        return FileError(io, args[1], "already exists; it is not overwritten");
    AlarmList alarms;
    RecordingMessageSink sink;
    std::string reason;
    if (!Load(args[0], alarms, sink, reason)) return FileError(io, args[0], reason);
    ReportLoadMessages(io, args[0], sink);
    if (!AlarmFile::StoreAsXML(alarms, args[1], &reason, {1, {}})) return FileError(io, args[1], reason);
    return 0;
}

// The alarms as an iCalendar file; those iCalendar cannot give exactly are named on stderr.
int ExportIcs(const Io& io, const std::vector<std::string>& args) {
    if (args.size() != 2) return UsageError(io, "export-ics takes FILE and OUT.ics");
    std::error_code ec;
    if (std::filesystem::exists(args[1], ec))
        return FileError(io, args[1], "already exists; it is not overwritten");
    AlarmList alarms;
    RecordingMessageSink sink;
    std::string reason;
    if (!Load(args[0], alarms, sink, reason)) return FileError(io, args[0], reason);
    ReportLoadMessages(io, args[0], sink);
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    const ICalendar::ExportResult result = ICalendar::Export(
        alarms, COleDateTime(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec));
    for (const ICalendar::Refusal& refusal : result.refused)
        io.err << args[0] << ": Alarm \"" << refusal.name << "\" is not exported: " << refusal.reason << ".\n";
    if (result.exported == 0) return FileError(io, args[1], "not written: no alarm could be exported");
    if (SafeFile::WriteAtomically(args[1], result.text, &reason) != SafeFile::Result::Ok)
        return FileError(io, args[1], reason);
    return 0;
}

// The name of the local time zone: TZ, else the system's setting.
std::string LocalZoneName() {
    if (const char* tz = std::getenv("TZ"); tz && *tz) return tz[0] == ':' ? tz + 1 : tz;
    std::ifstream file("/etc/timezone");
    std::string name;
    if (std::getline(file, name) && !name.empty()) return name;
    std::error_code ec;
    const std::string target = std::filesystem::read_symlink("/etc/localtime", ec).string();
    const std::size_t at = target.find("zoneinfo/");
    return at == std::string::npos ? "" : target.substr(at + 9);
}

// Adds the calendar's events and to-dos that map onto alarms; the rest are named on stderr.
int ImportIcs(const Io& io, const std::vector<std::string>& args) {
    if (args.size() != 2) return UsageError(io, "import-ics takes IN.ics and FILE");
    const std::string& in = args[0];
    const std::string& file = args[1];
    std::string problem = Platform::RegularFileProblem(in);
    if (!problem.empty()) return FileError(io, in, problem);
    std::ifstream stream(in, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    if (!stream.good() && !stream.eof()) return FileError(io, in, "cannot be read");
    const ICalendar::ImportResult result =
        ICalendar::Import(text.str(), LocalZoneName(), [](std::int64_t seconds) {
            const Platform::LocalFields f = Platform::ToLocal(seconds);
            return COleDateTime(f.year, f.month, f.day, f.hour, f.minute, f.second);
        });
    if (!result.parsed) return FileError(io, in, result.error + "; nothing was imported");
    for (const ICalendar::Refusal& refusal : result.refused)
        io.err << in << ": \"" << refusal.name << "\" is not imported: " << refusal.reason << ".\n";
    if (result.alarms.empty()) return FileError(io, in, "nothing could be imported");
    // The mapped alarms go the way of every edit: to a running Belvane that has the file open, else
    // into the file under its claim. The request must fit the program's channel.
    const std::vector<std::string> edit = {AlarmScript::kInsertAlarms, AlarmScript::InsertAlarmsText(result.alarms), file};
    Brask::ScriptRequest request{{"--cwd", std::filesystem::current_path().string()}};
    request.args.insert(request.args.end(), edit.begin(), edit.end());
    if (!request.FitsChannel()) {
        Brask::FileClaim claim;
        if (claim.Claim(file) == Brask::FileClaim::Result::HeldElsewhere)
            return FileError(io, file,
                             "is open in Belvane, and the " + std::to_string(result.alarms.size()) +
                                 " alarms of the calendar are too many to send it at once; close the file there "
                                 "and import again, or import a smaller calendar");
    }
    return Edit(io, edit);
}

int Preview(const Io& io, const std::vector<std::string>& args, FixedNowClock& clock) {
    std::map<std::string, std::vector<std::string>> options;
    std::vector<std::string> positional;
    std::string problem;
    const std::map<std::string, int> arity = {
        {"--start", 1}, {"--every", 2}, {"--weekdays", 1}, {"--limit", 1}, {"--offset", 2},
        {"--times", 1}, {"--until", 1}, {"--forever", 0},  {"--count", 1}, {"--now", 1}};
    if (!ParseOptions(args, arity, options, positional, problem)) return UsageError(io, problem);
    if (!positional.empty()) return UsageError(io, "unexpected " + positional[0]);
    long long count = 10;
    if (!ReadNowAndCount(options, clock, count, problem)) return UsageError(io, problem);

    Chronos schedule;
    schedule.BeginChange();
    schedule.SetForever();
    if (options.count("--start")) {
        const COleDateTime start = COleDateTime::ParseIso(options["--start"][0]);
        if (!start.IsValid()) return UsageError(io, "--start takes \"YYYY-MM-DD HH:MM\"");
        schedule.SetBase(start);
    } else {
        schedule.SetTimeOfDay(9, 0);
    }
    if (options.count("--every")) {
        Interval repeat(Interval::Days, 1);
        if (!ParseInterval(options["--every"][0], options["--every"][1], repeat) || repeat.magnitude < 1)
            return UsageError(
                io, "--every takes a count from 1 and minutes, hours, days, weeks, months or years");
        schedule.SetRepeat(repeat);
    }
    if (options.count("--weekdays")) {
        static const char* names[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
        std::stringstream list(options["--weekdays"][0]);
        for (std::string day; std::getline(list, day, ',');) {
            int index = -1;
            for (int d = 0; d < 7; ++d)
                if (day == names[d]) index = d;
            if (index < 0) return UsageError(io, "unknown weekday " + day);
            schedule.SetWeekday(index, true);
        }
    }
    if (options.count("--limit")) {
        static const std::map<std::string, DTOffset::EWorkdayLimit> limits = {
            {"any", DTOffset::AnyDay},
            {"workday", DTOffset::OnlyWorkdaysNextWorkday},
            {"non-workday", DTOffset::NeverWorkdaysNextNonWorkday},
            {"workday-event", DTOffset::OnlyWorkdaysNextEvent},
            {"non-workday-event", DTOffset::NeverWorkdaysNextEvent}};
        const auto it = limits.find(options["--limit"][0]);
        if (it == limits.end()) return UsageError(io, "unknown workday limit " + options["--limit"][0]);
        schedule.SetWorkdayLimit(it->second);
    }
    if (options.count("--offset")) {
        Interval offset(Interval::Days, 0);
        if (!ParseInterval(options["--offset"][0], options["--offset"][1], offset))
            return UsageError(io, "--offset takes a signed count and a unit");
        schedule.SetOffset(offset);
    }
    if (options.count("--times")) {
        long long n = 0;
        if (!ParseInt(options["--times"][0], n) || n < 1 || n > 100000)
            return UsageError(io, "--times takes 1 to 100000");
        schedule.SetInstances(static_cast<std::int32_t>(n));
    }
    if (options.count("--until")) {
        const COleDateTime until = COleDateTime::ParseIso(options["--until"][0]);
        if (!until.IsValid()) return UsageError(io, "--until takes \"YYYY-MM-DD\"");
        schedule.SetUntil(until);
    }
    schedule.EndChange();

    for (long long printed = 0; printed < count && schedule.HasScheduledEvent(); ++printed) {
        io.out << schedule.GetPostOffset().ToIsoString().substr(0, 16) << "\n";
        schedule.NextInstance();
    }
    return 0;
}

} // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Io io{out, err};
    if (args.empty()) return UsageError(io, "missing command");
    const std::string command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "help") {
        io.out << kUsage;
        return 0;
    }
    // "Now" is read through one clock; --now sets it.
    FixedNowClock clock(COleDateTime::GetCurrentTime());
    ScopedClock scoped(clock);
    if (command == "check") return Check(io, rest);
    if (command == "list") return List(io, rest);
    if (command == "upcoming") return Upcoming(io, rest, clock);
    if (command == "next") return Next(io, rest, clock);
    if (command == "convert") return Convert(io, rest);
    if (command == "export-ics") return ExportIcs(io, rest);
    if (command == "import-ics") return ImportIcs(io, rest);
    if (AlarmScript::IsEditCommand(command)) return Edit(io, args);
    if (command == "pause" || command == "resume") return PauseOrResume(io, args);
    if (command == "simulate") return Simulate(io, rest, clock);
    if (command == "preview") return Preview(io, rest, clock);
    return UsageError(io, "unknown command " + command);
}
