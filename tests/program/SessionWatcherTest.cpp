// The end of the session as the program sees it: a termination signal ends
// the program whatever the answer, so the question it puts says that nobody
// can answer; the session manager's request may ask.

#include "SystemEvents.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SessionWatcher, ATerminationSignalEndsTheSessionWithoutAsking) {
    std::vector<bool> canAsk;
    Brask::SessionWatcher watcher(
        [&canAsk](bool ask) {
            canAsk.push_back(ask);
            return false; // refused: the program goes all the same
        },
        [](bool) {});
    watcher.OnSignal();
    EXPECT_EQ(canAsk, std::vector<bool>{false});
    watcher.OnSignal(); // a second signal asks no more
    EXPECT_EQ(canAsk.size(), 1u);
}
