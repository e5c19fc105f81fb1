#pragma once
// What the core has to tell the user goes through this interface: the
// program shows a message box, belvane-cli prints a line, tests record it.

#include <string>
#include <vector>

enum class MessageIcon { None, Information, Question, Warning, Error };

// Numbers of the texts in the program's string table; the framework's own
// messages have negative numbers.
namespace Strings {
constexpr int kNewAlarmName = 500;         // "(New Alarm)"
constexpr int kInvalidDateFormat = 504;    // "%1 is an invalid date format."
constexpr int kApplicationMissing = 1607;  // "Alarm \"%1\" specifies an application that does not exist: ..."
constexpr int kCannotReadFile = 1416;      // "The file %1 cannot be read (%2)."
constexpr int kCannotRenameAlm = 1417;     // "The .alm file could not be renamed to %1 (%2). ..."
constexpr int kInvalidValueReplaced = 505; // "Alarm \"%1\": %2 is not valid; %3 instead."
constexpr int kIncorrectSchema = -1;       // "%1 contains an incorrect schema."
constexpr int kUnknownAlarmReadError = -2; // "Unknown error occurred when reading an alarm from the file."
constexpr int kUnexpectedFileFormat = -3;  // "Unexpected file format."
// The property sheet's checks (texts in AlarmProperties.cpp, SheetFindingText).
constexpr int kNoEventsAskToEdit = 1503; // "There are no events specified for this alarm, ..."
constexpr int kTimeWindowNeedsMinutes =
    1506;                                    // "In order to restrict events to a specific range of time, ..."
constexpr int kUntilBeforeFirstEvent = 1507; // "Select a date AFTER the event date ..."
constexpr int kConflictingCriteria = 1511;   // "There are conflicting criteria. ..."
constexpr int kRepeatMediaNeedsWindow = 1600;  // "If the media file is specified to repeat, ..."
constexpr int kSnoozeActionNeedsWindow = 1601; // "If the action is specified to occur on a snooze event ..."
constexpr int kMailNotConfigured = 1603;       // "You have specified that this alarm is to send e-mail. ..."
} // namespace Strings

struct UserMessage {
    int stringId;
    std::string text; // fully formatted
    MessageIcon icon = MessageIcon::None;
};

class IMessageSink {
public:
    virtual ~IMessageSink() = default;
    virtual void Show(const UserMessage& message) = 0;
};

class NullMessageSink final : public IMessageSink {
public:
    void Show(const UserMessage&) override {}
};

class RecordingMessageSink final : public IMessageSink {
public:
    void Show(const UserMessage& message) override { messages.push_back(message); }
    std::vector<UserMessage> messages;
};
