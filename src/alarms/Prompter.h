#pragma once
// Every question and message box of the program goes through this interface:
// the document, the views and the shell ask through it; the program shows real
// dialogs (QtPrompter), belvane-cli answers nothing, tests answer in advance.

#include "UserMessages.h"

#include <optional>
#include <string>

enum class Answer { Yes, YesToAll, No, Cancel };

namespace Orrin {

// What the open dialog is for: File > Open, or the choice of the file a start
// runs with (the user may also cancel and start with a new file).
enum class OpenPurpose { Open, StartUpFile };

class IPrompter {
public:
    virtual ~IPrompter() = default;
    // A message box with an OK button. Without beep it shows no icon and makes no sound.
    virtual void Message(const UserMessage& message, bool beep) = 0;
    // Yes or No.
    virtual bool AskYesNo(int stringId, const std::string& text, bool beep) = 0;
    // Yes, Yes to All, No or Cancel.
    virtual Answer ConfirmForEach(const std::string& text, bool beep) = 0;
    // "Save changes to %1?": Yes, No or Cancel.
    virtual Answer AskSaveChanges(const std::string& name) = 0;
    // The file chooser for saving (filter "Belvane Files (*.alarm)"); nothing when cancelled.
    virtual std::optional<std::string> AskSavePath(const std::string& proposed) = 0;
    // The file chooser for opening an existing file; empty when cancelled.
    virtual std::string AskOpenPath(const std::string& startPath, OpenPurpose purpose) = 0;
};

// Nobody to ask: nothing is shown, every question is answered No or Cancel.
class HeadlessPrompter final : public IPrompter {
public:
    void Message(const UserMessage&, bool) override {}
    bool AskYesNo(int, const std::string&, bool) override { return false; }
    Answer ConfirmForEach(const std::string&, bool) override { return Answer::Cancel; }
    Answer AskSaveChanges(const std::string&) override { return Answer::Cancel; }
    std::optional<std::string> AskSavePath(const std::string&) override { return std::nullopt; }
    std::string AskOpenPath(const std::string&, OpenPurpose) override { return {}; }
};

// The readers' messages as message boxes, with or without the sound as the
// user's setting says at the moment each is shown.
class PrompterMessages final : public IMessageSink {
public:
    PrompterMessages(IPrompter& prompter, const bool& beep) : m_prompter(prompter), m_beep(beep) {}
    void Show(const UserMessage& message) override { m_prompter.Message(message, m_beep); }

private:
    IPrompter& m_prompter;
    const bool& m_beep;
};

} // namespace Orrin
