/*
 * Checks that desktop integration writes and removes the files a Linux desktop reads under the
 * data and config homes it is given: the application's desktop entry, a shared-mime-info package,
 * two SVG icons and a login autostart entry. Each fixture builds one DesktopIntegration over
 * folders in a fresh temporary root, so the tests never touch the user's real folders. The
 * autostart tests build more instances over the same folders to show how a different program path
 * changes or leaves the one entry they share.
 */
#include "DesktopIntegration.h"

#include "ProgramTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Returns the whole file as text; a file that cannot be opened gives an empty string, so the find
// checks below then fail and print what was read.
std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class Desktop : public ::testing::Test {
protected:
    // Both folders lie under the temporary root, and the program path need not exist for the entry
    // texts to name it.
    Desktop()
        : root(temp.path().string()),
          desktop({fs::path(root) / "data", fs::path(root) / "config"}, "/opt/belvane/bin/belvane") {}
    TestSupport::TempDir temp{"belvane-xdg"};
    std::string root;
    Brask::DesktopIntegration desktop;
};

} // namespace

TEST_F(Desktop, RegisterWritesTheEntryTheMimeTypeAndTheIcons) {
    std::string error;
    // The error text is streamed after the assertion so that a failed registration shows its
    // reason.
    ASSERT_TRUE(desktop.Register(&error)) << error;
    const std::string entry = Read(desktop.DesktopEntryPath());
    // The %f after the path is the desktop entry's field code for one file argument, so the
    // desktop can open a file with the program.
    EXPECT_NE(entry.find("Exec=/opt/belvane/bin/belvane %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("MimeType=application/x-belvane-alarm;"), std::string::npos);
    EXPECT_NE(entry.find("Name=Belvane"), std::string::npos);
    const std::string mime = Read(desktop.MimePackagePath());
    EXPECT_NE(mime.find("<glob pattern=\"*.alarm\"/>"), std::string::npos);
    EXPECT_NE(mime.find("localName=\"document_belvane\""), std::string::npos);
    EXPECT_NE(Read(desktop.AppIconPath()).find("<svg"), std::string::npos);
    EXPECT_NE(Read(desktop.MimeIconPath()).find("<svg"), std::string::npos);
    // Both files are named after the application's id and sit in the folders the desktop searches
    // under the data home.
    EXPECT_EQ(desktop.DesktopEntryPath(), fs::path(root) / "data/applications/com.kestrune.Belvane.desktop");
    EXPECT_EQ(desktop.MimePackagePath(), fs::path(root) / "data/mime/packages/com.kestrune.Belvane.xml");
    // Where the desktop's own tool is installed, the type is in its database now.
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
        // update-mime-database compiles the package into data/mime/application; without the tool
        // only the package itself is checked.
        EXPECT_TRUE(fs::exists(fs::path(root) / "data/mime/application/x-belvane-alarm.xml"));
    }
}

TEST_F(Desktop, UnregisterRemovesWhatRegisterWrote) {
    ASSERT_TRUE(desktop.Register());
    std::string error;
    ASSERT_TRUE(desktop.Unregister(&error)) << error;
    // Every file Register wrote must be gone, as well as the compiled type when the database tool
    // ran.
    for (const fs::path& path : {desktop.DesktopEntryPath(), desktop.MimePackagePath(), desktop.AppIconPath(),
                                 desktop.MimeIconPath()})
        EXPECT_FALSE(fs::exists(path)) << path;
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
        EXPECT_FALSE(fs::exists(fs::path(root) / "data/mime/application/x-belvane-alarm.xml"));
    }
    // Unregistering twice is not an error.
    EXPECT_TRUE(desktop.Unregister());
}

TEST_F(Desktop, TheAutostartEntryKeepsInStepWithTheSetting) {
    const fs::path path = fs::path(root) / "config/autostart/belvane.desktop";
    EXPECT_EQ(desktop.AutostartPath(), path);
    // Unlike the desktop entry, the autostart Exec line carries no field code, so a login start
    // opens no file.
    ASSERT_TRUE(desktop.SyncAutostart(true));
    const std::string entry = Read(path);
    EXPECT_NE(entry.find("Exec=/opt/belvane/bin/belvane\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("X-GNOME-Autostart-enabled=true"), std::string::npos);

    // A moved program rewrites the entry; the same program leaves it alone.
    Brask::DesktopIntegration moved({fs::path(root) / "data", fs::path(root) / "config"}, "/usr/bin/belvane");
    // A second instance over the same folders with a different program path finds the entry naming
    // the old path and rewrites it.
    ASSERT_TRUE(moved.SyncAutostart(true));
    EXPECT_NE(Read(path).find("Exec=/usr/bin/belvane\n"), std::string::npos);
    // An unchanged modification time shows that a sync with the same path and setting does not
    // rewrite the file.
    const auto stamp = fs::last_write_time(path);
    ASSERT_TRUE(moved.SyncAutostart(true));
    EXPECT_EQ(fs::last_write_time(path), stamp);

    // Turning the setting off deletes the entry, and turning it off again when no entry exists
    // still reports success.
    ASSERT_TRUE(moved.SyncAutostart(false));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(moved.SyncAutostart(false));
}

// Only an installed program starts at login: a build in a folder others may
// write to leaves the entry alone; a program on PATH is
// named by its name alone.
TEST_F(Desktop, TheAutostartEntryNamesOnlyAnInstalledProgram) {
    const fs::path path = fs::path(root) / "config/autostart/belvane.desktop";
    ASSERT_TRUE(desktop.SyncAutostart(true));
    const std::string installed = Read(path);
    // A build below a folder anyone may write to, as a shared temporary folder is.
    const fs::path shared = fs::path(root) / "shared";
    fs::create_directories(shared / "build");
    // perms::all grants everyone read, write and execute on the folder above the build.
    fs::permissions(shared, fs::perms::all);
    Brask::DesktopIntegration build({fs::path(root) / "data", fs::path(root) / "config"},
                                    (shared / "build" / "belvane").string());
    // The sync reports success yet leaves the existing entry byte for byte as the installed
    // program wrote it.
    EXPECT_TRUE(build.SyncAutostart(true));
    EXPECT_EQ(Read(path), installed);
    fs::remove(path);
    // With no entry present it does not create one either.
    EXPECT_TRUE(build.SyncAutostart(true));
    EXPECT_FALSE(fs::exists(path));

    // Any program found on PATH under its name stands in for an installed belvane.
    const QString env = QStandardPaths::findExecutable(QStringLiteral("env"));
    ASSERT_FALSE(env.isEmpty());
    // The full path found for env is handed over as the program path, and the entry is expected to
    // name the program only by its bare name.
    Brask::DesktopIntegration onPath({fs::path(root) / "data", fs::path(root) / "config"}, env.toStdString());
    ASSERT_TRUE(onPath.SyncAutostart(true));
    EXPECT_NE(Read(path).find("\nExec=env\n"), std::string::npos) << Read(path);
}

TEST(DesktopExec, PathsWithSpacesAreQuotedForTheExecKey) {
    // A path without spaces passes unchanged.
    EXPECT_EQ(Brask::DesktopIntegration::ExecQuoted("/usr/bin/belvane"), "/usr/bin/belvane");
    EXPECT_EQ(Brask::DesktopIntegration::ExecQuoted("/home/me/My Apps/belvane"),
              "\"/home/me/My Apps/belvane\"");
    // A dollar sign inside the quotes is expected as two backslashes and then the dollar sign,
    // within double quotes.
    EXPECT_EQ(Brask::DesktopIntegration::ExecQuoted("/a b/$x"), "\"/a b/\\\\$x\"");
}

TEST(DesktopExec, TheFoldersFollowTheXdgVariables) {
    const Brask::XdgFolders folders = Brask::XdgFolders::FromEnvironment();
    // The folders are compared with the raw variable values, so FromEnvironment must return them
    // as they are.
    EXPECT_EQ(folders.dataHome.string(), qgetenv("XDG_DATA_HOME").toStdString());
    EXPECT_EQ(folders.configHome.string(), qgetenv("XDG_CONFIG_HOME").toStdString());
}
