// The activities' tests run with no sound server at all: the runtime folder
// is private and empty, and PulseAudio may not start one of its own, so no
// test can reach the machine's sound card. A fixed locale makes the date and
// time texts predictable. All set before the application exists, since test
// discovery runs this program without the test's environment.

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::string base = (std::filesystem::temp_directory_path() / "belvane-activities-tests-XXXXXX").string();
    if (!::mkdtemp(base.data())) return 2;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                             "XDG_RUNTIME_DIR", "HOME"}) {
        const std::filesystem::path folder = std::filesystem::path(base) / name;
        std::filesystem::create_directories(folder);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        qputenv(name, QByteArray::fromStdString(folder.string()));
    }
    const std::string pulseConfig = base + "/pulse-client.conf";
    std::ofstream(pulseConfig) << "autospawn = no\n";
    qputenv("PULSE_CLIENTCONFIG", QByteArray::fromStdString(pulseConfig));
    qputenv("PULSE_SERVER", QByteArray::fromStdString("unix:" + base + "/no-sound-server"));
    qputenv("LC_ALL", "en_US.UTF-8");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
    return result;
}
