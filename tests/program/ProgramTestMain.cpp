// Widget tests run offscreen, with every folder the program touches pointed
// at a temporary one: never the user's settings, desktop or autostart.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include "TestSupport.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const TestSupport::TestHome home("belvane-program-tests");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
