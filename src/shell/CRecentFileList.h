#pragma once
// The recent-file list of the File menu: up to ten paths, the newest first,
// kept in the settings group "Recent File List" as File1 ... File10.

#include <QSettings>

#include <string>
#include <vector>

class CRecentFileList {
public:
    static constexpr int kSize = 10;

    explicit CRecentFileList(QSettings& settings) : m_settings(settings) {}

    void ReadList();
    void WriteList();
    // Moves or adds the path to the front.
    void Add(const std::string& path);
    void Remove(std::size_t index);
    const std::vector<std::string>& Entries() const { return m_entries; }
    std::string First() const { return m_entries.empty() ? std::string() : m_entries.front(); }
    // The stored value of "File%d" (1-based), empty when missing; for the start-up log.
    std::string StoredValue(int n);

private:
    QSettings& m_settings;
    std::vector<std::string> m_entries;
};
