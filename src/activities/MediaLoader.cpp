#include "MediaLoader.h"

#include "MyLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace Orrin {

namespace {

void LogLine(const char* line) {
    Brask::LogPrintf("%s", line);
}

} // namespace

QString MediaLoader::ModuleFileName() {
#if defined(Q_OS_WIN)
    return QStringLiteral("belvane_media.dll");
#else
    return QStringLiteral("libbelvane_media.so");
#endif
}

QStringList MediaLoader::DefaultFolders() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {programFolder, QDir::cleanPath(programFolder + QStringLiteral("/" BELVANE_MEDIA_MODULE_DIR))};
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
    QString path;
    for (const QString& folder : m_folders) {
        const QString candidate = QDir(folder).filePath(ModuleFileName());
        if (QFileInfo::exists(candidate)) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty()) {
        m_error = QStringLiteral("the module %1 is in none of these folders: %2")
                      .arg(ModuleFileName(), m_folders.join(QStringLiteral(", ")));
        return;
    }
    m_library.setFileName(path);
    // Its objects live as long as the program's: it is never unloaded.
    m_library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!m_library.load()) {
        m_error = QStringLiteral("the module %1 cannot be loaded: %2").arg(path, m_library.errorString());
        return;
    }
    const auto entry = reinterpret_cast<MediaModuleEntry>(m_library.resolve(kMediaModuleEntry));
    if (!entry) {
        m_error = QStringLiteral("the module %1 has no entry %2").arg(path, QLatin1String(kMediaModuleEntry));
        return;
    }
    m_module = entry(kMediaModuleVersion, &LogLine);
    if (!m_module)
        m_error = QStringLiteral("the module %1 belongs to another version of Belvane").arg(path);
    else
        Brask::LogPrintf("Sound and speech: %s", qUtf8Printable(path));
}

} // namespace Orrin
