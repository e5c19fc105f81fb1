#pragma once
// An alarm's whole schedule. Every edit goes through the bracket
// BeginChange, setters, EndChange, which recomputes the next event.

#include "DTSnooze.h"

class Chronos : public DTSnooze {
public:
    Chronos() = default;

    // Forgets a failed search.
    void BeginChange() { found_event = true; }
    // Moves to the first allowed event that is not in the past and drops a snooze it overtook.
    void EndChange();
};
