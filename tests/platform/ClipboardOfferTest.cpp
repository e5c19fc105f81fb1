/*
 * Checks that ClipboardOffer::Ask tells apart every way a virtual X display can answer. With no
 * clipboard owner it reports Empty. An owner that lists its formats gives Offered, with TARGETS
 * first and then those formats in order. A refusing owner and a silent owner both give NoAnswer,
 * each with its own error text, and a display that cannot be reached gives Unsupported. Each
 * ClipboardOwner lives in its own block, so it is gone before the next case starts.
 */
#include "ClipboardOffer.h"
#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using Platform::ClipboardOffer;
using namespace std::chrono_literals;

using TestSupport::ClipboardOwner;
using TestSupport::VirtualDisplay;

// The owner's formats come back by name; an empty clipboard, a refusing and a
// silent owner and a missing display are each told apart, and a silent owner
// costs no more than the wait given.
TEST(ClipboardOffer, TellsTheOwnersFormatsAndEveryOtherAnswerApart) {
    VirtualDisplay display;
    // Without Xvfb there is no display to test against, so the test is skipped rather than failed.
    if (display.Name().empty()) GTEST_SKIP() << "no Xvfb here";
    // The list starts non-empty, so the Empty check shows that Ask clears it and does not just
    // leave it alone.
    std::vector<std::string> targets{"stale"};
    std::string error;

    EXPECT_EQ(ClipboardOffer::Ask(display.Name(), 2s, targets, &error), ClipboardOffer::Result::Empty);
    EXPECT_TRUE(targets.empty());

    {
        ClipboardOwner owner(display.Name(), {"UTF8_STRING", "application/x-belvane-alarms"},
                             ClipboardOwner::Manner::Lists);
        ASSERT_EQ(ClipboardOffer::Ask(display.Name(), 5s, targets, &error), ClipboardOffer::Result::Offered)
            << error;
        EXPECT_EQ(targets, (std::vector<std::string>{"TARGETS", "UTF8_STRING", "application/x-belvane-alarms"}));
    }
    {
        ClipboardOwner owner(display.Name(), {}, ClipboardOwner::Manner::Refuses);
        EXPECT_EQ(ClipboardOffer::Ask(display.Name(), 5s, targets, &error), ClipboardOffer::Result::NoAnswer);
        EXPECT_NE(error.find("refused"), std::string::npos) << error;
    }
    {
        ClipboardOwner owner(display.Name(), {"UTF8_STRING"}, ClipboardOwner::Manner::Silent);
        const auto start = std::chrono::steady_clock::now();
        // The wait is only 300 ms, so the five-second bound below shows that Ask gives up near the
        // wait it was given.
        EXPECT_EQ(ClipboardOffer::Ask(display.Name(), 300ms, targets, &error), ClipboardOffer::Result::NoAnswer);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        EXPECT_NE(error.find("did not answer in time"), std::string::npos) << error;
        // Even a failed ask leaves no targets behind.
        EXPECT_TRUE(targets.empty());
    }

    // Nothing is expected to listen on this display number, and the error text must name the
    // display.
    EXPECT_EQ(ClipboardOffer::Ask(":9999", 1s, targets, &error), ClipboardOffer::Result::Unsupported);
    EXPECT_NE(error.find(":9999"), std::string::npos) << error;
}
