// Widget tests: the offscreen platform, and every folder Qt or the program
// might write to pointed into one private temporary folder, which is removed
// afterwards. Set before the application exists, since test discovery runs
// this program without the test's environment.

#include "TestSupport.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

QtMessageHandler g_defaultHandler = nullptr;

// The offscreen platform says for every shown window what it cannot do.
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    g_defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv) {
    g_defaultHandler = qInstallMessageHandler(QuietOffscreen);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const TestSupport::TestHome home("belvane-ui-tests");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
