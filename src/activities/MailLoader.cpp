/*
 * Finds the mail module file, loads it once under a mutex and hands out its MailModule. Module
 * runs Load only at its first call and records that it tried, so a failure is logged once and
 * every later call returns the same nullptr. Load resolves the entry function through ModuleFiles
 * and calls it with the expected version and the program's log sink. A null reply is recorded as a
 * version mismatch.
 */
#include "MailLoader.h"

#include "ModuleFiles.h"
#include "MyLog.h"

#include <cstdio>

namespace Orrin {

QString MailLoader::ModuleFileName() {
    return ModuleFiles::FileName(QStringLiteral("belvane_mail"));
}

MailLoader& MailLoader::Program() {
    static MailLoader loader(ModuleFiles::DefaultFolders());
    return loader;
}

MailModuleSource MailLoader::ProgramSource() {
    // Returns a function rather than the module, so nothing is loaded until a sender calls it.
    return [] { return Program().Module(); };
}

MailLoader::MailLoader(QStringList folders) : m_folders(std::move(folders)) {}

MailModule* MailLoader::Module() {
    // The lock covers the whole first load, so a second thread waits for it and does not load
    // twice.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_tried) {
        m_tried = true;
        Load();
        if (!m_module) {
            // Logged to the program's log and also printed to stderr, once per process because
            // m_tried is already set.
            Brask::LogPrintf("Mail is not available: %s", qUtf8Printable(m_error));
            std::fprintf(stderr, "Belvane: mail is not available: %s\n", qUtf8Printable(m_error));
        }
    }
    return m_module;
}

QString MailLoader::Error() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}

void MailLoader::Load() {
    const auto entry = reinterpret_cast<MailModuleEntry>(
        ModuleFiles::LoadEntry(m_library, m_folders, ModuleFileName(), kMailModuleEntry, m_error));
    if (!entry) return;
    // The entry returns nullptr for any other kMailModuleVersion, and that becomes the error
    // below.
    m_module = entry(kMailModuleVersion, &ModuleFiles::LogToProgram);
    if (!m_module)
        m_error = ModuleFiles::WrongVersion(m_library);
    else
        Brask::LogPrintf("Mail: %s", qUtf8Printable(m_library.fileName()));
}

} // namespace Orrin
