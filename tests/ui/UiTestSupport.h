#pragma once
// A document with both list views, a settings file of its own, a recording event
// timer, and a user who answers questions as the test tells.

#include "../alarms/AlarmTestSupport.h"
#include "AlarmListModel.h"
#include "CAlarmDoc.h"
#include "CAlarmView.h"
#include "CViewTemplates.h"
#include "EventTimer.h"
#include "MyListCtrl.h"
#include "SecretStore.h"
#include "SettingsStore.h"
#include "TestSupport.h"

#include <QSettings>

#include <memory>

// Forwards the document's hints to the views.
class ViewUi final : public HeadlessDocumentUi {
public:
    void UpdateAllViews(CAlarmDoc& doc, int hint, CAlarm* alarm) override;
    std::string DocumentsFolder() override { return documents; }
    bool HasMainWindow() override { return true; }

    std::vector<CViewAlarmsBase*> views;
    std::vector<int> hints;
    std::string documents;
};

class ViewTest : public EngineTest {
protected:
    ViewTest();
    ~ViewTest() override;

    // Both views, set up as the frame does after opening the document.
    void MakeViews();
    // Added before the views exist (as read from a file), or through the document's Add after.
    CAlarm& AddAlarm(const std::string& name, const char* base, bool endless = true);
    CAlarm& AddTemplate(const std::string& name, bool isDefault = false);
    // The names of a view's rows, top to bottom.
    static std::vector<std::string> Names(const CViewAlarmsBase& view);
    static void Select(CViewAlarmsBase& view, const std::vector<int>& rows);
    static QString Text(const CViewAlarmsBase& view, int row, int column);
    std::unique_ptr<QSettings> OpenSettings() const;
    // The program's settings store over a settings file.
    std::unique_ptr<Brask::SettingsStore> OpenStore(QSettings& file);
    std::vector<int> MessageIds() const;

    // A path in the test's own temporary folder.
    QString FilePath(const std::string& name) const { return QString::fromStdString((tempDir / name).string()); }

    TestSupport::TempDir tempDir{"belvane-ui"};
    std::unique_ptr<QSettings> settings;
    Brask::FileSecretStore secrets{(tempDir / "smtp-password").string()};
    std::unique_ptr<Brask::SettingsStore> store; // the views keep their layout through it
    ViewUi ui;
    RecordingPrompter prompter; // Save As at the proposed path
    RecordingEventTimer timer;
    FakeWindows windows;
    CAlarmDoc doc;
    ViewOptions options;
    int editAnswers = 0;             // property sheets the user answered with OK
    bool editAnswer = true;          // OK or Cancel
    std::vector<std::string> edited; // names of the alarms whose sheet opened
    ViewServices services;
    std::unique_ptr<CViewTemplates> templates;
    std::unique_ptr<CAlarmView> alarms;
};
