/*
 * Checks Platform::TerminationSignals. Before Start its descriptor is -1; afterwards, raised
 * signals are handled rather than ending the test, and they make the descriptor readable until
 * Take empties it. Once it is destroyed, SIGTERM, SIGHUP and SIGINT are back to their default
 * handling.
 */
#include "TerminationSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>

namespace {

bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    // A zero timeout makes this a check that never blocks.
    return ::poll(&p, 1, 0) == 1;
}

TEST(TerminationSignals, ASignalBecomesAReadableByteAndEndsWithTheWatcher) {
    {
        Platform::TerminationSignals signals;
        EXPECT_EQ(signals.Descriptor(), -1);
        ASSERT_TRUE(signals.Start());
        ASSERT_GE(signals.Descriptor(), 0);
        EXPECT_FALSE(Readable(signals.Descriptor()));
        ASSERT_EQ(std::raise(SIGHUP), 0); // handled: the test goes on
        ASSERT_EQ(std::raise(SIGTERM), 0);
        EXPECT_TRUE(Readable(signals.Descriptor()));
        EXPECT_EQ(signals.Take(), SIGTERM);
        EXPECT_FALSE(Readable(signals.Descriptor()));
        // With nothing pending, Take returns 0.
        EXPECT_EQ(signals.Take(), 0);
    }
    for (const int s : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction now = {};
        ASSERT_EQ(::sigaction(s, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << s;
    }
}

} // namespace
