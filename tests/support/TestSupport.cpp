/*
 * Keeps each test inside a temporary folder and restores whatever it changes. TempDir makes a
 * unique folder and deletes it with all its contents. TestHome builds on one, creating a subfolder
 * for HOME, TMPDIR and each XDG variable and pointing the variable at it through a ScopedEnv,
 * which records every variable's previous value before changing it and puts them back on
 * destruction.
 */
#include "TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace TestSupport {

namespace fs = std::filesystem;

TempDir::TempDir(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp fills in the X characters in place, hence the writable buffer; failure throws rather
    // than leaving an empty path.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder for " + prefix);
    m_path = pattern;
}

TempDir::~TempDir() {
    // Errors only end the walk, so the destructor never throws; symlinked folders are skipped so
    // nothing outside the tree changes.
    std::error_code ignored;
    // A test may have taken the write bit away: give it back so that all goes.
    for (auto it = fs::recursive_directory_iterator(m_path, ignored); !ignored && it != fs::end(it);
         it.increment(ignored))
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_path, ignored);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    // A file that cannot be opened yields an empty string.
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TestHome::TestHome(const std::string& prefix) : m_root(prefix) {
    for (const char* name : {"HOME", "TMPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                             "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
        const fs::path folder = m_root.path() / name;
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all); // XDG_RUNTIME_DIR must be 0700
        m_env.Set(name, folder.string());
    }
}

void ScopedEnv::Remember(const char* name) {
    const char* old = std::getenv(name);
    m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
}

void ScopedEnv::Set(const char* name, const std::string& value) {
    Remember(name);
    ::setenv(name, value.c_str(), 1);
}

void ScopedEnv::Unset(const char* name) {
    Remember(name);
    ::unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
    // Restoring in reverse returns a name set twice to its oldest value: with HOME unset, Set a
    // then Set b leaves HOME unset again.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        if (it->second)
            ::setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            ::unsetenv(it->first.c_str());
    }
}

} // namespace TestSupport
