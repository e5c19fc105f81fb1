#pragma once
// What the alarm document needs of the user interface: views, the tray tip,
// message boxes and questions, the Save As prompt, and a few facts of the
// session. The program implements it with windows; tests answer it directly.

#include "UserMessages.h"

#include <optional>
#include <string>

class CAlarm;
class CAlarmDoc;

// Update hints for the views.
namespace Hint {
constexpr int kRefresh = 1;
constexpr int kDisplaySettings = 2;
constexpr int kAdded = 3;
constexpr int kRemove = 4;
constexpr int kEmptied = 5;
} // namespace Hint

enum class Answer { Yes, YesToAll, No, Cancel };

// The settings the document reads, as plain values.
struct DocumentSettings {
    bool confirmIfSnoozing = true;
    bool messageBoxBeep = true;
    enum CloseAction { Prompt = 0, Snooze = 1, Off = 2 } closeAction = Prompt;
    int delayAfterResumeMs = 5000;
};

class IDocumentUi {
public:
    virtual ~IDocumentUi() = default;

    // Hint kRemove asks the view to delete the alarm through its delete path
    // (which refuses while the alarm shows its event window).
    virtual void UpdateAllViews(CAlarmDoc& doc, int hint, CAlarm* alarm) = 0;
    virtual void UpdateTray(const CAlarm* next) = 0;
    // A message box with an OK button.
    virtual void ShowMessage(const UserMessage& message) = 0;
    // A message box that asks: true for Yes, false for No.
    virtual bool AskYesNo(const UserMessage& question) = 0;
    // The several-alarms question: Yes, Yes to All, No or Cancel.
    virtual Answer ConfirmForEach(const std::string& text, bool beep) = 0;
    // "Save changes to %1?": Yes, No or Cancel.
    virtual Answer AskSaveChanges(const std::string& name) = 0;
    // Save As: the chosen path, or nothing when the user cancels.
    virtual std::optional<std::string> AskSavePath(const std::string& proposed) = 0;
    // The user's documents folder, or empty when there is none.
    virtual std::string DocumentsFolder() = 0;
    virtual void SetMruFile(const std::string& path) = 0;
    virtual bool HasMainWindow() = 0;
    virtual bool IsEndingSession() = 0;
};

// Answers for a document without windows: the alarm is deleted when a view
// would delete it, nothing is asked (Cancel), nothing is shown.
class HeadlessDocumentUi : public IDocumentUi {
public:
    void UpdateAllViews(CAlarmDoc& doc, int hint, CAlarm* alarm) override;
    void UpdateTray(const CAlarm*) override {}
    void ShowMessage(const UserMessage&) override {}
    bool AskYesNo(const UserMessage&) override { return false; }
    Answer ConfirmForEach(const std::string&, bool) override { return Answer::Cancel; }
    Answer AskSaveChanges(const std::string&) override { return Answer::Cancel; }
    std::optional<std::string> AskSavePath(const std::string&) override { return std::nullopt; }
    std::string DocumentsFolder() override { return ""; }
    void SetMruFile(const std::string&) override {}
    bool HasMainWindow() override { return false; }
    bool IsEndingSession() override { return false; }
};
