// Widget tests run offscreen, with every folder the program touches pointed
// at a temporary one: never the user's settings, desktop or autostart.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include "ProgramTestSupport.h"
#include "TestSupport.h"

#include <filesystem>

std::string MakeTempFolder(const char* tag) {
    static int counter = 0;
    const auto path = std::filesystem::path(QDir::tempPath().toStdString()) /
                      ("belvane-program-test-" + std::to_string(QCoreApplication::applicationPid()) + "-" +
                       tag + "-" + std::to_string(++counter));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path.string();
}

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const TestSupport::TestHome home("belvane-program-tests");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
