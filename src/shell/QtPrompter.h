#pragma once
// The program's prompter: Qt message boxes and file dialogs, owned by the
// main window while it is shown. After each modal dialog it calls the
// "modal ended" hook, so work held back during the dialog can run.

#include "Prompter.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace Orrin {

class QtPrompter final : public IPrompter {
public:
    void SetOwner(QWidget* owner) { m_owner = owner; }
    void SetModalEnded(std::function<void()> hook) { m_modalEnded = std::move(hook); }

    void Message(const UserMessage& message, bool beep) override;
    bool AskYesNo(int stringId, const std::string& text, bool beep) override;
    Answer ConfirmForEach(const std::string& text, bool beep) override;
    Answer AskSaveChanges(const std::string& name) override;
    std::optional<std::string> AskSavePath(const std::string& proposed) override;
    std::string AskOpenPath(const std::string& startPath) override;

    // The file types of the open dialog (string 11013).
    static QString OpenFilter();

private:
    QWidget* Owner() const;
    void Ended() const;

    QPointer<QWidget> m_owner;
    std::function<void()> m_modalEnded;
};

// The string table's line breaks ("\r", "\r\n") as Qt shows them.
QString DialogText(const std::string& text);

} // namespace Orrin
