// One main() for every test program that needs Qt. Before the application
// exists (test discovery runs the program without the test's environment):
// the offscreen platform, a private temporary home (HOME, TMPDIR and the XDG
// folders, removed afterwards) and no sound server, so no test reaches the
// user's settings, files or sound card. What differs between the programs
// comes from belvane_add_test as compile definitions:
//   BELVANE_TEST_HOME          the temporary home's name
//   BELVANE_TEST_WIDGETS       a QApplication instead of a QCoreApplication
//   BELVANE_TEST_QT_TEST_MODE  Qt's test folders (off where a test must see the
//                              XDG folders as the program does)
//   BELVANE_TEST_LOCALE        a fixed locale, for predictable date and time texts

#include "TestSupport.h"

#include <QStandardPaths>
#include <QString>
#if BELVANE_TEST_WIDGETS
#include <QApplication>
#else
#include <QCoreApplication>
#endif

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
    const TestSupport::TestHome home(BELVANE_TEST_HOME);
    // PulseAudio may not start a server of its own, and finds none in the private runtime folder.
    const auto pulseConfig = home.path() / "pulse-client.conf";
    TestSupport::WriteFile(pulseConfig, "autospawn = no\n");
    TestSupport::ScopedEnv env;
    env.Set("PULSE_CLIENTCONFIG", pulseConfig.string());
    env.Set("PULSE_SERVER", "unix:" + (home.path() / "no-sound-server").string());
#ifdef BELVANE_TEST_LOCALE
    env.Set("LC_ALL", BELVANE_TEST_LOCALE);
#endif
    QStandardPaths::setTestModeEnabled(BELVANE_TEST_QT_TEST_MODE != 0);
#if BELVANE_TEST_WIDGETS
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
