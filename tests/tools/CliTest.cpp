// belvane-cli in the same process: what each command prints, on which stream,
// and its exit code. tests/tools/cli_test.sh runs the built program end to end.

#include "Cli.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

Outcome Cli(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunCli(args, out, err);
    return {code, out.str(), err.str()};
}

constexpr const char* kAlarms = R"(<?xml version="1.0" encoding="UTF-8"?>
<document_belvane belvane="1.0.0.0" version="10"><workdays/><alarms>
<alarm version="30"><name>Once</name><chronos><event_datetime_base>5 March 2024 15:40</event_datetime_base>
<duration type="instances" number="1"/></chronos><delete_when_inactive value="yes"/></alarm>
<alarm version="30"><name>Stretch</name><chronos><event_datetime_base>5 March 2024 15:00</event_datetime_base>
<repeat magnitude="5" type="minutes"/><duration type="forever"/></chronos><expiration magnitude="10" type="minutes"/></alarm>
<alarm version="30" template="yes"><name>Template</name></alarm>
</alarms></document_belvane>
)";

class CliTest : public ::testing::Test {
protected:
    CliTest() { TestSupport::WriteFile(file, kAlarms); }
    TestSupport::TempDir dir{"belvane-cli"};
    const std::string file = (dir / "a.alarm").string();
};

TEST_F(CliTest, UsageErrorsExitWithTwoAndExplainOnTheErrorStream) {
    const std::vector<std::vector<std::string>> cases = {{},
                                                         {"frobnicate"},
                                                         {"check"},
                                                         {"list", file, "--sorted"},
                                                         {"upcoming", file, "--count", "many"},
                                                         {"simulate", file, "--from", "2024-03-05 15:00:00"},
                                                         {"preview", "--every", "2", "fortnights"}};
    for (const auto& args : cases) {
        const Outcome run = Cli(args);
        const std::string name = args.empty() ? "(nothing)" : args[0];
        EXPECT_EQ(run.code, 2) << name;
        EXPECT_TRUE(run.out.empty()) << name;
        EXPECT_NE(run.err.find("usage: belvane-cli"), std::string::npos) << name;
    }
}

TEST_F(CliTest, AMissingOrRejectedFileExitsWithOneAndNamesIt) {
    const std::string missing = (dir / "missing.alarm").string();
    Outcome run = Cli({"check", missing});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "belvane-cli: " + missing + ": no such file\n");
    const std::string newer = (dir / "newer.alarm").string();
    TestSupport::WriteFile(newer, R"(<document_belvane version="11"/>)");
    run = Cli({"list", newer});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find(newer), std::string::npos);
}

TEST_F(CliTest, ListShowsAlarmsAndTemplatesApart) {
    Outcome run = Cli({"list", file});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "Once\t2024-03-05 15:40\t2024-03-05 15:40\t\t1 event\n"
                       "Stretch\t2024-03-05 15:00\t2024-03-05 15:00\t\tForever\n");
    run = Cli({"list", file, "--templates"});
    EXPECT_EQ(run.out, "Template\t\t\t\t1 event\n");
}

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
    EXPECT_EQ(TestSupport::ReadFile(file), kAlarms);
}

TEST_F(CliTest, AScheduleThatCanFindNoEventFiresNothingAndIsReported) {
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
    Outcome run = Cli({"simulate", never, "--from", "2024-03-05 14:00:00", "--to", "2024-03-09 18:00:00",
                       "--answer", "snooze"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "");
    run = Cli({"check", never});
    EXPECT_EQ(run.out, never + ": Alarm \"Never\": no event can be found (conflicting criteria).\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"upcoming", never, "--now", "2024-03-05 14:00:00"},
          std::vector<std::string>{"upcoming", never, "--alarm", "Never", "--edit"}}) {
        run = Cli(args);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.out, "Never\tno event can be found (conflicting criteria)\n") << args.back();
    }
}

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

} // namespace
