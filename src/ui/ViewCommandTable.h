#pragma once
// The alarm commands a list view answers: for each command when it is
// enabled and what it runs, and the dispatch that checks the one before
// running the other. Commands not in the table go to a fallback (the
// commands of one view only).

#include "CommandIds.h"

#include <functional>
#include <map>

class ViewCommandTable {
public:
    struct Entry {
        std::function<bool()> enabled;
        std::function<void()> run;
    };

    void Add(int id, Entry entry);
    // For the commands not in the table.
    void SetFallback(std::function<CommandState(int)> query, std::function<bool(int)> execute);
    // Asked first for an enabled command; true when it took the command (an edit in place).
    void SetInterceptor(std::function<bool(int)> intercept);

    CommandState Query(int id) const;
    // False when the command is not handled here; a disabled command is handled and does nothing.
    bool Execute(int id) const;

private:
    std::map<int, Entry> m_entries;
    std::function<CommandState(int)> m_fallbackQuery;
    std::function<bool(int)> m_fallbackExecute;
    std::function<bool(int)> m_intercept;
};
