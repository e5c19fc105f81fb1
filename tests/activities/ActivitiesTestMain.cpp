// The activities' tests run with no sound server at all: the runtime folder
// is private and empty, and PulseAudio may not start one of its own, so no
// test can reach the machine's sound card. A fixed locale makes the date and
// time texts predictable. All set before the application exists, since test
// discovery runs this program without the test's environment.

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "TestSupport.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const TestSupport::TestHome home("belvane-activities-tests");
    const auto pulseConfig = home.path() / "pulse-client.conf";
    TestSupport::WriteFile(pulseConfig, "autospawn = no\n");
    TestSupport::ScopedEnv env;
    env.Set("PULSE_CLIENTCONFIG", pulseConfig.string());
    env.Set("PULSE_SERVER", "unix:" + (home.path() / "no-sound-server").string());
    env.Set("LC_ALL", "en_US.UTF-8");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
