/*
 * Finds a module's shared library by its platform file name in an ordered list of folders, loads
 * it for the rest of the program's life and resolves its exported entry function. LoadEntry puts
 * every failure into error as a sentence: the file name and the folders searched, the path and the
 * loader's message, or the missing entry. LogToProgram is the sink handed to modules so their
 * lines reach the program's log. WrongVersion words the refusal when an entry returns nullptr.
 */
#include "ModuleFiles.h"

#include "MyLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Orrin::ModuleFiles {

QString FileName(const QString& module) {
#if defined(Q_OS_WIN)
    return module + QStringLiteral(".dll");
#else
    return QStringLiteral("lib") + module + QStringLiteral(".so");
#endif
}

QStringList DefaultFolders() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    // The module folder is appended to the program's folder and the result is cleaned, so any ".."
    // parts in it are collapsed.
    return {programFolder, QDir::cleanPath(programFolder + QStringLiteral("/" BELVANE_MODULE_DIR))};
}

QFunctionPointer LoadEntry(QLibrary& library, const QStringList& folders, const QString& fileName,
                           const char* entry, QString& error) {
    QString path;
    // The first folder holding the file wins, so a copy beside the program is loaded instead of
    // the installed one.
    for (const QString& folder : folders) {
        const QString candidate = QDir(folder).filePath(fileName);
        if (QFileInfo::exists(candidate)) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty()) {
        error = QStringLiteral("the module %1 is in none of these folders: %2")
                    .arg(fileName, folders.join(QStringLiteral(", ")));
        return nullptr;
    }
    library.setFileName(path);
    // Its objects live as long as the program's: it is never unloaded.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
        error = QStringLiteral("the module %1 cannot be loaded: %2").arg(path, library.errorString());
        return nullptr;
    }
    const QFunctionPointer function = library.resolve(entry);
    if (!function) error = QStringLiteral("the module %1 has no entry %2").arg(path, QLatin1String(entry));
    return function;
}

void LogToProgram(const char* line) {
    Brask::LogPrintf("%s", line);
}

QString WrongVersion(const QLibrary& library) {
    return QStringLiteral("the module %1 belongs to another version of Belvane").arg(library.fileName());
}

} // namespace Orrin::ModuleFiles
