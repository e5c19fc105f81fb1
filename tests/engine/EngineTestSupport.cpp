/*
 * Shared engine-test helpers: DT parses ISO text and fails the test on bad input, PrintTo shows
 * dates in messages, and Upcoming steps a schedule to list its next events.
 */
#include "EngineTestSupport.h"

COleDateTime DT(const std::string& iso) {
    const COleDateTime t = COleDateTime::ParseIso(iso);
    EXPECT_TRUE(t.IsValid()) << "bad date-time in test: " << iso;
    return t;
}

void PrintTo(const COleDateTime& t, std::ostream* os) {
    *os << t.ToIsoString();
}

std::vector<std::string> EngineTest::Upcoming(Chronos& c, std::size_t count) {
    std::vector<std::string> result;
    while (c.Repeats() && c.GetFoundEvent() && result.size() < count) {
        result.push_back(c.GetPostOffset().ToIsoString().substr(0, 16));
        c.NextInstance();
    }
    return result;
}
