/*
 * Keeps name and address pairs in a vector that is searched linearly, so each Set, Remove and
 * Lookup scans the entries; SetFromText parses into a second list and then merges it into this
 * one.
 */
#include "CMailAddressList.h"

#include <algorithm>

namespace Orrin {

namespace {
// Text made only of spaces, tabs and line breaks trims to an empty string.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}
} // namespace

void CMailAddressList::Set(const std::string& name, const std::string& address) {
    // Replacing in place keeps an existing name at its position; only a new name is appended.
    for (Entry& e : m_entries) {
        if (e.first == name) {
            e.second = address;
            return;
        }
    }
    m_entries.emplace_back(name, address);
}

bool CMailAddressList::Remove(const std::string& name) {
    const auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.first == name; });
    if (it == m_entries.end()) return false;
    m_entries.erase(it);
    return true;
}

const std::string* CMailAddressList::Lookup(const std::string& name) const {
    for (const Entry& e : m_entries)
        if (e.first == name) return &e.second;
    return nullptr;
}

void CMailAddressList::SetFromText(const std::string& input) {
    CMailAddressList parsed;
    std::string text = Trim(input);
    // Splits on ';'. The text between '<' and the next '>', or the token's end when no '>'
    // follows, is the address, and the text before '<' is the name. Example: "Ann <a@x>; Bob"
    // gives Ann with a@x and Bob with no address.
    while (!text.empty()) {
        const auto semicolon = text.find(';');
        std::string token = text.substr(0, semicolon);
        text = semicolon == std::string::npos ? "" : Trim(text.substr(semicolon + 1));
        std::string name = token;
        std::string address;
        if (const auto open = token.find('<'); open != std::string::npos) {
            const auto close = token.find('>', open + 1);
            address = Trim(
                token.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1));
            name = token.substr(0, open);
        }
        parsed.Set(Trim(name), address);
    }
    // Removing first and then setting keeps surviving entries in their old order and appends new
    // names in typed order; a name typed with empty brackets also keeps its old address, since
    // only a non-empty address replaces one.
    std::erase_if(m_entries, [&](const Entry& e) { return !parsed.Lookup(e.first); });
    for (const Entry& e : parsed.m_entries) {
        const std::string* existing = Lookup(e.first);
        if (!existing || !e.second.empty()) Set(e.first, e.second);
    }
}

std::string CMailAddressList::ToText() const {
    std::string text;
    for (const Entry& e : m_entries) {
        if (!text.empty()) text += "; ";
        text += e.first + " <" + e.second + ">";
    }
    return text;
}

} // namespace Orrin
