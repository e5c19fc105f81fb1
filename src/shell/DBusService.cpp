/*
 * Serves the bus interface by turning each incoming call into either a read of the document or an
 * edit run through the Program callbacks. Changing calls build an AlarmEdits request and hand it
 * to Run, which passes it to Program::edit and turns a failed outcome into a named bus error
 * through Fail. Calls that open a file, pause or resume are refused while the program reports it
 * is busy. The document's own events go back out as the EventFired and AlarmsChanged signals, and
 * a burst of changes is merged into one AlarmsChanged.
 */
#include "DBusService.h"

#include "AlarmJson.h"
#include "CAlarmDoc.h"
#include "LocalTime.h"
#include "MyLog.h"
#include "belvaneadaptor.h"

#include <QDBusConnectionInterface>
#include <QTimer>

#include <algorithm>

namespace {

// These are the error names sent back with sendErrorReply; the last is the bus's standard name for
// bad arguments, and the others belong to this interface.
constexpr const char* kNoSuchAlarm = "org.kestrune.Belvane1.Error.NoSuchAlarm";
constexpr const char* kAmbiguous = "org.kestrune.Belvane1.Error.Ambiguous";
constexpr const char* kRefused = "org.kestrune.Belvane1.Error.Refused";
constexpr const char* kNoEvent = "org.kestrune.Belvane1.Error.NoEvent";
constexpr const char* kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";

// The seconds are split into local calendar fields, so the alarm takes the wall-clock time of that
// moment.
COleDateTime FromUnixTime(qlonglong seconds) {
    const Platform::LocalFields t = Platform::ToLocal(seconds);
    return COleDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// AddAlarm's dictionary as belvane-cli add's options; the problem when a value is wrong.
std::optional<std::string> ReadNewAlarm(const QVariantMap& p, AlarmEdits::NewAlarm& wanted) {
    using Wanted = AlarmEdits::NewAlarm;
    static const QStringList known = {"name", "at", "every", "unit", "times", "until", "forever",
                                      "message", "sound", "template"};
    // Unknown keys are refused before anything is read, so a misspelt key such as "massage" fails
    // rather than being silently ignored.
    for (auto it = p.begin(); it != p.end(); ++it)
        if (!known.contains(it.key())) return "unknown key \"" + it.key().toStdString() + "\"";
    wanted.name = p.value("name").toString().toStdString();
    if (wanted.name.empty()) return std::string("\"name\" is required");
    const QVariant at = p.value("at");
    wanted.at.SetStatus(COleDateTime::invalid); // any other type names no time
    if (at.typeId() == QMetaType::QString)
        wanted.at = COleDateTime::ParseIso(at.toString().toStdString());
    else if (at.typeId() == QMetaType::LongLong || at.typeId() == QMetaType::Int)
        wanted.at = FromUnixTime(at.toLongLong());
    if (!wanted.at.IsValid()) return std::string("\"at\" takes \"YYYY-MM-DD HH:MM\" or seconds since 1970");
    // The unit defaults to days, so {"every": 2} alone means every two days; workday and
    // non-workday units are refused here even when ParseInterval accepts them.
    if (p.contains("every")) {
        Interval every(Interval::Days, 1);
        if (!AlarmScript::ParseInterval(p.value("every").toString().toStdString(),
                                        p.value("unit", "days").toString().toStdString(), every) ||
            every.magnitude < 1 || every.magnitude > 10000 || every.type == Interval::Workdays ||
            every.type == Interval::NonWorkdays)
            return std::string("\"every\" takes 1 to 10000, \"unit\" minutes, hours, days, weeks, months or years");
        wanted.every = every;
    }
    // This counts which of the three keys are present: {"times": 3, "forever": true} sums to 2 and
    // is refused. With none of them, or with "forever" set to false, the duration stays at
    // NewAlarm's default.
    if (int(p.contains("times")) + int(p.contains("until")) + int(p.contains("forever")) > 1)
        return std::string("give one of \"times\", \"until\" and \"forever\"");
    if (p.contains("times")) {
        bool ok = false;
        const int n = p.value("times").toInt(&ok);
        if (!ok || n < 1 || n > 32000) return std::string("\"times\" takes 1 to 32000");
        wanted.duration = Wanted::Duration::Times;
        wanted.times = n;
    } else if (p.contains("until")) {
        wanted.until = COleDateTime::ParseIso(p.value("until").toString().toStdString());
        if (!wanted.until.IsValid()) return std::string("\"until\" takes \"YYYY-MM-DD\"");
        wanted.duration = Wanted::Duration::Until;
    } else if (p.value("forever").toBool()) {
        wanted.duration = Wanted::Duration::Forever;
    }
    if (p.contains("message")) wanted.message = p.value("message").toString().toStdString();
    if (p.contains("sound")) {
        const QString sound = p.value("sound").toString();
        if (sound == "beep") {
            wanted.sound = Wanted::Sound::Beep;
        } else if (sound == "silent") {
            wanted.sound = Wanted::Sound::Silent;
        } else {
            // Any sound value other than "beep" and "silent" is taken as a file name, and nothing
            // here checks that the file exists.
            wanted.sound = Wanted::Sound::File;
            wanted.soundFile = sound.toStdString();
        }
    }
    if (p.contains("template")) wanted.fromTemplate = p.value("template").toString().toStdString();
    return std::nullopt;
}

} // namespace

DBusService::DBusService(CAlarmDoc& doc, Program program, QObject* parent)
    : QObject(parent), m_doc(doc), m_program(std::move(program)) {
    new BelvaneAdaptor(this); // owned by this object; relays its signals
}

bool DBusService::Register(QDBusConnection bus) {
    if (!bus.isConnected()) {
        Brask::LogPrintf("D-Bus: no session bus: %s", bus.lastError().message().toStdString().c_str());
        return false;
    }
    // The object goes on the bus before the name is claimed; when the claim fails, the object is
    // taken off again, so a failed Register leaves nothing registered on this connection.
    if (!bus.registerObject(kPath, this)) {
        Brask::LogPrintf("D-Bus: cannot register %s", kPath);
        return false;
    }
    // Another Belvane (with another file) may have the name: the first one keeps it.
    if (!bus.registerService(kService)) {
        Brask::LogPrintf("D-Bus: the name %s is taken: %s", kService, bus.lastError().message().toStdString().c_str());
        bus.unregisterObject(kPath);
        return false;
    }
    Brask::LogPrintf("D-Bus: %s is on the session bus.", kService);
    return true;
}

void DBusService::NotifyFired(const CAlarm& alarm) {
    // Called as the event fires: the alarm's next event is still the one due.
    const COleDateTime due = const_cast<CAlarm&>(alarm).GetNextEventTime();
    const COleDateTime now = COleDateTime::GetCurrentTime();
    emit EventFired(QString::fromStdString(alarm.name), due.IsValid() ? AlarmJson::UnixTime(due) : 0,
                    AlarmJson::UnixTime(now));
}

void DBusService::NotifyChanged() {
    // The first call posts a zero-delay timer to the event loop, and later calls made before it
    // runs return here, so three changes in one handler give one AlarmsChanged.
    if (m_changePending) return;
    m_changePending = true;
    QTimer::singleShot(0, this, [this] {
        // The flag is cleared before emitting, so a change made while the signal is being handled
        // schedules a fresh signal.
        m_changePending = false;
        emit AlarmsChanged();
    });
}

void DBusService::Fail(const char* errorName, const std::string& message) {
    Brask::LogPrintf("D-Bus: %s: %s", errorName, message.c_str());
    // Every failure is logged, but a reply goes out only during a bus call; QtDBus then sends this
    // error in place of the method's return value.
    if (calledFromDBus()) sendErrorReply(QString::fromLatin1(errorName), QString::fromStdString(message));
}

void DBusService::Run(const AlarmScript::Run& edit) {
    const AlarmEdits::Outcome outcome = m_program.edit(edit);
    if (outcome.ok) return;
    // Only NoSuchAlarm and Ambiguous get their own error names; every other problem is reported as
    // Refused, carrying the edit's message.
    switch (outcome.problem) {
    case AlarmEdits::Problem::NoSuchAlarm:
        return Fail(kNoSuchAlarm, outcome.error);
    case AlarmEdits::Problem::Ambiguous:
        return Fail(kAmbiguous, outcome.error);
    default:
        return Fail(kRefused, outcome.error);
    }
}

void DBusService::Show() { m_program.show(); }

bool DBusService::RefusedWhileBusy() {
    // An unset busy callback counts as not busy.
    if (!m_program.busy || !m_program.busy()) return false;
    Fail(kRefused, "Belvane is waiting for an answer in one of its windows; try again once it is closed");
    return true;
}

void DBusService::OpenFile(const QString& path) {
    // The path is checked before the busy test, so a relative path gives InvalidArgs even while a
    // window is waiting.
    if (!path.startsWith('/')) return Fail(kInvalidArgs, "the path must be absolute");
    if (RefusedWhileBusy()) return;
    if (!m_program.openFile(path.toStdString())) Fail(kRefused, path.toStdString() + " was not opened");
}

void DBusService::Pause() {
    if (!RefusedWhileBusy()) m_program.pause(true);
}

void DBusService::Resume() {
    if (!RefusedWhileBusy()) m_program.pause(false);
}

QString DBusService::ListAlarms() {
    return QString::fromStdString(
        AlarmJson::Text(AlarmJson::List(m_doc.GetAlarms(), m_doc.GetPathName(), false)));
}

QString DBusService::NextEvent(qlonglong& unix_time) {
    // The out value is zeroed first, so a failed call returns 0 alongside its empty name.
    unix_time = 0;
    CAlarm* next = m_doc.FindNextAlarm();
    if (!next) {
        Fail(kNoEvent, "no alarm has an event to come");
        return {};
    }
    unix_time = AlarmJson::UnixTime(next->GetNextEventTime());
    return QString::fromStdString(next->name);
}

QString DBusService::AddAlarm(const QVariantMap& properties) {
    AlarmEdits::NewAlarm wanted;
    if (const std::optional<std::string> problem = ReadNewAlarm(properties, wanted)) {
        Fail(kInvalidArgs, *problem);
        return {};
    }
    // The request is captured by copy so that the edit owns it; the name is returned whatever the
    // outcome, and on failure the caller receives Fail's error reply instead.
    Run([wanted](CAlarmDoc& doc) { return AlarmEdits::Add(doc, wanted); });
    return QString::fromStdString(wanted.name);
}

AlarmEdits::AlarmRef DBusService::Ref(const QString& name, uint index) {
    AlarmEdits::AlarmRef ref{name.toStdString(), {}};
    // Index 0 leaves the index unset, which means the only alarm of that name; larger values are
    // capped before the cast, so 4000000000 becomes 1000000 rather than a negative int.
    if (index > 0) ref.index = static_cast<int>(std::min<uint>(index, 1000000));
    ref.indexWord = "index";
    ref.advice = "say which with SnoozeNth, SkipNth or RemoveNth and its index";
    return ref;
}

// The plain forms pass index 0, which means the only alarm of that name.
void DBusService::Snooze(const QString& name, uint minutes) { SnoozeNth(name, 0, minutes); }
void DBusService::Skip(const QString& name) { SkipNth(name, 0); }
void DBusService::Remove(const QString& name) { RemoveNth(name, 0); }

void DBusService::SnoozeNth(const QString& name, uint index, uint minutes) {
    // The range is checked before the cast, so the minutes always fit the int32 interval.
    if (minutes < 1 || minutes > 100000) return Fail(kInvalidArgs, "a snooze lasts 1 to 100000 minutes");
    const Interval length(Interval::Minutes, static_cast<std::int32_t>(minutes));
    Run([ref = Ref(name, index), length](CAlarmDoc& doc) { return AlarmEdits::Snooze(doc, ref, length); });
}

void DBusService::SkipNth(const QString& name, uint index) {
    Run([ref = Ref(name, index)](CAlarmDoc& doc) { return AlarmEdits::Skip(doc, ref); });
}

void DBusService::RemoveNth(const QString& name, uint index) {
    Run([ref = Ref(name, index)](CAlarmDoc& doc) { return AlarmEdits::Remove(doc, ref); });
}
