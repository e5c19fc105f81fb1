#pragma once
// Notices that the user moved to another time zone: every local time then
// falls on another instant, so the event timer must be armed again, as after a
// change of the clock. Two sources: systemd's timedated announces the new zone
// on the system bus (PropertiesChanged of Timezone on org.freedesktop.timedate1),
// and a watch on the zone file catches changes made without it. Tools replace
// that file (a link) rather than write it, so its folder is watched as well.
// A change seen both ways, or as several file events, gives one changed().
// Before changed() the C library has read the zone again.

#include <QByteArray>
#include <QDBusConnection>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

namespace Brask {

class TimeZoneWatcher final : public QObject {
    Q_OBJECT
public:
    // zoneFile: the system's zone file; tests give one in a folder of their own,
    // and a bus of their own (without a connected bus only the file is watched).
    explicit TimeZoneWatcher(const QString& zoneFile = QStringLiteral("/etc/localtime"),
                             const QDBusConnection& bus = QDBusConnection::systemBus(),
                             QObject* parent = nullptr);

signals:
    // The time zone changed; restart the timer as for a clock change.
    void changed();

private slots:
    void OnPropertiesChanged(const QString& interfaceName, const QVariantMap& changedProperties,
                             const QStringList& invalidatedProperties);

private:
    void OnFileEvent();
    void Settle();
    void WatchFile();
    // The link's target and the zone data: equal fingerprints, same zone.
    QByteArray Fingerprint() const;

    QString m_zoneFile;
    QFileSystemWatcher m_watcher;
    // File events come in bursts (a new link, then its rename): one check after them.
    QTimer m_settle;
    QByteArray m_fingerprint;
    bool m_announced = false; // timedated said so: a change even if the file looks the same
};

} // namespace Brask
