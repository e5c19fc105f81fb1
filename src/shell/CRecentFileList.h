#pragma once
// The recent-file list of the File menu: up to ten paths, the newest first,
// kept by the settings store.

#include <string>
#include <vector>

namespace Brask {
class SettingsStore;
}

class CRecentFileList {
public:
    static constexpr int kSize = 10;

    explicit CRecentFileList(Brask::SettingsStore& store) : m_store(store) {}

    void ReadList();
    void WriteList();
    // Moves or adds the path to the front.
    void Add(const std::string& path);
    void Remove(std::size_t index);
    const std::vector<std::string>& Entries() const { return m_entries; }
    std::string First() const { return m_entries.empty() ? std::string() : m_entries.front(); }
    // The stored value of entry n (1-based), empty when missing; for the start-up log.
    std::string StoredValue(int n);

private:
    Brask::SettingsStore& m_store;
    std::vector<std::string> m_entries;
};
