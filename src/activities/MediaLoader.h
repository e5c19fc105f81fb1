#pragma once
// Loads the sound and speech module (MediaModule.h) at its first use. A
// missing or broken module is logged, once, with the folders searched or the
// system's reason, and sound and speech are then simply absent: events ring
// the desktop's bell and show their window, as on a system without audio.

#include "MediaModule.h"

#include <QLibrary>
#include <QString>
#include <QStringList>

namespace Orrin {

class MediaLoader {
public:
    // The module's file name on this system ("libbelvane_media.so").
    static QString ModuleFileName();
    // Beside the program (the build tree), then the installed library folder.
    static QStringList DefaultFolders();
    // The loader of the program, searching the default folders.
    static MediaLoader& Program();

    explicit MediaLoader(QStringList folders);
    MediaLoader(const MediaLoader&) = delete;
    MediaLoader& operator=(const MediaLoader&) = delete;

    // The module, loaded at the first call; nullptr when it cannot be loaded
    // (then Error says why). It stays loaded for the life of the process.
    MediaModule* Module();
    const QString& Error() const { return m_error; }

private:
    void Load();

    QStringList m_folders;
    QLibrary m_library;
    MediaModule* m_module = nullptr;
    bool m_tried = false;
    QString m_error;
};

} // namespace Orrin
