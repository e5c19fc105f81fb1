#pragma once
// Belvane on the session bus (org.kestrune.Belvane, object /org/kestrune/Belvane,
// interface org.kestrune.Belvane1, data/org.kestrune.Belvane1.xml): other
// programs show the window, open a file, pause and resume, read the alarms
// and change them. The adaptor is generated from the XML; the methods here
// carry the calls out on the program's document, through the same edits as
// belvane-cli's. Errors go back as D-Bus errors with a clear message.

#include "AlarmScript.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <string>

class CAlarm;
class CAlarmDoc;

class DBusService : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.kestrune.Belvane";
    static constexpr const char* kPath = "/org/kestrune/Belvane";

    // What the program does for the calls besides reading the document.
    struct Program {
        std::function<void()> show;
        // Belvane waits for an answer in one of its windows: OpenFile, Pause and Resume wait too.
        std::function<bool()> busy;
        std::function<bool(const std::string& path)> openFile; // false: not opened (the user was told)
        std::function<void(bool pause)> pause;
        // Runs an edit on the document and saves it; the reason when it was not done.
        std::function<AlarmEdits::Outcome(const AlarmScript::Run& edit)> edit;
    };

    DBusService(CAlarmDoc& doc, Program program, QObject* parent = nullptr);

    // Registers the object and the name; false (logged) when there is no bus
    // or another program has the name.
    bool Register(QDBusConnection bus = QDBusConnection::sessionBus());

    // The document's events, passed on as signals.
    void NotifyFired(const CAlarm& alarm);
    void NotifyChanged(); // a burst of changes gives one signal

    // The interface's methods (called by the generated adaptor).
    void Show();
    void OpenFile(const QString& path);
    void Pause();
    void Resume();
    QString ListAlarms();
    QString NextEvent(qlonglong& unix_time);
    QString AddAlarm(const QVariantMap& properties);
    void Snooze(const QString& name, uint minutes);
    void Skip(const QString& name);
    void Remove(const QString& name);
    // The same for one of several alarms that share a name: the index-th (from 1).
    void SnoozeNth(const QString& name, uint index, uint minutes);
    void SkipNth(const QString& name, uint index);
    void RemoveNth(const QString& name, uint index);

signals:
    void EventFired(const QString& name, qlonglong due, qlonglong shown);
    void AlarmsChanged();

private:
    void Run(const AlarmScript::Run& edit);
    void Fail(const char* errorName, const std::string& message);
    bool RefusedWhileBusy();
    // The alarm a caller names; index 0 means the only one of that name.
    static AlarmEdits::AlarmRef Ref(const QString& name, uint index);

    CAlarmDoc& m_doc;
    Program m_program;
    bool m_changePending = false;
};
