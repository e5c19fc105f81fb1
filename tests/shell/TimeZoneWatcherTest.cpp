#include "TimeZoneWatcher.h"

#include "../platform/ScopedTimeZone.h"
#include "CAlarmDoc.h"
#include "LocalTime.h"
#include "MyLog.h"
#include "TestSupport.h"
#include "WallClockTimer.h"

#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs Qt's event loop for a while.
void Pump(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A folder with two zone files and a link "localtime" to the first, replaced
// the way tools replace it: a new link under another name, renamed over it.
class ZoneFolder : public ::testing::Test {
protected:
    ZoneFolder() : dir(temp.path()) {
        std::ofstream(dir / "Zone-A") << "TZif zone A";
        std::ofstream(dir / "Zone-B") << "TZif zone B";
        fs::create_symlink(dir / "Zone-A", link());
    }

    fs::path link() const { return dir / "localtime"; }
    QString linkPath() const { return QString::fromStdString(link().string()); }
    void ReplaceLink(const char* zone) {
        fs::create_symlink(dir / zone, dir / "localtime.new");
        fs::rename(dir / "localtime.new", link());
    }
    // A bus that is not there, so that the tests never listen to the machine's.
    static QDBusConnection NoBus() {
        return QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/belvane-test-bus"),
                                             QStringLiteral("belvane-no-bus"));
    }

    TestSupport::TempDir temp{"belvane-zone"};
    fs::path dir;
};

TEST_F(ZoneFolder, AReplacedLinkIsOneChange) {
    Brask::TimeZoneWatcher watcher(linkPath(), NoBus());
    QSignalSpy spy(&watcher, &Brask::TimeZoneWatcher::changed);
    ReplaceLink("Zone-B");
    EXPECT_TRUE(spy.wait(2000));
    Pump(400); // no second signal for the same change
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(ZoneFolder, OtherFilesOfTheFolderAndTheSameZoneAgainAreNoChange) {
    Brask::TimeZoneWatcher watcher(linkPath(), NoBus());
    QSignalSpy spy(&watcher, &Brask::TimeZoneWatcher::changed);
    std::ofstream(dir / "resolv.conf") << "nameserver 127.0.0.1";
    ReplaceLink("Zone-A");
    Pump(500);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(ZoneFolder, AZoneFileWrittenInPlaceIsAChange) {
    fs::remove(link());
    std::ofstream(link()) << "TZif zone A";
    Brask::TimeZoneWatcher watcher(linkPath(), NoBus());
    QSignalSpy spy(&watcher, &Brask::TimeZoneWatcher::changed);
    std::ofstream(link(), std::ios::trunc) << "TZif zone B";
    EXPECT_TRUE(spy.wait(2000));
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(ZoneFolder, WithoutABusItSaysSoOnce) {
    Brask::MyLog& log = Brask::MyLog::Get();
    log.Reset();
    log.SetPath((dir / "alarm.log").string());
    log.SetEnabled(true);
    std::vector<std::string> lines;
    log.SetEcho([&](const std::string& line) { lines.push_back(line); });
    {
        Brask::TimeZoneWatcher first(linkPath(), NoBus());
        Brask::TimeZoneWatcher second(linkPath(), NoBus());
    }
    log.Reset();
    const auto told = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("no system bus") != std::string::npos;
    });
    // Once per process: another test may have said it already.
    EXPECT_LE(told, 1);
}

// After a move to another zone, the document's timer is armed for the instant
// at which the new zone's wall clock reaches the same local target.
TEST_F(ZoneFolder, AZoneChangeReArmsTheTimerForTheNewInstant) {
    // Two zones without summer time, chosen so that it is 08:xx in the first
    // and 10:xx in the second now; the alarm is due at 12:00, later in both.
    const std::int64_t now = Platform::NowReal().seconds;
    const int utcHour = static_cast<int>(now / 3600 % 24);
    const int eastOfUtc = ((8 - utcHour) % 24 + 24 + 12) % 24 - 12; // -12..11
    char zoneA[32];
    char zoneB[32];
    std::snprintf(zoneA, sizeof zoneA, "AAA%d", -eastOfUtc);
    std::snprintf(zoneB, sizeof zoneB, "BBB%d", -(eastOfUtc + 2));
    ScopedTimeZone zone(zoneA);
    ASSERT_EQ(Platform::ToLocal(now).hour, 8) << zoneA;

    const std::int64_t hourStart = now - now % 3600;
    const Platform::LocalFields today = Platform::ToLocal(now);
    HeadlessDocumentUi ui;
    Orrin::HeadlessPrompter prompter;
    Brask::WallClockTimer timer;
    struct NoWindows final : IEventWindowFactory {
        std::unique_ptr<IEventWindow> CreateEventWindow(const EventWindowRequest&) override {
            return nullptr;
        }
    } windows;
    CAlarmDoc doc(ui, prompter, timer, windows);
    doc.SetWriter([](const AlarmList&, const std::string&) { return true; });
    auto alarm = std::make_unique<CAlarm>();
    alarm->chronos.BeginChange();
    alarm->chronos.SetBase(COleDateTime(today.year, today.month, today.day, 12, 0, 0));
    alarm->chronos.SetRepeat({Interval::Days, 1});
    alarm->chronos.SetForever();
    alarm->chronos.EndChange();
    AlarmList alarms;
    alarms.push_back(std::move(alarm));
    doc.AppendLoaded(std::move(alarms));
    doc.StartDelayer();
    EXPECT_EQ(timer.ArmedInstant(), hourStart + 4 * 3600); // 12:00 in the first zone

    Brask::TimeZoneWatcher watcher(linkPath(), NoBus());
    QObject::connect(&watcher, &Brask::TimeZoneWatcher::changed, [&] { doc.RestartDelayer(); });
    QSignalSpy spy(&watcher, &Brask::TimeZoneWatcher::changed);
    // The user moves two hours east: the system's zone changes, and so does the file.
    ::setenv("TZ", zoneB, 1); // read again only by the watcher's reload
    ReplaceLink("Zone-B");
    ASSERT_TRUE(spy.wait(2000));
    EXPECT_EQ(Platform::ToLocal(now).hour, 10);
    EXPECT_EQ(timer.ArmedInstant(), hourStart + 2 * 3600); // 12:00 in the second zone
}

// A private bus with a stand-in for timedated: its PropertiesChanged of
// Timezone is a change even when the zone file looks the same.
class PrivateBus : public ZoneFolder {
protected:
    void SetUp() override {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) GTEST_SKIP() << "no dbus-daemon here; the bus is not tested";
        const QString socket = QString::fromStdString((dir / "bus").string());
        bus.start(daemon,
                  {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                   QStringLiteral("--address=unix:path=") + socket, QStringLiteral("--print-address=1")});
        ASSERT_TRUE(bus.waitForStarted(5000));
        ASSERT_TRUE(bus.waitForReadyRead(5000));
        address = QString::fromUtf8(bus.readLine()).trimmed();
    }
    void TearDown() override {
        QDBusConnection::disconnectFromBus(QStringLiteral("belvane-watcher"));
        QDBusConnection::disconnectFromBus(QStringLiteral("belvane-timedated"));
        if (bus.state() != QProcess::NotRunning) {
            bus.terminate();
            bus.waitForFinished(5000);
        }
    }
    static void Announce(QDBusConnection& timedated, const QString& interfaceName, const QString& property) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/timedate1"),
                                                         QStringLiteral("org.freedesktop.DBus.Properties"),
                                                         QStringLiteral("PropertiesChanged"));
        signal << interfaceName << QVariantMap{{property, QStringLiteral("Europe/Berlin")}} << QStringList{};
        ASSERT_TRUE(timedated.send(signal));
    }

    QProcess bus;
    QString address;
};

TEST_F(PrivateBus, TimedatedAnnouncesANewZone) {
    QDBusConnection timedated = QDBusConnection::connectToBus(address, QStringLiteral("belvane-timedated"));
    ASSERT_TRUE(timedated.isConnected());
    ASSERT_TRUE(timedated.registerService(QStringLiteral("org.freedesktop.timedate1")));
    QDBusConnection mine = QDBusConnection::connectToBus(address, QStringLiteral("belvane-watcher"));
    ASSERT_TRUE(mine.isConnected());
    Brask::TimeZoneWatcher watcher(linkPath(), mine);
    QSignalSpy spy(&watcher, &Brask::TimeZoneWatcher::changed);
    Pump(200); // the watcher learns who owns the name

    Announce(timedated, QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("NTP"));
    Announce(timedated, QStringLiteral("org.example.Other"), QStringLiteral("Timezone"));
    Pump(400);
    EXPECT_EQ(spy.count(), 0); // not the zone

    Announce(timedated, QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("Timezone"));
    EXPECT_TRUE(spy.wait(2000));
    Pump(300);
    EXPECT_EQ(spy.count(), 1);

    // timedated replaces the link and announces it: seen twice, one change.
    ReplaceLink("Zone-B");
    Announce(timedated, QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("Timezone"));
    EXPECT_TRUE(spy.wait(2000));
    Pump(300);
    EXPECT_EQ(spy.count(), 2);
}

} // namespace
