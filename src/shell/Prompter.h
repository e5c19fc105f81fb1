#pragma once
// Every question and message box of the program goes through this interface:
// the program shows real dialogs (QtPrompter), tests answer in advance.

#include "DocumentUi.h"
#include "UserMessages.h"

#include <optional>
#include <string>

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

} // namespace Orrin
