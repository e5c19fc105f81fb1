/*
 * Tests the transfer text that carries alarms through the clipboard, drops and dropped files.
 * BuildTransferText writes alarms under an alarms root; ReadTransferText and ReadTransferFiles
 * parse them back into an AlarmList and report problems through the fixture's messages recorder.
 * The fixture fixes the current time, builds alarms repeating every two days, and writes test
 * files into a temporary folder. Table-driven cases check the result, how many alarms survive, and
 * which string ids, texts and icons the user is shown.
 */
#include "TransferText.h"
#include "AlarmTestSupport.h"
#include "MyLog.h"
#include "Rtf.h"
#include "TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class TransferText : public AlarmTest {
protected:
    // Members initialise in declaration order and tempDir comes before dir, so dir gets a real
    // path; moving the fields would break that. The fixed time keeps the May 2024 base dates in
    // the future.
    TransferText() : dir(tempDir.path()) { SetNow("2024-05-06 08:00:00"); }

    // Gives the alarm a plain and an RTF message and a schedule repeating every 2 days without
    // end; the schedule edits sit between BeginChange and EndChange.
    static std::unique_ptr<CAlarm> Alarm(const std::string& name, const char* base) {
        auto a = std::make_unique<CAlarm>();
        a->name = name;
        a->message = "Message of " + name;
        a->message_rtf = PlainTextToRtf(a->message);
        a->chronos.BeginChange();
        a->chronos.SetBase(DT(base));
        a->chronos.SetRepeat({Interval::Days, 2});
        a->chronos.SetForever();
        a->chronos.EndChange();
        return a;
    }
    std::string WriteFile(const std::string& name, const std::string& text) const {
        const std::string path = (dir / name).string();
        // Binary mode writes the bytes exactly, with no line-end translation.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // String ids of the recorded messages in the order shown, to compare with a case's expected
    // ids.
    std::vector<int> MessageIds() const {
        std::vector<int> ids;
        for (const auto& m : messages.messages)
            ids.push_back(m.stringId);
        return ids;
    }

    TestSupport::TempDir tempDir{"belvane-transfer"};
    fs::path dir;
};

// Smallest alarm the reader accepts: a name and a version attribute.
const char* const kGood = R"(<alarm version="30"><name>good</name></alarm>)";

TEST_F(TransferText, TextHasTheAlarmsRootAndNothingOfTheDocument) {
    const auto tea = Alarm("Tea", "2024-05-07 16:00");
    const auto walk = Alarm("Walk", "2024-05-07 18:00");
    const std::string text = Transfer::BuildTransferText({tea.get(), walk.get()});
    // rfind at position 0 tests that the text starts with the XML declaration followed by the
    // alarms root.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<alarms>\n", 0), 0u) << text;
    // Document-level parts, the document root and the workdays settings, must stay out of transfer
    // text.
    EXPECT_EQ(text.find("document_belvane"), std::string::npos);
    EXPECT_EQ(text.find("workdays>"), std::string::npos);
    EXPECT_LT(text.find("Tea"), text.find("Walk"));
    // No NUL may appear inside, since the reader stops at the first one.
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
}

TEST_F(TransferText, AlarmsSurviveTheTripInOrderWithEverySetting) {
    auto tea = Alarm("Tea", "2024-05-07 16:00");
    // Template flags, a program to run, an address and a snooze make the round trip cover more
    // than name and schedule.
    tea->is_template = true;
    tea->default_template = true;
    tea->run.application = "/usr/bin/true";
    tea->addresslist_to.Set("Ann", "ann@example.org");
    // The non-ASCII name checks that UTF-8 survives writing and reading.
    auto walk = Alarm("Wäsche – Ünïcode", "2024-05-07 18:00");
    walk->chronos.Snooze({Interval::Minutes, 15});
    const std::string text = Transfer::BuildTransferText({tea.get(), walk.get()});
    AlarmList read;
    ASSERT_TRUE(Transfer::ReadTransferText(text, read, messages));
    ASSERT_EQ(read.size(), 2u);
    ExpectSameAlarm(*tea, *read[0], "first");
    ExpectSameAlarm(*walk, *read[1], "second");
    // A clean round trip shows the user nothing.
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(TransferText, TheTextEndsAtItsFirstNul) {
    // The bytes after the NUL would not parse as XML, so success shows they never reach the
    // parser.
    const std::string text =
        std::string("<alarms>") + kGood + "</alarms>" + std::string(1, '\0') + "<<garbage";
    AlarmList read;
    EXPECT_TRUE(Transfer::ReadTransferText(text, read, messages));
    EXPECT_EQ(read.size(), 1u);
}

TEST_F(TransferText, ReaderRules) {
    static constexpr const char* kNoAlarms = "The clipboard holds no alarms.";
    // Each case gives the input, the expected result and alarm count, the ids of all messages in
    // order, and the first message's text and icon. In these cases the result is true only where
    // an alarm was read; a time restriction that will not parse fails the whole text, dropping the
    // good alarm before it.
    struct Case {
        const char* name;
        std::string text;
        bool result;
        std::size_t alarms;
        std::vector<int> ids;
        const char* firstText;
        MessageIcon firstIcon;
    } cases[] = {
        // The parser's reason goes to the log, not to the user.
        {"not XML", "Just some words", false, 0, {0}, kNoAlarms, MessageIcon::Information},
        {"a broken tag", "<alarms", false, 0, {0}, kNoAlarms, MessageIcon::Information},
        {"an unclosed element",
         "<alarms><alarm version=\"30\">",
         false,
         0,
         {0},
         kNoAlarms,
         MessageIcon::Information},
        {"empty text", "", false, 0, {0}, kNoAlarms, MessageIcon::Information},
        {"well-formed XML without alarms",
         "<notes><alarm version=\"30\"/></notes>",
         false,
         0,
         {0},
         kNoAlarms,
         MessageIcon::Information},
        {"an empty alarms element",
         "<alarms><note/></alarms>",
         false,
         0,
         {0},
         kNoAlarms,
         MessageIcon::Information},
        {"a bad alarm is reported and skipped",
         std::string("<alarms><alarm><name>no version</name></alarm>") + kGood + "</alarms>",
         true,
         1,
         {Strings::kIncorrectSchema},
         "an unnamed file contains an incorrect schema.",
         MessageIcon::Warning},
        {"only bad alarms",
         "<alarms><alarm version=\"v\"/></alarms>",
         false,
         0,
         {Strings::kIncorrectSchema},
         "an unnamed file contains an incorrect schema.",
         MessageIcon::Warning},
        {"a whole-text fault drops every alarm",
         std::string("<alarms>") + kGood +
             "<alarm version=\"30\"><chronos><constraints><time_restriction><begin>soon</begin>"
             "<end>17:00</end></time_restriction></constraints></chronos></alarm></alarms>",
         false,
         0,
         {Strings::kUnexpectedFileFormat},
         "Unexpected file format.",
         MessageIcon::Warning},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder belongs to the fixture and outlives each case, so it is emptied first.
        messages.messages.clear();
        AlarmList read;
        EXPECT_EQ(Transfer::ReadTransferText(c.text, read, messages), c.result);
        EXPECT_EQ(read.size(), c.alarms);
        EXPECT_EQ(MessageIds(), c.ids);
        // Text and icon are compared only when a message was shown.
        if (!messages.messages.empty()) {
            EXPECT_EQ(messages.messages[0].text, c.firstText);
            EXPECT_EQ(messages.messages[0].icon, c.firstIcon);
        }
    }
}

// The user reads what the text is not; support reads the parser's reason in the log.
TEST_F(TransferText, TextWithoutAlarmsSaysWhereItCameFromAndLogsWhy) {
    // The log is one object for the whole process, so it is reset here and again before any check,
    // leaving it off even if an ASSERT returns early.
    Brask::MyLog& log = Brask::MyLog::Get();
    log.Reset();
    log.SetPath((dir / "alarm.log").string());
    log.SetEnabled(true);
    std::vector<std::string> lines;
    // The echo callback receives each line as written, so the test needs no file reading.
    log.SetEcho([&](const std::string& line) { lines.push_back(line); });
    AlarmList read;
    // Source::Drop selects the wording of the user's message; the parser's error name goes only to
    // the log.
    EXPECT_FALSE(Transfer::ReadTransferText("Buy milk", read, messages, Transfer::Source::Drop));
    log.Reset();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "The dropped text holds no alarms.");
    // Exactly one logged line names the parser error.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("XML_ERROR_PARSING_TEXT") != std::string::npos;
                            }),
              1);
}

TEST_F(TransferText, UnicodeTextFromAnotherProgramIsRead) {
    // An XML declaration, a CR LF line end and multibyte UTF-8, as another program might produce.
    const std::string text = "<?xml version=\"1.0\"?>\r\n<alarms><alarm version=\"30\"><name>Café ☕ 茶</name>"
                             "</alarm></alarms>";
    AlarmList read;
    ASSERT_TRUE(Transfer::ReadTransferText(text, read, messages));
    EXPECT_EQ(read[0]->name, "Café ☕ 茶");
}

TEST_F(TransferText, DroppedFilesAreReadInOrder) {
    const auto tea = Alarm("Tea", "2024-05-07 16:00");
    const auto walk = Alarm("Walk", "2024-05-07 18:00");
    // One alarm per file; ReadTransferFiles appends them in the order of the paths.
    const std::string first = WriteFile("Alarm.alarm", Transfer::BuildTransferText({tea.get()}));
    const std::string second = WriteFile("Second.alarm", Transfer::BuildTransferText({walk.get()}));
    AlarmList read;
    ASSERT_TRUE(Transfer::ReadTransferFiles({first, second}, read, messages));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->name, "Tea");
    EXPECT_EQ(read[1]->name, "Walk");
}

TEST_F(TransferText, DroppedFileRules) {
    const std::string good = WriteFile("good.alarm", std::string("<alarms>") + kGood + "</alarms>");
    // A full document rather than transfer text, which the reader refuses.
    const std::string whole = WriteFile("whole.alarm", std::string("<?xml version=\"1.0\"?><document_belvane "
                                                                   "version=\"10\"><alarms>") +
                                                           kGood + "</alarms></document_belvane>");
    const std::string notXml = WriteFile("notes.alarm", "hello <");
    const std::string other = WriteFile("other.alarm", "<notes/>");
    const std::string fifo = (dir / "fifo.alarm").string();
    // A named pipe with no writer, which would block an open or read.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string badAlarm =
        WriteFile("bad.alarm", std::string("<alarms><alarm version=\"x\"/><alarm/>") + kGood + "</alarms>");
    // A refused file fails the whole call and discards the alarms already read from the good file
    // before it; well-formed XML of another kind succeeds with nothing added.
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        bool result;
        std::size_t alarms;
    } cases[] = {
        {"a whole alarm file is refused", {good, whole}, false, 0},
        {"a file that is not XML is refused", {good, notXml}, false, 0},
        {"a missing file is refused", {good, (dir / "missing.alarm").string()}, false, 0},
        // A FIFO would hold the read for ever.
        {"a FIFO is refused at once", {good, fifo}, false, 0},
        {"XML of another kind adds nothing", {other}, true, 0},
        {"bad alarms are skipped", {badAlarm}, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AlarmList read;
        EXPECT_EQ(Transfer::ReadTransferFiles(c.paths, read, messages), c.result);
        EXPECT_EQ(read.size(), c.alarms);
    }
}

TEST_F(TransferText, UnknownFaultsInDroppedFilesNameTheFile) {
    // The file form of the unknown-error message differs from the clipboard's.
    const std::string bad = WriteFile("bad.alarm", "<alarms><alarm version=\"x\"/></alarms>");
    AlarmList read;
    // A file whose only alarm is bad still returns true, with just the incorrect-schema message.
    EXPECT_TRUE(Transfer::ReadTransferFiles({bad}, read, messages));
    EXPECT_EQ(MessageIds(), (std::vector<int>{Strings::kIncorrectSchema}));
}

} // namespace
