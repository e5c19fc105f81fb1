#pragma once
// Loads the mail module (MailModule.h) at the first mail or settings test. A
// missing or broken module is logged, once, with the folders searched or the
// system's reason; mail then cannot be sent, and an event that wants to send
// one says why.

#include "MailModule.h"

#include <QLibrary>
#include <QString>
#include <QStringList>

#include <mutex>

namespace Orrin {

class MailLoader {
public:
    // The module's file name on this system ("libbelvane_mail.so").
    static QString ModuleFileName();
    // The loader of the program, searching beside the program, then the installed library folder.
    static MailLoader& Program();
    // Where the program's SMTP senders find the module.
    static MailModuleSource ProgramSource();

    explicit MailLoader(QStringList folders);
    MailLoader(const MailLoader&) = delete;
    MailLoader& operator=(const MailLoader&) = delete;

    // The module, loaded at the first call; nullptr when it cannot be loaded
    // (then Error says why). It stays loaded for the life of the process.
    // Safe from any thread: sends run on workers.
    MailModule* Module();
    QString Error() const;

private:
    void Load();

    mutable std::mutex m_mutex;
    QStringList m_folders;
    QLibrary m_library;
    MailModule* m_module = nullptr;
    bool m_tried = false;
    QString m_error;
};

} // namespace Orrin
