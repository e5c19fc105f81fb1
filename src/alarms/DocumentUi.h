#pragma once
// What the alarm document needs of the user interface besides its questions
// (those go to the prompter): views, the tray tip and a few facts of the
// session. The program implements it with windows; tests answer it directly.

#include "Prompter.h"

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
    // The user's documents folder, or empty when there is none.
    virtual std::string DocumentsFolder() = 0;
    virtual void SetMruFile(const std::string& path) = 0;
    virtual bool HasMainWindow() = 0;
    virtual bool IsEndingSession() = 0;
};

// A document without windows: the alarm is deleted when a view would delete
// it. Its questions go to a HeadlessPrompter (No, Cancel, nothing shown).
class HeadlessDocumentUi : public IDocumentUi {
public:
    void UpdateAllViews(CAlarmDoc& doc, int hint, CAlarm* alarm) override;
    void UpdateTray(const CAlarm*) override {}
    std::string DocumentsFolder() override { return ""; }
    void SetMruFile(const std::string&) override {}
    bool HasMainWindow() override { return false; }
    bool IsEndingSession() override { return false; }
};
