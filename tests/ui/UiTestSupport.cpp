/*
 * Implements the view fixture. ViewUi records every hint the document sends and passes it on to
 * the registered views, or to the headless base class when there are none. ViewTest wires one
 * document to a recording prompter, timer and fake windows, and to a settings store over a file in
 * a temporary folder. It fixes the clock and locale, and its service callbacks stand in for the
 * frame. Alarms added before MakeViews are appended as a loaded list; afterwards they go through
 * the document's Add, so the views are told about them.
 */
#include "UiTestSupport.h"

#include <QApplication>
#include <QClipboard>

void ViewUi::UpdateAllViews(CAlarmDoc& doc, int hint, CAlarm* alarm) {
    // Every hint is recorded, whether or not any view receives it.
    hints.push_back(hint);
    if (views.empty()) {
        HeadlessDocumentUi::UpdateAllViews(doc, hint, alarm);
        return;
    }
    for (CViewAlarmsBase* view : views)
        view->OnUpdate(hint, alarm);
}

// Members are initialised in declaration order: tempDir, then settings, then secrets, then store.
// So FilePath and OpenStore already have what they use.
ViewTest::ViewTest() : settings(OpenSettings()), store(OpenStore(*settings)), doc(ui, prompter, timer, windows) {
    SetNow("2024-05-06 08:00");
    // A fixed locale keeps displayed dates and times the same on every machine.
    options.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    ui.documents = tempDir.path().string();
    prompter.acceptProposal = true;
    doc.SetRetryWait({});
    doc.SetPathName(FilePath("test.alarm").toStdString());
    services.doc = &doc;
    services.prompter = &prompter;
    services.settings = store.get();
    services.windows = &windows;
    // Returns the options by value at each call, so a test may change them after construction.
    services.options = [this] { return options; };
    // Records which alarm's sheet opened, counts the OK answers, and returns the answer the test
    // chose.
    services.editProperties = [this](CAlarm& alarm, QWidget*) {
        edited.push_back(alarm.name);
        if (editAnswer) ++editAnswers;
        return editAnswer;
    };
    // Each test starts with nothing to paste.
    QApplication::clipboard()->clear();
}

ViewTest::~ViewTest() {
    // Emptying the view list first means no hint can reach a view while the views are being
    // destroyed.
    ui.views.clear();
    alarms.reset();
    templates.reset();
}

std::unique_ptr<QSettings> ViewTest::OpenSettings() const {
    return std::make_unique<QSettings>(FilePath("settings.ini"), QSettings::IniFormat);
}

std::unique_ptr<Brask::SettingsStore> ViewTest::OpenStore(QSettings& file) {
    return std::make_unique<Brask::SettingsStore>(file, secrets);
}

void ViewTest::MakeViews() {
    templates = std::make_unique<CViewTemplates>(services);
    alarms = std::make_unique<CAlarmView>(services);
    // The views are registered before their initial updates, so the document's hints reach them
    // from the start.
    ui.views = {templates.get(), alarms.get()};
    templates->OnInitialUpdate();
    alarms->OnInitialUpdate();
    templates->resize(200, 300);
    alarms->resize(900, 300);
    templates->show();
    alarms->show();
}

CAlarm& ViewTest::AddAlarm(const std::string& name, const char* base, bool endless) {
    auto a = std::make_unique<CAlarm>();
    a->name = name;
    a->chronos.BeginChange();
    a->chronos.SetBase(DT(base));
    a->chronos.SetRepeat({Interval::Days, 1});
    // Endless by default; AddFour's changes to count, until and duration override this afterwards.
    if (endless) a->chronos.SetForever();
    a->chronos.EndChange();
    // The reference stays valid after the pointer is moved, because the document takes the same
    // object.
    CAlarm& added = *a;
    if (alarms) {
        doc.Add(std::move(a));
    } else {
        AlarmList list;
        list.push_back(std::move(a));
        doc.AppendLoaded(std::move(list));
    }
    return added;
}

CAlarm& ViewTest::AddTemplate(const std::string& name, bool isDefault) {
    CAlarm& t = AddAlarm(name, "2024-05-06 09:00");
    t.is_template = true;
    t.default_template = isDefault;
    if (alarms) doc.RestartDelayer(); // the lists learn of the new kind at the next refresh
    return t;
}

std::vector<std::string> ViewTest::Names(const CViewAlarmsBase& view) {
    std::vector<std::string> names;
    for (const CAlarm* a : view.Model().Rows())
        names.push_back(a->name);
    return names;
}

void ViewTest::Select(CViewAlarmsBase& view, const std::vector<int>& rows) {
    QItemSelectionModel* selection = view.List().selectionModel();
    selection->clearSelection();
    for (const int row : rows)
        selection->select(view.Model().index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (!rows.empty())
        selection->setCurrentIndex(view.Model().index(rows.front(), 0), QItemSelectionModel::NoUpdate);
}

QString ViewTest::Text(const CViewAlarmsBase& view, int row, int column) {
    return view.Model().data(view.Model().index(row, column), Qt::DisplayRole).toString();
}

std::vector<int> ViewTest::MessageIds() const {
    std::vector<int> ids;
    // One string id per message the prompter showed, in the order shown.
    for (const auto& m : prompter.shown)
        ids.push_back(m.stringId);
    return ids;
}
