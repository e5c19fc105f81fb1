// The mail tests need an event loop: the scripted server and the finished
// signal of a send run on it. Their home is a temporary one, so no setting
// or password file of the user's is read.
#include <QCoreApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "TestSupport.h"

int main(int argc, char** argv) {
    const TestSupport::TestHome home("belvane-mail-tests");
    QStandardPaths::setTestModeEnabled(true);
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
