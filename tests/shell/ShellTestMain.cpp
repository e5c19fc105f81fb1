// The shell's tests need an application object for Qt's event loop (file
// watches, the bus, timers), and a home of their own: never the user's
// settings or files. Qt's test mode stays off: the log tests set the XDG
// folders themselves and must see them as the program does.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "TestSupport.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const TestSupport::TestHome home("belvane-shell-tests");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
