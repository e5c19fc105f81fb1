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
