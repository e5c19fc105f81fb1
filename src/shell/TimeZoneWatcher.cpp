/*
 * Detects a change of the local time zone from two sources and reports it once. File-system events
 * on the zone file or its folder, and timedated's PropertiesChanged for Timezone, all restart a
 * 150 ms single-shot timer. Settle then compares a fingerprint made of the link target and the
 * file's hash with the stored one. On a change it reloads the C library's zone and emits changed.
 * A timedated announcement forces the emit even when the fingerprint is unchanged.
 */
#include "TimeZoneWatcher.h"

#include "LocalTime.h"
#include "MyLog.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace Brask {

namespace {

constexpr int kSettleMs = 150;

const QString kTimedateService = QStringLiteral("org.freedesktop.timedate1");
const QString kTimedatePath = QStringLiteral("/org/freedesktop/timedate1");

} // namespace

TimeZoneWatcher::TimeZoneWatcher(const QString& zoneFile, const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_zoneFile(zoneFile) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &TimeZoneWatcher::Settle);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &TimeZoneWatcher::OnFileEvent);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &TimeZoneWatcher::OnFileEvent);

    // The fingerprint taken at construction is the baseline that the first Settle compares
    // against.
    m_fingerprint = Fingerprint();
    const QString folder = QFileInfo(m_zoneFile).absolutePath();
    if (!m_watcher.addPath(folder))
        LogPrintf("TimeZoneWatcher: cannot watch %s", folder.toUtf8().constData());
    // When the file is absent now, only the folder is watched, and a later Settle adds the file
    // once it exists.
    WatchFile();

    // Said once per process: every watcher on a machine without the bus would say the same.
    static bool s_toldNoBus = false;
    if (!bus.isConnected()) {
        if (!s_toldNoBus) {
            LogPrintf("TimeZoneWatcher: no system bus; time-zone changes are seen through %s only",
                      m_zoneFile.toUtf8().constData());
            s_toldNoBus = true;
        }
        return;
    }
    QDBusConnection connection(bus);
    if (!connection.connect(kTimedateService, kTimedatePath,
                            QStringLiteral("org.freedesktop.DBus.Properties"),
                            QStringLiteral("PropertiesChanged"), this,
                            SLOT(OnPropertiesChanged(QString, QVariantMap, QStringList))))
        LogPrintf("TimeZoneWatcher: cannot listen to %s", kTimedateService.toUtf8().constData());
}

void TimeZoneWatcher::OnPropertiesChanged(const QString& interfaceName, const QVariantMap& changedProperties,
                                          const QStringList& invalidatedProperties) {
    if (interfaceName != kTimedateService) return;
    if (!changedProperties.contains(QStringLiteral("Timezone")) &&
        !invalidatedProperties.contains(QStringLiteral("Timezone")))
        return;
    m_announced = true;
    // Restarting the timer folds this announcement and any file events within 150 ms into one
    // Settle.
    m_settle.start();
}

void TimeZoneWatcher::OnFileEvent() {
    // A replaced file is no longer the one watched.
    WatchFile();
    m_settle.start();
}

void TimeZoneWatcher::Settle() {
    WatchFile();
    const QByteArray now = Fingerprint();
    const bool announced = m_announced;
    m_announced = false;
    // Example: an unrelated file written in the zone file's folder fires directoryChanged, but the
    // fingerprint is equal and nothing was announced, so nothing is emitted.
    if (!announced && now == m_fingerprint) return; // something else in the folder changed
    m_fingerprint = now;
    Platform::ReloadTimeZone();
    LogPrintf("TimeZoneWatcher: the time zone changed (%s)", announced ? "timedated" : "zone file");
    emit changed();
}

void TimeZoneWatcher::WatchFile() {
    // Checking files() avoids adding the path twice. After a rename replaces the file, the new
    // file is added again.
    if (QFileInfo::exists(m_zoneFile) && !m_watcher.files().contains(m_zoneFile))
        m_watcher.addPath(m_zoneFile);
}

QByteArray TimeZoneWatcher::Fingerprint() const {
    const QFileInfo info(m_zoneFile);
    // The target is empty for a plain file. If the file cannot be opened, only the target and the
    // newline remain, and only a change of link is then seen.
    QByteArray print = info.symLinkTarget().toUtf8();
    print += '\n';
    QFile file(m_zoneFile);
    if (file.open(QIODevice::ReadOnly))
        print += QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
    return print;
}

} // namespace Brask
