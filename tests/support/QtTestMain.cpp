// One main() for every test program that needs Qt. Before the application
// exists (test discovery runs the program without the test's environment):
// the offscreen platform, a private temporary home (HOME, TMPDIR and the XDG
// folders, removed afterwards) and no sound server, so no test reaches the
// user's settings, files or sound card. What differs between the programs
// comes from their TestSupport::kQtTestSettings (QtTestMain.h).

#include "QtTestMain.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace {

QtMessageHandler g_defaultHandler = nullptr;

// The offscreen platform says for every shown window what it cannot do.
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    g_defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv) {
    const TestSupport::QtTestSettings& settings = TestSupport::kQtTestSettings;
    g_defaultHandler = qInstallMessageHandler(QuietOffscreen);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const TestSupport::TestHome home(settings.home);
    // PulseAudio may not start a server of its own, and finds none in the private runtime folder.
    const auto pulseConfig = home.path() / "pulse-client.conf";
    TestSupport::WriteFile(pulseConfig, "autospawn = no\n");
    TestSupport::ScopedEnv env;
    env.Set("PULSE_CLIENTCONFIG", pulseConfig.string());
    env.Set("PULSE_SERVER", "unix:" + (home.path() / "no-sound-server").string());
    if (settings.locale) env.Set("LC_ALL", settings.locale);
    QStandardPaths::setTestModeEnabled(settings.qtTestMode);
    std::unique_ptr<QCoreApplication> app;
    if (settings.widgets)
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
