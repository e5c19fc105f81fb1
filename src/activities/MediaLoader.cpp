/*
 * Loads the sound and speech module once and hands out its MediaModule. It works like MailLoader
 * but without a lock. Module calls Load only at its first call; a failure is logged and printed
 * then, and later calls return the same nullptr. Load gets the entry from ModuleFiles and calls it
 * with the expected version and the log sink.
 */
#include "MediaLoader.h"

#include "ModuleFiles.h"
#include "MyLog.h"

#include <cstdio>

namespace Orrin {

QString MediaLoader::ModuleFileName() {
    return ModuleFiles::FileName(QStringLiteral("belvane_media"));
}

QStringList MediaLoader::DefaultFolders() {
    return ModuleFiles::DefaultFolders();
}

MediaLoader& MediaLoader::Program() {
    static MediaLoader loader(DefaultFolders());
    return loader;
}

MediaLoader::MediaLoader(QStringList folders) : m_folders(std::move(folders)) {}

MediaModule* MediaLoader::Module() {
    // There is no mutex here, unlike MailLoader, so calls must not overlap across threads.
    if (!m_tried) {
        m_tried = true;
        Load();
        if (!m_module) {
            Brask::LogPrintf("Sound and speech are not available: %s", qUtf8Printable(m_error));
            std::fprintf(stderr, "Belvane: sound and speech are not available: %s\n",
                         qUtf8Printable(m_error));
        }
    }
    return m_module;
}

void MediaLoader::Load() {
    const auto entry = reinterpret_cast<MediaModuleEntry>(
        ModuleFiles::LoadEntry(m_library, m_folders, ModuleFileName(), kMediaModuleEntry, m_error));
    if (!entry) return;
    // A null reply means the module was built for another version. ModuleFiles::WrongVersion words
    // the error.
    m_module = entry(kMediaModuleVersion, &ModuleFiles::LogToProgram);
    if (!m_module)
        m_error = ModuleFiles::WrongVersion(m_library);
    else
        Brask::LogPrintf("Sound and speech: %s", qUtf8Printable(m_library.fileName()));
}

} // namespace Orrin
