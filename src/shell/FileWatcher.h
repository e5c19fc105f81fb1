#pragma once
// Notices when another program replaces or changes the open alarm file (a
// synchronised folder, an editor, belvane-cli without a running program).
// It watches the folder as well as the file, since an atomic writer puts a
// new file in the old one's place; a burst of changes settles into one
// notice; the program's own writes are remembered and never reported.

#include "FileAccess.h"

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <string>

class FileWatcher : public QObject {
    Q_OBJECT
public:
    explicit FileWatcher(QObject* parent = nullptr);

    // Watches path (empty: nothing); what it holds now counts as known.
    void Watch(const std::string& path);
    // The program has just written or read the file: what it holds now is known.
    void Remember();

    // The file holds something the program has neither written nor read, noticed
    // or not yet (a change is noticed only once the file has been quiet a while).
    bool HasUnseenChange() const;

    // How long the file must stay quiet before it is looked at.
    static constexpr int kSettleMs = 250;

signals:
    // The file holds something the program has neither written nor read.
    void ChangedOutside();

private:
    void Check();
    // The file's content as a hash; empty when it cannot be read (it may be in the middle of being replaced).
    QByteArray ContentHash() const;
    // Whether the file holds something else than what is known; the stamp
    // spares reading it when nothing touched it since.
    bool Differs() const;

    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QString m_path;
    QByteArray m_known;
    mutable Platform::FileStamp m_knownStamp; // of the file whose content is m_known
};
