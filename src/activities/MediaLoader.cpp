#include "MediaLoader.h"

#include "ModuleFiles.h"
#include "MyLog.h"

#include <cstdio>

namespace Orrin {

namespace {

void LogLine(const char* line) {
    Brask::LogPrintf("%s", line);
}

} // namespace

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
    m_module = entry(kMediaModuleVersion, &LogLine);
    if (!m_module)
        m_error = QStringLiteral("the module %1 belongs to another version of Belvane").arg(m_library.fileName());
    else
        Brask::LogPrintf("Sound and speech: %s", qUtf8Printable(m_library.fileName()));
}

} // namespace Orrin
