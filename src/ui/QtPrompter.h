#pragma once
// The program's prompter: Qt message boxes and file dialogs, owned by the
// main window while it is shown. Its questions come in the middle of the
// document's work (a delete, a save, closing a file), so the alarm check
// waits while one is open (IsAsking); after each it calls the "modal ended"
// hook, so work held back during the question can run.

#include "Prompter.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QMessageBox;

namespace Orrin {

class QtPrompter final : public IPrompter {
public:
    void SetOwner(QWidget* owner) { m_owner = owner; }
    void SetModalEnded(std::function<void()> hook) { m_modalEnded = std::move(hook); }
    // A message, question or save dialog is open. The open dialog is not
    // counted: it comes before the document is touched.
    bool IsAsking() const { return m_asking > 0; }

    void Message(const UserMessage& message, bool beep) override;
    bool AskYesNo(int stringId, const std::string& text, bool beep) override;
    Answer ConfirmForEach(const std::string& text, bool beep) override;
    Answer AskSaveChanges(const std::string& name) override;
    std::optional<std::string> AskSavePath(const std::string& proposed) override;
    std::string AskOpenPath(const std::string& startPath, OpenPurpose purpose) override;

    // The file types of the open dialog (string 11013).
    static QString OpenFilter();
    // The title of the open dialog at start-up.
    static QString StartUpFileTitle();

private:
    QWidget* Owner() const;
    void Ended() const;
    template <typename Dialog>
    int Run(Dialog& dialog);
    int RunBox(QMessageBox& box);

    QPointer<QWidget> m_owner;
    std::function<void()> m_modalEnded;
    int m_asking = 0;
};

// The string table's line breaks ("\r", "\r\n") as Qt shows them.
QString DialogText(const std::string& text);

} // namespace Orrin
