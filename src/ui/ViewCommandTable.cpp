/*
 * Maps command ids to an enable check and an action. Ids not in the table go to the fallback pair.
 * Execute always asks Query first, then offers an enabled command to the interceptor, and only
 * then runs the table entry or the fallback.
 */
#include "ViewCommandTable.h"

#include <utility>

void ViewCommandTable::Add(int id, Entry entry) {
    // Adding an id a second time replaces its entry.
    m_entries[id] = std::move(entry);
}

void ViewCommandTable::SetFallback(std::function<CommandState(int)> query, std::function<bool(int)> execute) {
    m_fallbackQuery = std::move(query);
    m_fallbackExecute = std::move(execute);
}

void ViewCommandTable::SetInterceptor(std::function<bool(int)> intercept) {
    m_intercept = std::move(intercept);
}

CommandState ViewCommandTable::Query(int id) const {
    if (const auto found = m_entries.find(id); found != m_entries.end())
        return {true, found->second.enabled(), false};
    return m_fallbackQuery ? m_fallbackQuery(id) : CommandState{};
}

bool ViewCommandTable::Execute(int id) const {
    const CommandState state = Query(id);
    if (!state.handled) return false;
    if (!state.enabled) return true; // a shortcut of a disabled command does nothing
    // The interceptor sees only commands that are handled and enabled, fallback commands included.
    if (m_intercept && m_intercept(id)) return true;
    if (const auto found = m_entries.find(id); found != m_entries.end()) {
        found->second.run();
        return true;
    }
    // Without a fallback, an id not in the table reports false.
    return m_fallbackExecute && m_fallbackExecute(id);
}
