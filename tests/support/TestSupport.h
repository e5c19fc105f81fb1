#pragma once
// What every test folder needs: a private temporary folder that is gone after
// the test, whole-file reads, and environment variables set for one scope.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

// A fresh folder of its own under the system's temporary folder (mkdtemp, so
// two test processes never share one), removed with everything in it.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "belvane-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// The bytes of a file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// Environment variables set (or removed) until the end of the scope.
class ScopedEnv {
public:
    ScopedEnv() = default;
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    void Set(const char* name, const std::string& value);
    void Unset(const char* name);

private:
    void Remember(const char* name);
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// HOME, TMPDIR and the XDG folders (config, data, cache, state, runtime)
// pointed at private (0700) subfolders of one temporary folder until the end
// of the scope, so that nothing a test runs reaches the user's own files.
// Qt programs add QStandardPaths::setTestModeEnabled(true).
class TestHome {
public:
    explicit TestHome(const std::string& prefix);
    const std::filesystem::path& path() const { return m_root.path(); }

private:
    TempDir m_root; // outlives m_env: the variables are restored before it goes
    ScopedEnv m_env;
};

} // namespace TestSupport
