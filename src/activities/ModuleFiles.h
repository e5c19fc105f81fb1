#pragma once
// Finding and loading Belvane's own modules (sound and speech, mail): beside
// the program (the build tree), then in the installed library folder.

#include <QLibrary>
#include <QString>
#include <QStringList>

namespace Orrin::ModuleFiles {

// A module's file name on this system: "belvane_media" gives "libbelvane_media.so".
QString FileName(const QString& module);
// Beside the program, then the installed library folder.
QStringList DefaultFolders();
// Loads the first file of that name in the folders into library (never
// unloaded) and resolves its entry; nullptr and the reason in error otherwise.
QFunctionPointer LoadEntry(QLibrary& library, const QStringList& folders, const QString& fileName,
                           const char* entry, QString& error);
// The log sink every module is given: its lines go to the program's log.
void LogToProgram(const char* line);
// Why a module's entry refused to serve: it was built for another version.
QString WrongVersion(const QLibrary& library);

} // namespace Orrin::ModuleFiles
