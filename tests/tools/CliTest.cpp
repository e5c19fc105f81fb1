// belvane-cli in the same process: what each command prints, on which stream,
// and its exit code. tests/tools/cli_test.sh runs the built program end to end.

#include "Cli.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include "AlarmFile.h"
#include "InstanceChannel.h"
#include "LocalSocket.h"
#include "UserMessages.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <thread>

namespace {

// The exit code together with everything written to each stream.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// Calls RunCli with in-memory streams so that tests can compare output exactly. The first argument
// is the command itself, for example "check".
Outcome Cli(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunCli(args, out, err);
    return {code, out.str(), err.str()};
}

// Three entries. Once fires at 15:40 one time and is deleted when inactive. Stretch repeats every
// 5 minutes from 15:00 forever and expires after 10 minutes. Template is a template, so it is
// listed only with --templates.
constexpr const char* kAlarms = R"(<?xml version="1.0" encoding="UTF-8"?>
<document_belvane belvane="1.0.0.0" version="10"><workdays/><alarms>
<alarm version="30"><name>Once</name><chronos><event_datetime_base>5 March 2024 15:40</event_datetime_base>
<duration type="instances" number="1"/></chronos><delete_when_inactive value="yes"/></alarm>
<alarm version="30"><name>Stretch</name><chronos><event_datetime_base>5 March 2024 15:00</event_datetime_base>
<repeat magnitude="5" type="minutes"/><duration type="forever"/></chronos><expiration magnitude="10" type="minutes"/></alarm>
<alarm version="30" template="yes"><name>Template</name></alarm>
</alarms></document_belvane>
)";

// Each test gets its own temporary folder holding a fresh copy of kAlarms, so an edit in one test
// never reaches another.
class CliTest : public ::testing::Test {
protected:
    CliTest() { TestSupport::WriteFile(file, kAlarms); }
    TestSupport::TempDir dir{"belvane-cli"};
    // Declared after dir, so dir is constructed first and file can be built from it.
    const std::string file = (dir / "a.alarm").string();
};

TEST_F(CliTest, UsageErrorsExitWithTwoAndExplainOnTheErrorStream) {
    // Each case must fail as a usage error: no command, an unknown command, check without a file,
    // an unknown option, a count that is no number, simulate with only --from, and an unknown
    // unit.
    const std::vector<std::vector<std::string>> cases = {{},
                                                         {"frobnicate"},
                                                         {"check"},
                                                         {"list", file, "--sorted"},
                                                         {"upcoming", file, "--count", "many"},
                                                         {"simulate", file, "--from", "2024-03-05 15:00:00"},
                                                         {"preview", "--every", "2", "fortnights"}};
    for (const auto& args : cases) {
        const Outcome run = Cli(args);
        // An empty argument list has no args[0], so it is labelled by hand for the failure
        // message.
        const std::string name = args.empty() ? "(nothing)" : args[0];
        EXPECT_EQ(run.code, 2) << name;
        EXPECT_TRUE(run.out.empty()) << name;
        // The usage text goes to the error stream, and stdout stays empty.
        EXPECT_NE(run.err.find("usage: belvane-cli"), std::string::npos) << name;
    }
}

// A file that cannot be read gives exit code 1, not the 2 of a usage error. The message names the
// path.
TEST_F(CliTest, AMissingOrRejectedFileExitsWithOneAndNamesIt) {
    const std::string missing = (dir / "missing.alarm").string();
    Outcome run = Cli({"check", missing});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "belvane-cli: " + missing + ": no such file\n");
    const std::string newer = (dir / "newer.alarm").string();
    // A document whose version is 11, above the 10 that the other files carry, must be rejected.
    TestSupport::WriteFile(newer, R"(<document_belvane version="11"/>)");
    run = Cli({"list", newer});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find(newer), std::string::npos);
}

TEST_F(CliTest, ListShowsAlarmsAndTemplatesApart) {
    Outcome run = Cli({"list", file});
    EXPECT_EQ(run.code, 0);
    // The output has one tab-separated line per alarm, in file order. The fourth column is empty
    // for both alarms. Once ends with "1 event" and Stretch with "Forever".
    EXPECT_EQ(run.out, "Once\t2024-03-05 15:40\t2024-03-05 15:40\t\t1 event\n"
                       "Stretch\t2024-03-05 15:00\t2024-03-05 15:00\t\tForever\n");
    // Only the template is listed, with its time columns empty.
    run = Cli({"list", file, "--templates"});
    EXPECT_EQ(run.out, "Template\t\t\t\t1 event\n");
}

// Between 15:32 and 15:41, Stretch's missed events are all handled at the start time: the older
// ones are reported as skip, followed by one fire. Later events fire at their own minute. Once
// fires at 15:40 and is then deleted.
TEST_F(CliTest, SimulateSkipsStaleEventsFiresTheRestAndNeverWrites) {
    const Outcome run =
        Cli({"simulate", file, "--from", "2024-03-05 15:32:00", "--to", "2024-03-05 15:41:00"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "2024-03-05 15:32:00\tskip\tStretch\n"
                       "2024-03-05 15:32:00\tskip\tStretch\n"
                       "2024-03-05 15:32:00\tskip\tStretch\n"
                       "2024-03-05 15:32:00\tskip\tStretch\n"
                       "2024-03-05 15:32:00\tskip\tStretch\n"
                       "2024-03-05 15:32:00\tfire\tStretch\n"
                       "2024-03-05 15:35:00\tfire\tStretch\n"
                       "2024-03-05 15:40:00\tfire\tOnce\n"
                       "2024-03-05 15:40:00\tfire\tStretch\n"
                       "2024-03-05 15:40:00\tdelete\tOnce\n");
    // The file must be unchanged byte for byte. The deletion of Once and Stretch's progress exist
    // only inside the simulation.
    EXPECT_EQ(TestSupport::ReadFile(file), kAlarms);
}

TEST_F(CliTest, AScheduleThatCanFindNoEventFiresNothingAndIsReported) {
    // All seven weekdays are marked as workdays, and the alarm asks for the next non-workday, so
    // no event can exist.
    const std::string never = (dir / "never.alarm").string();
    // Every weekday a work weekday: "next non-workday" never comes.
    TestSupport::WriteFile(
        never, std::string(R"(<?xml version="1.0" encoding="UTF-8"?>)") +
                   "<document_belvane belvane=\"1.0.0.0\" version=\"10\"><workdays><work_weekdays>"
                   "<sun/><mon/><tue/><wed/><thu/><fri/><sat/></work_weekdays></workdays><alarms>"
                   "<alarm version=\"30\"><name>Never</name><chronos>"
                   "<event_datetime_base>5 March 2024 15:00</event_datetime_base>"
                   "<repeat magnitude=\"1\" type=\"days\"/>"
                   "<workdays value=\"Never workdays (next non-workday)\"/>"
                   "<duration type=\"forever\"/></chronos></alarm></alarms></document_belvane>");
    // Over four days, even with the answer snooze, nothing fires and nothing is printed. An alarm
    // without events is not an error for simulate, so the exit code is 0.
    Outcome run = Cli({"simulate", never, "--from", "2024-03-05 14:00:00", "--to", "2024-03-09 18:00:00",
                       "--answer", "snooze"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "");
    // check reports the conflict on stdout, prefixed with the file's path.
    run = Cli({"check", never});
    EXPECT_EQ(run.out, never + ": Alarm \"Never\": no event can be found (conflicting criteria).\n");
    // upcoming prints the same single line whether it is given a fixed --now or --alarm with
    // --edit, and exits with 0.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"upcoming", never, "--now", "2024-03-05 14:00:00"},
          std::vector<std::string>{"upcoming", never, "--alarm", "Never", "--edit"}}) {
        run = Cli(args);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.out, "Never\tno event can be found (conflicting criteria)\n") << args.back();
    }
}

// The first convert writes a copy that lists the same as the source. The second must refuse to
// overwrite it, so the target keeps "mine".
TEST_F(CliTest, ConvertNeverOverwritesAnExistingFile) {
    const std::string target = (dir / "b.alarm").string();
    ASSERT_EQ(Cli({"convert", file, target}).code, 0);
    EXPECT_EQ(Cli({"list", target}).out, Cli({"list", file}).out);
    TestSupport::WriteFile(target, "mine");
    const Outcome run = Cli({"convert", file, target});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "belvane-cli: " + target + ": already exists; it is not overwritten\n");
    EXPECT_EQ(TestSupport::ReadFile(target), "mine");
}

// A file with a default template and two alarms of the same name, far enough
// ahead that the real time of the run does not matter.
constexpr const char* kScripted = R"(<?xml version="1.0" encoding="UTF-8"?>
<document_belvane belvane="1.0.0.0" version="10"><workdays/><alarms>
<alarm version="30" template="yes" default_template="yes"><name>Quiet</name><media type="none"/>
<expiration magnitude="15" type="minutes"/></alarm>
<alarm version="30"><name>Tea</name><chronos><event_datetime_base>1 June 2099 16:00</event_datetime_base>
<repeat magnitude="1" type="days"/><duration type="forever"/></chronos></alarm>
<alarm version="30"><name>Tea</name><chronos><event_datetime_base>2 June 2099 09:00</event_datetime_base>
<duration type="instances" number="1"/></chronos></alarm>
</alarms></document_belvane>
)";

// While the test runs, HOME and the XDG folders point into home, and the alarm file lives there
// too. kScripted holds the default template Quiet and two alarms named Tea.
class CliEditTest : public ::testing::Test {
protected:
    CliEditTest() { TestSupport::WriteFile(file, kScripted); }
    // Parses the file afresh each time. A failed read fails the test but still returns the list.
    AlarmList Read() const {
        AlarmList alarms;
        RecordingMessageSink sink;
        EXPECT_TRUE(AlarmFile::ReadFromXML(alarms, file, sink));
        return alarms;
    }
    TestSupport::TestHome home{"belvane-cli-edit"};
    // Declared after home, so the private folders exist before the path is formed.
    const std::string file = (home.path() / "s.alarm").string();
};

// The values given override the default template, and everything else comes from it. For example,
// the 15-minute expiration is not given, so it comes from Quiet.
TEST_F(CliEditTest, AddMakesTheAlarmFromTheDefaultTemplateWithTheValuesGiven) {
    const Outcome run = Cli({"add", file, "--name", "Stand up", "--at", "2099-06-01 10:30", "--every", "2", "hours",
                             "--times", "3", "--message", "Stretch & walk <now>", "--beep", "440", "200"});
    ASSERT_EQ(run.code, 0) << run.err;
    const AlarmList alarms = Read();
    // The list holds four entries: Quiet, the two Tea alarms and the new one, which is appended
    // last.
    ASSERT_EQ(alarms.size(), 4u);
    const CAlarm& added = *alarms.back();
    EXPECT_EQ(added.name, "Stand up");
    EXPECT_FALSE(added.is_template);
    EXPECT_EQ(added.message, "Stretch & walk <now>");
    EXPECT_EQ(added.media.type, CAlarm::MediaBeep);
    EXPECT_EQ(added.media.frequency_hz, 440u);
    EXPECT_EQ(added.media.duration_ms, 200u);
    EXPECT_EQ(added.expiration, Interval(Interval::Minutes, 15)); // from the template
    EXPECT_EQ(added.chronos.GetPostOffset(), COleDateTime(2099, 6, 1, 10, 30, 0));
    EXPECT_EQ(added.chronos.GetRepeat(), Interval(Interval::Hours, 2));
    EXPECT_EQ(added.chronos.GetNumber(), 3);

    // The JSON listing leaves out templates, so the new alarm is third, at index 2.
    const nlohmann::json listed = nlohmann::json::parse(Cli({"list", file, "--json"}).out);
    ASSERT_EQ(listed["alarms"].size(), 3u);
    const auto& last = listed["alarms"][2];
    EXPECT_EQ(last["name"], "Stand up");
    // Only the first 19 characters are compared, because the time ends with the local offset.
    EXPECT_EQ(last["next"].get<std::string>().substr(0, 19), "2099-06-01T10:30:00");
    EXPECT_EQ(last["events"], (nlohmann::json{{"kind", "times"}, {"left", 3}}));
    EXPECT_EQ(last["repeat"], (nlohmann::json{{"every", 2}, {"unit", "hours"}}));
}

TEST_F(CliEditTest, EditsFindTheirAlarmByNameAndIndexAndChangeNothingWhenRefused) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string error; // part of the one line on stderr
    };
    // Each case gives the expected exit code (1 for a wrong value, 2 for a usage error) and a part
    // of the stderr line. The ambiguous "Tea" lists its matches in file order, and a template such
    // as Quiet is never found by name.
    const std::vector<Case> refused = {
        {{"skip", file, "--alarm", "Tea"}, 1, "2 alarms are named \"Tea\" (--index 1: next 2099-06-01 16:00, "
                                              "--index 2: next 2099-06-02 09:00); say which with --index N"},
        {{"remove", file, "--alarm", "Coffee"}, 1, "no alarm named \"Coffee\""},
        {{"remove", file, "--alarm", "Quiet"}, 1, "no alarm named \"Quiet\""}, // a template is never meant
        {{"skip", file, "--alarm", "Tea", "--index", "3"}, 1, "--index 3 is out of range"},
        {{"cancel-snooze", file, "--alarm", "Tea", "--index", "1"}, 1, "\"Tea\" is not snoozing"},
        {{"add", file, "--name", "Past", "--at", "2001-01-01 10:00"}, 1, "2001-01-01 10:00 has passed"},
        {{"add", file, "--name", "X", "--at", "2099-01-01 10:00", "--from-template", "Loud"}, 1,
         "no template named \"Loud\""},
        {{"add", file, "--name", "X"}, 2, "add needs --name NAME and --at"},
        // A date that does not exist is a wrong value, told in one line, not a usage error.
        {{"add", file, "--name", "X", "--at", "tomorrow"}, 1, "belvane-cli: --at \"tomorrow\" is no date and time"},
        {{"add", file, "--name", "X", "--at", "2099-02-30 10:00"}, 1, "--at \"2099-02-30 10:00\" is no date and time"},
        {{"add", file, "--name", "X", "--at", "2099-01-01 10:00", "--every", "1", "days", "--until", "2099-13-01"},
         1, "--until \"2099-13-01\" is no date"},
        {{"add", file, "--name", "X", "--at", "2099-01-01 10:00", "--times", "2", "--forever"}, 2, "give one of"},
        {{"add", file, "--name", "X", "--at", "2099-01-01 10:00", "--every", "1", "workdays"}, 2, "--every takes"},
        {{"snooze", file, "--alarm", "Tea", "--for", "1", "months"}, 2, "snooze needs --for"},
        {{"skip", file, "--alarm", "Tea", "--index", "0"}, 2, "--index takes"},
        {{"skip", file}, 2, "--alarm NAME is missing"},
    };
    // Each refusal must exit with the expected code and show its message. A value error must fit
    // on one line, and the file must stay unchanged.
    for (const Case& c : refused) {
        const Outcome run = Cli(c.args);
        EXPECT_EQ(run.code, c.code) << c.args[0] << " " << c.error;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        if (c.code == 1) {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        }
        EXPECT_EQ(TestSupport::ReadFile(file), kScripted) << c.error;
    }

    // --index counts only the non-template alarms of that name. Index 1 is the daily Tea, at
    // alarms[1] after Quiet, and skip moves it from 2099-06-01 16:00 to 2099-06-02 16:00. Index 2
    // is the one-time Tea, which gets snoozed.
    ASSERT_EQ(Cli({"skip", file, "--alarm", "Tea", "--index", "1"}).code, 0);
    ASSERT_EQ(Cli({"snooze", file, "--alarm", "Tea", "--index", "2", "--for", "5", "minutes"}).code, 0);
    AlarmList alarms = Read();
    EXPECT_EQ(alarms[1]->chronos.GetPostOffset(), COleDateTime(2099, 6, 2, 16, 0, 0));
    EXPECT_TRUE(alarms[2]->chronos.IsSnoozing());
    // The snooze runs for five minutes from the real current time, well before 2099, so next names
    // the snoozed Tea.
    const nlohmann::json next = nlohmann::json::parse(Cli({"next", file, "--json"}).out);
    EXPECT_EQ(next["next"]["name"], "Tea");
    EXPECT_EQ(next["next"]["snoozed"], true);

    // After the snooze is cancelled and the daily Tea removed, two entries remain: Quiet and the
    // one-time Tea, whose event is 2099-06-02 09:00.
    ASSERT_EQ(Cli({"cancel-snooze", file, "--alarm", "Tea", "--index", "2"}).code, 0);
    ASSERT_EQ(Cli({"remove", file, "--alarm", "Tea", "--index", "1"}).code, 0);
    alarms = Read();
    ASSERT_EQ(alarms.size(), 2u);
    EXPECT_FALSE(alarms[1]->chronos.IsSnoozing());
    EXPECT_EQ(Cli({"next", file}).out, "Tea\t2099-06-02 09:00\n");
}

// The file is edited with a command it must refuse. The message points to convert, and the bytes
// stay as they were.
TEST_F(CliEditTest, AnOlderFileIsNotEdited) {
    const std::string legacy = (home.path() / "old.alm").string();
    TestSupport::WriteFile(legacy, "not even a real one");
    const Outcome run = Cli({"skip", legacy, "--alarm", "Tea"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("convert it with belvane-cli convert first"), std::string::npos);
    EXPECT_EQ(TestSupport::ReadFile(legacy), "not even a real one");
}

TEST_F(CliEditTest, JsonOfCheckAndUpcomingKeepsItsShape) {
    // --count applies to each alarm, and events are listed alarm by alarm. The daily Tea gives
    // June 1 and June 2 at 16:00, and the one-time Tea gives June 2 at 09:00. That makes three
    // events, with the daily's second event at index 1.
    nlohmann::json upcoming =
        nlohmann::json::parse(Cli({"upcoming", file, "--json", "--count", "2", "--now", "2099-06-01 12:00:00"}).out);
    ASSERT_EQ(upcoming["events"].size(), 3u);
    EXPECT_EQ(upcoming["events"][1]["time"].get<std::string>().substr(0, 16), "2099-06-02T16:00");
    // The local offset closes every time: "+HH:MM" or "-HH:MM".
    const std::string time = upcoming["events"][0]["time"];
    // Each time has 25 characters: 19 for the local time, from "2099-06-01T16:00:00", and 6 for
    // the offset.
    ASSERT_EQ(time.size(), 25u);
    EXPECT_TRUE(time[19] == '+' || time[19] == '-');
    // On a file without problems, check gives empty arrays in both fields.
    const nlohmann::json check = nlohmann::json::parse(Cli({"check", file, "--json"}).out);
    EXPECT_EQ(check, (nlohmann::json{{"file", file}, {"messages", nlohmann::json::array()},
                                     {"noEventFound", nlohmann::json::array()}}));
}

// export-ics writes what iCalendar gives exactly and names the rest; import-ics
// adds the calendar's entries to a file, and a text that is no calendar changes nothing.
TEST_F(CliEditTest, IcalendarExportAndImportGoThroughTheFileAndNameWhatTheyLeaveOut) {
    // One alarm fires on the last Friday of each month, twelve times. The other is limited to
    // workdays, which has no iCalendar form.
    TestSupport::WriteFile(file, R"xml(<?xml version="1.0" encoding="UTF-8"?>
<document_belvane belvane="1.0.0.0" version="10"><workdays/><alarms>
<alarm version="30" template="yes" default_template="yes"><name>Quiet</name><media type="none"/>
<expiration magnitude="15" type="minutes"/></alarm>
<alarm version="30"><name>Last Friday</name><message>Report</message><chronos>
<event_datetime_base>26 June 2099 16:00</event_datetime_base><repeat magnitude="1" type="months"/>
<constraints><weekdays><fri/></weekdays><weeks_of_month><last/></weeks_of_month></constraints>
<duration type="instances" number="12"/></chronos></alarm>
<alarm version="30"><name>Workdays</name><chronos><event_datetime_base>1 June 2099 09:00</event_datetime_base>
<workdays value="Only workdays (next workday)"/><duration type="forever"/></chronos></alarm>
</alarms></document_belvane>
)xml");
    const std::string ics = (home.path() / "out.ics").string();
    const Outcome exported = Cli({"export-ics", file, ics});
    ASSERT_EQ(exported.code, 0) << exported.err;
    EXPECT_NE(exported.err.find("\"Workdays\" is not exported: it is limited to workdays"), std::string::npos)
        << exported.err;
    const std::string text = TestSupport::ReadFile(ics);
    // In iCalendar, BYDAY=-1FR means the last Friday of the month, and COUNT=12 carries the twelve
    // instances.
    EXPECT_NE(text.find("RRULE:FREQ=MONTHLY;COUNT=12;BYDAY=-1FR"), std::string::npos) << text;
    EXPECT_NE(text.find("SUMMARY:Last Friday"), std::string::npos);
    EXPECT_NE(text.find("DESCRIPTION:Report"), std::string::npos);

    // A second export to the same path is refused, and the earlier text stays.
    const Outcome again = Cli({"export-ics", file, ics});
    EXPECT_EQ(again.code, 1);
    EXPECT_NE(again.err.find("already exists"), std::string::npos);
    EXPECT_EQ(TestSupport::ReadFile(ics), text);

    // Before the import, this is the listing for one alarm. After it, two alarms share the name,
    // so the same twelve lines appear twice.
    const std::string before = Cli({"upcoming", file, "--alarm", "Last Friday", "--count", "12"}).out;
    const Outcome imported = Cli({"import-ics", ics, file});
    ASSERT_EQ(imported.code, 0) << imported.err;
    const AlarmList alarms = Read();
    ASSERT_EQ(alarms.size(), 4u);
    EXPECT_EQ(alarms.back()->name, "Last Friday");
    EXPECT_EQ(alarms.back()->message, "Report");
    EXPECT_FALSE(alarms.back()->is_template);
    // The calendar carries neither media nor expiration, so both come from the default template
    // Quiet.
    EXPECT_EQ(alarms.back()->media.type, CAlarm::MediaNone);                // from the default template
    EXPECT_EQ(alarms.back()->expiration, Interval(Interval::Minutes, 15)); // likewise
    // Both alarms of that name give the same twelve events.
    const std::string after = Cli({"upcoming", file, "--alarm", "Last Friday", "--count", "12"}).out;
    EXPECT_EQ(after, before + before);

    const std::string bad = (home.path() / "bad.ics").string();
    // The text is a lone VEVENT without an enclosing calendar, and the import must reject it as a
    // whole.
    TestSupport::WriteFile(bad, "BEGIN:VEVENT\r\nSUMMARY:x\r\nEND:VEVENT\r\n");
    const std::string saved = TestSupport::ReadFile(file);
    const Outcome rejected = Cli({"import-ics", bad, file});
    EXPECT_EQ(rejected.code, 1);
    EXPECT_NE(rejected.err.find("nothing was imported"), std::string::npos) << rejected.err;
    EXPECT_EQ(TestSupport::ReadFile(file), saved);

    // A file held by something that does not answer is left to it.
    Brask::FileClaim held;
    // The claim is now taken, and no instance listens to be asked, so import-ics must refuse and
    // leave the file as saved.
    ASSERT_EQ(held.Claim(file), Brask::FileClaim::Result::Taken);
    const Outcome busy = Cli({"import-ics", ics, file});
    EXPECT_EQ(busy.code, 1);
    EXPECT_NE(busy.err.find("that does not answer"), std::string::npos) << busy.err;
    EXPECT_EQ(TestSupport::ReadFile(file), saved);
}

// A name is bytes: one that is no UTF-8 still gives JSON a script can read.
TEST_F(CliEditTest, JsonOfANameThatIsNoUtf8IsStillJson) {
    // 0xff cannot start any UTF-8 sequence, yet the name is stored as given.
    ASSERT_EQ(Cli({"add", file, "--name", "Tea\xff", "--at", "2099-06-01 10:30"}).code, 0);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"list", file, "--json"},
                                                 {"upcoming", file, "--json", "--alarm", "Tea\xff"}}) {
        const Outcome run = Cli(args);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.out.find("Tea\xef\xbf\xbd"), std::string::npos) << run.out; // U+FFFD
        // Both list and upcoming must produce text that parses as JSON.
        EXPECT_TRUE(nlohmann::json::accept(run.out)) << run.out;
    }
}

} // namespace

// pause and resume go to every running Belvane: one that takes the request and
// gives no answer may not have done it, and the caller hears so.
TEST_F(CliEditTest, PauseSaysWhenAnInstanceDidNotAnswer) {
    // With no instance listening in the private instance folder, pause has nobody to ask and exits
    // with 1.
    const Outcome none = Cli({"pause"});
    EXPECT_EQ(none.code, 1);
    EXPECT_NE(none.err.find("no running Belvane answered"), std::string::npos) << none.err;

    // An instance that is hung: its socket takes the connection, nobody reads it.
    Platform::LocalListener hung;
    // This socket accepts connections at the system level, but nothing reads them, so the CLI must
    // give up after its wait and say so.
    ASSERT_TRUE(hung.Listen(Brask::InstanceFolder() + "/instance-1"));
    const Outcome silent = Cli({"pause"});
    EXPECT_EQ(silent.code, 1);
    EXPECT_NE(silent.err.find("did not answer in time"), std::string::npos) << silent.err;
}

// An edit goes to every running Belvane at once: a hung instance (here the
// oldest) does not keep it from the one that has the file, whose answer counts.
TEST_F(CliEditTest, AHungInstanceDoesNotKeepAnEditFromTheOneWithTheFile) {
    // The hung listener takes instance-1 and is then backdated one hour, so that it counts as the
    // older instance.
    Platform::LocalListener hung;
    ASSERT_TRUE(hung.Listen(Brask::InstanceFolder() + "/instance-1"));
    // The older of the two for certain (sockets made within one tick of the clock look alike).
    std::filesystem::last_write_time(hung.Path(),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    // With the file claimed and a listener at instance-2, this instance is the one that holds the
    // file.
    Brask::FileClaim held; // the holder's claim of the file
    ASSERT_EQ(held.Claim(file), Brask::FileClaim::Result::Taken);
    Platform::LocalListener holder;
    ASSERT_TRUE(holder.Listen(Brask::InstanceFolder() + "/instance-2"));
    std::string request;
    // Accepts within 10 seconds, checking every 5 ms, then reads one request line. It replies with
    // a ScriptReply whose code is 0 and whose output the CLI must print as its own.
    std::thread answering([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::optional<Platform::LocalConnection> caller;
        while (!caller && std::chrono::steady_clock::now() < until) {
            caller = holder.Accept();
            if (!caller) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (caller && caller->ReadLine(request, Brask::kChannelLineLimit, 5000) == Platform::LocalConnection::Read::Line)
            (void)caller->WriteAll(Brask::ScriptReply{0, "done by the holder\n", ""}.Line() + "\n", 5000);
    });
    // The CLI reaches the holder even though the hung instance never answers. The join comes
    // before the checks, so the request has been captured.
    const Outcome edit = Cli({"add", file, "--name", "Tea", "--at", "2099-06-01 10:30"});
    answering.join();
    EXPECT_EQ(edit.code, 0) << edit.err;
    EXPECT_EQ(edit.out, "done by the holder\n");
    // rfind from position 0 checks that the request starts with "SCRIPT ".
    EXPECT_EQ(request.rfind("SCRIPT ", 0), 0u) << request;
}
