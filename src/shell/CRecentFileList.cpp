/*
 * Holds the recent paths in memory, newest first; only ReadList and WriteList touch the settings
 * store, while Add and Remove change the in-memory copy alone.
 */
#include "CRecentFileList.h"

#include "SettingsStore.h"

#include <algorithm>

static_assert(CRecentFileList::kSize == Brask::SettingsStore::kRecentFiles);

std::string CRecentFileList::StoredValue(int n) {
    return m_store.GetRecentFile(n);
}

void CRecentFileList::ReadList() {
    m_entries.clear();
    for (int n = 1; n <= kSize; ++n) {
        const std::string path = StoredValue(n);
        if (!path.empty()) m_entries.push_back(path);
    }
}

void CRecentFileList::WriteList() {
    m_store.SetRecentFiles(m_entries);
}

void CRecentFileList::Add(const std::string& path) {
    if (path.empty()) return;
    // Any earlier copy is dropped first, so adding the third entry again moves it to the front and
    // the list never holds it twice.
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), path), m_entries.end());
    m_entries.insert(m_entries.begin(), path);
    if (m_entries.size() > static_cast<std::size_t>(kSize)) m_entries.resize(kSize);
}

void CRecentFileList::Remove(std::size_t index) {
    if (index < m_entries.size()) m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
}
