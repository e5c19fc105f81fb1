#include "CRecentFileList.h"

#include <algorithm>

namespace {
const QString kSection = QStringLiteral("Recent File List");
QString Key(int n) {
    return QStringLiteral("File%1").arg(n);
}
} // namespace

std::string CRecentFileList::StoredValue(int n) {
    m_settings.beginGroup(kSection);
    const std::string value = m_settings.value(Key(n)).toString().toStdString();
    m_settings.endGroup();
    return value;
}

void CRecentFileList::ReadList() {
    m_entries.clear();
    for (int n = 1; n <= kSize; ++n) {
        const std::string path = StoredValue(n);
        if (!path.empty()) m_entries.push_back(path);
    }
}

void CRecentFileList::WriteList() {
    m_settings.beginGroup(kSection);
    for (int n = 1; n <= kSize; ++n) {
        if (n <= static_cast<int>(m_entries.size()))
            m_settings.setValue(Key(n), QString::fromStdString(m_entries[static_cast<std::size_t>(n - 1)]));
        else
            m_settings.remove(Key(n));
    }
    m_settings.endGroup();
}

void CRecentFileList::Add(const std::string& path) {
    if (path.empty()) return;
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), path), m_entries.end());
    m_entries.insert(m_entries.begin(), path);
    if (m_entries.size() > static_cast<std::size_t>(kSize)) m_entries.resize(kSize);
}

void CRecentFileList::Remove(std::size_t index) {
    if (index < m_entries.size()) m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
}
