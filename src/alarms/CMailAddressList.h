#pragma once
// One recipient list of an alarm: display name -> address. Names are unique;
// entries keep the order in which they were first added.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Orrin {

class CMailAddressList {
public:
    using Entry = std::pair<std::string, std::string>; // name, address

    // Parses "Name <address>; Other" and merges it: names not in the text are
    // removed, and an entry typed without an address keeps the one it had.
    void SetFromText(const std::string& text);
    // "Name <address>; Other <>".
    std::string ToText() const;

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    // Adds the name or replaces its address.
    void Set(const std::string& name, const std::string& address);
    bool Remove(const std::string& name);
    const std::string* Lookup(const std::string& name) const;
    void clear() { m_entries.clear(); }

    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

    bool operator==(const CMailAddressList& other) const = default;

private:
    std::vector<Entry> m_entries;
};

} // namespace Orrin
