/*
 * Tests the settings store, which maps an options record onto an INI file through QSettings and
 * keeps the mail password apart in a secret store, together with the set-up that picks the log's
 * folder. Each fixture makes a QSettings on a file in its own temporary folder and a file-based
 * secret store beside it, and hands both to a SettingsStore. Tests then plant or read raw keys
 * through qt and check what Load, Save and RunUpgrades make of them. Subclasses that block a
 * folder with a plain file drive the failure paths. The log tests point HOME and the XDG variables
 * at a temporary home and reset the shared log object around each run.
 */
#include "SettingsStore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class Settings : public ::testing::Test {
protected:
    // dir is set from temp here, before qt, secrets and store use it. Members are built in
    // declaration order, so temp and dir must stay declared above them.
    Settings() : dir(temp.path()) {}

    std::string FileText() {
        // Flushes the pending values to disk first, so the raw text includes everything set so
        // far; the tests use it to look for leaked passwords.
        qt.sync();
        std::ifstream in(dir / "Belvane.conf");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TestSupport::TempDir temp{"belvane-settings"};
    fs::path dir;
    QSettings qt{QString::fromStdString((dir / "Belvane.conf").string()), QSettings::IniFormat};
    // The password goes into its own file in the same folder, never into the settings file.
    Brask::FileSecretStore secrets{(dir / "smtp-password").string()};
    Brask::SettingsStore store{qt, secrets};
};

TEST_F(Settings, AnEmptyStoreGivesTheDefaults) {
    // The settings file and the password file are both empty, so Load must fall back to a default
    // for every field and report no list font, no last file and a blank password.
    const Brask::Options o = store.Load();
    EXPECT_TRUE(o.openLastFile && o.confirmDeletes && o.confirmIfSnoozing && o.messageBoxBeep);
    EXPECT_FALSE(o.displayMainWindowOnStartup || o.useShortDateFormat);
    EXPECT_FALSE(o.listFont.has_value());
    EXPECT_EQ(o.closeAction, 0);
    EXPECT_EQ(o.eventWindowDelayMs, 1000);
    EXPECT_EQ(o.delayAfterResumeMs, 5000);
    EXPECT_EQ(o.useMail, 0);
    EXPECT_EQ(o.smtpPort, 25);
    EXPECT_EQ(o.smtpPassword, "");
    EXPECT_FALSE(o.smtpAllowUnencrypted);
    EXPECT_FALSE(store.GetRunBefore());
    EXPECT_EQ(store.GetMruFile(), "");
}

// A password file that others can read (or that is not ours) is not used.
TEST_F(Settings, APasswordFileOpenToOthersIsRefused) {
    // WritePassword leaves a file that only the owner may read. After it is widened to 0644, the
    // next read returns nullopt, so a readable file counts as no password at all.
    ASSERT_TRUE(secrets.WritePassword("s3cret"));
    EXPECT_EQ(secrets.ReadPassword(), std::optional<std::string>("s3cret"));
    ::chmod((dir / "smtp-password").c_str(), 0644);
    EXPECT_EQ(secrets.ReadPassword(), std::nullopt);
}

TEST_F(Settings, EveryGroupSurvivesASaveAndTheSecretStaysOutOfTheFile) {
    Brask::Options o;
    o.openLastFile = false;
    o.messageBoxBeep = false;
    o.useShortDateFormat = true;
    o.listFont = Brask::FontRecord{-12, 0, 0, 0, 700, 1, 0, 0, 0, 0, 0, 0, 0, u"DejaVu Sans"};
    o.closeAction = 2;
    o.eventWindowDelayMs = 0;
    o.delayAfterResumeMs = 60000;
    o.useMail = 3;
    o.smtpServer = "smtp.example.org";
    o.smtpPort = 587;
    o.smtpAccount = "ann";
    o.smtpPassword = "s3cret p\xC3\xA4ss";
    o.smtpName = "Ann Lee";
    o.smtpAddress = "ann@example.org";
    o.smtpAllowUnencrypted = true;
    o.confirmDeletes = false;
    o.confirmIfSnoozing = false;
    o.startAtLogin = false;
    o.displayMainWindowOnStartup = true;
    o.defaultProfile = "Work";
    // All four groups are saved one after another; back is compared field by field with o, so each
    // field has to be written by one of these groups.
    for (auto g : {Brask::SettingsStore::Group::General, Brask::SettingsStore::Group::MainWindow,
                   Brask::SettingsStore::Group::Events, Brask::SettingsStore::Group::Mail})
        EXPECT_TRUE(store.Save(o, g));
    store.SetMruFile("/home/ann/MyAlarms.alarm");
    store.SetRunBefore(true);

    QSettings reopened(QString::fromStdString((dir / "Belvane.conf").string()), QSettings::IniFormat);
    // A second QSettings on the same file and the same secret store, read through a new store,
    // must give back every field.
    Brask::SettingsStore again(reopened, secrets);
    const Brask::Options back = again.Load();
    EXPECT_EQ(back, o); // every option, the list font and the password included
    EXPECT_FALSE(again.GetStartAtLogin());
    EXPECT_EQ(again.GetMruFile(), "/home/ann/MyAlarms.alarm");
    EXPECT_TRUE(again.GetRunBefore());
    // The password must not appear anywhere in the settings file's text. It sits only in the
    // password file, whose mode must be exactly 0600.
    EXPECT_EQ(FileText().find("s3cret"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "smtp-password").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// At start-up the password is read once the program is up: asking the
// desktop's secret service may wait.
TEST_F(Settings, LoadingWithThePasswordLaterLeavesTheSecretStoreAlone) {
    // Wraps the file store and counts its reads, to show when Load actually asks for the password.
    struct CountingSecrets final : Brask::ISecretStore {
        explicit CountingSecrets(Brask::ISecretStore& store) : inner(store) {}
        std::optional<std::string> ReadPassword() override {
            ++reads;
            return inner.ReadPassword();
        }
        bool WritePassword(const std::string& password) override { return inner.WritePassword(password); }
        bool DeletePassword() override { return inner.DeletePassword(); }
        Brask::ISecretStore& inner;
        int reads = 0;
    } counting(secrets);
    ASSERT_TRUE(secrets.WritePassword("s3cret"));
    qt.setValue(QStringLiteral("SMTPserver"), QStringLiteral("smtp.example.org"));
    Brask::SettingsStore counted(qt, counting);

    // With Passwords::Later, Load does not touch the secret store: the password stays empty while
    // other fields such as the server still load. LoadPasswords fills it in afterwards with
    // exactly one read, and a plain Load reads it within the same call.
    Brask::Options o = counted.Load(Brask::SettingsStore::Passwords::Later);
    EXPECT_EQ(counting.reads, 0);
    EXPECT_EQ(o.smtpPassword, "");
    EXPECT_EQ(o.smtpServer, "smtp.example.org");
    counted.LoadPasswords(o);
    EXPECT_EQ(counting.reads, 1);
    EXPECT_EQ(o.smtpPassword, "s3cret");
    EXPECT_EQ(counted.Load().smtpPassword, "s3cret");
}

TEST_F(Settings, OlderPasswordFormsMoveToTheSecretStore) {
    struct Case {
        const char* name;
        const char* key;
        QVariant value;
        std::string password;
    } cases[] = {
        {"plain SMTPq", "SMTPq", QString::fromLatin1("plain one"), "plain one"},
        {"Base64 SMTPp", "SMTPp", QByteArray("YmFzZTY0IHR3bw=="), "base64 two"},
        {"marked SMTPr", "SMTPr", QString::fromLatin1(QByteArray("XYmarked three42").toBase64()),
         "marked three"},
    };
    // Each case starts from nothing, with the password deleted and qt cleared, so no earlier case
    // leaves anything behind. One old key is planted, the upgrade runs, and the password must then
    // come from the secret store, the old key must be gone and the text must be absent from the
    // file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(secrets.DeletePassword());
        qt.clear();
        qt.setValue(QString::fromLatin1(c.key), c.value);
        store.RunUpgrades({});
        EXPECT_EQ(store.Load().smtpPassword, c.password);
        EXPECT_FALSE(qt.contains(QString::fromLatin1(c.key)));
        EXPECT_EQ(FileText().find(c.password), std::string::npos);
    }
    // A plain Base64 form decodes straight back to its source text.
    EXPECT_EQ(Brask::DecodeOldPassword(QByteArray("ab").toBase64().toStdString()), "ab");
}

// Neither a secret service nor the private file can take the password: its
// folder cannot be made, since a plain file has that name (true even for root).
class SettingsWithoutSecretStore : public Settings {
protected:
    // The blocker file is written in the constructor body, which runs after broken and failing are
    // built but before any test body uses them.
    SettingsWithoutSecretStore() { std::ofstream(dir / "blocker") << "a file, not a folder"; }
    Brask::FileSecretStore broken{(dir / "blocker" / "smtp-password").string()};
    // failing shares qt with the base fixture's store, so keys planted through qt are seen by both
    // stores.
    Brask::SettingsStore failing{qt, broken};
};

TEST_F(SettingsWithoutSecretStore, UpgradesKeepTheOlderPasswordsUntilTheStoreHasThem) {
    // Both old keys must stay as they were while the store cannot take the password. A second
    // store on the same qt with a working secret store then moves the value and removes both keys.
    // Where both keys were present, the plain SMTPq value is the one that ends up stored.
    qt.setValue(QStringLiteral("SMTPq"), QStringLiteral("plain one"));
    qt.setValue(QStringLiteral("SMTPp"), QByteArray("YmFzZTY0IHR3bw=="));
    failing.RunUpgrades({});
    EXPECT_EQ(qt.value(QStringLiteral("SMTPq")).toString(), QStringLiteral("plain one"));
    EXPECT_TRUE(qt.contains(QStringLiteral("SMTPp")));

    // Once the store works, the next start moves it and only then removes the old values.
    Brask::SettingsStore working(qt, secrets);
    working.RunUpgrades({});
    EXPECT_EQ(secrets.ReadPassword(), std::optional<std::string>("plain one"));
    EXPECT_FALSE(qt.contains(QStringLiteral("SMTPq")));
    EXPECT_FALSE(qt.contains(QStringLiteral("SMTPp")));
}

TEST_F(SettingsWithoutSecretStore, LoadingKeepsTheProtectedPasswordWhenTheStoreFails) {
    // Load still decodes the protected form and returns it. Because moving it failed, the SMTPr
    // key is kept for a later attempt.
    qt.setValue(QStringLiteral("SMTPr"), QString::fromLatin1(QByteArray("XYmarked three42").toBase64()));
    EXPECT_EQ(failing.Load().smtpPassword, "marked three");
    EXPECT_TRUE(qt.contains(QStringLiteral("SMTPr")));
}

TEST_F(SettingsWithoutSecretStore, SavingTheMailPageFailsAndKeepsTheOlderPasswords) {
    // Saving the mail group returns false when the password cannot be stored. The server is still
    // written and the old SMTPq key is kept, so no password is lost.
    qt.setValue(QStringLiteral("SMTPq"), QStringLiteral("plain one"));
    Brask::Options o;
    o.smtpServer = "smtp.example.org";
    o.smtpPassword = "new one";
    EXPECT_FALSE(failing.Save(o, Brask::SettingsStore::Group::Mail));
    EXPECT_TRUE(qt.contains(QStringLiteral("SMTPq")));
    EXPECT_EQ(qt.value(QStringLiteral("SMTPserver")).toString(), QStringLiteral("smtp.example.org"));
}

TEST_F(Settings, SavingIntoAnUnwritableSettingsFileFails) {
    // The settings file's folder path runs through a plain file, so QSettings cannot write there.
    // Save reports false for both groups, while the same options saved through the fixture's
    // writable qt succeed.
    std::ofstream(dir / "blocker") << "a file, not a folder";
    QSettings unwritable(QString::fromStdString((dir / "blocker" / "Belvane.conf").string()),
                         QSettings::IniFormat);
    Brask::SettingsStore refusing(unwritable, secrets);
    Brask::Options o;
    o.closeAction = 2;
    EXPECT_FALSE(refusing.Save(o, Brask::SettingsStore::Group::Events));
    EXPECT_FALSE(refusing.Save(o, Brask::SettingsStore::Group::General));
    // A writable one says yes.
    EXPECT_TRUE(Brask::SettingsStore(qt, secrets).Save(o, Brask::SettingsStore::Group::Events));
}

TEST_F(Settings, ApprovedActionsAreKeptAndAFailedWriteSaysSo) {
    // Two 64-character keys are written, read back through a fresh QSettings and must return in
    // the same order. Writing them under the blocked path must return false.
    EXPECT_TRUE(store.GetApprovedActions().empty());
    const std::vector<std::string> keys{std::string(64, 'a'), std::string(64, 'b')};
    ASSERT_TRUE(store.SetApprovedActions(keys));
    QSettings reread(QString::fromStdString((dir / "Belvane.conf").string()), QSettings::IniFormat);
    EXPECT_EQ(Brask::SettingsStore(reread, secrets).GetApprovedActions(), keys);

    std::ofstream(dir / "blocker") << "a file, not a folder";
    QSettings unwritable(QString::fromStdString((dir / "blocker" / "Belvane.conf").string()),
                         QSettings::IniFormat);
    EXPECT_FALSE(Brask::SettingsStore(unwritable, secrets).SetApprovedActions(keys));
}

TEST_F(Settings, ThePasswordFileIsPrivateAndNoPlantedFileIsFollowed) {
    // Someone else's link where a temporary file might be made, and an older file readable by all.
    std::ofstream(dir / "elsewhere") << "untouched";
    fs::create_symlink(dir / "elsewhere", dir / "smtp-password.new");
    std::ofstream(dir / "smtp-password") << "old";
    ::chmod((dir / "smtp-password").c_str(), 0644);
    ASSERT_TRUE(secrets.WritePassword("s3cret"));
    std::ifstream in(dir / "elsewhere");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "untouched");
    EXPECT_EQ(secrets.ReadPassword(), std::optional<std::string>("s3cret"));
    struct stat st {};
    ASSERT_EQ(::stat((dir / "smtp-password").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(Settings, StartUpUpgrades) {
    // Plants a six-column list layout, old mail and profile values, an OnTop key and an old font
    // record, then runs the upgrades twice. The warning callback must fire only once, so the
    // second run finds nothing left to do.
    qt.beginGroup(QStringLiteral("ViewAlarms"));
    qt.setValue(QStringLiteral("NumberColumns"), 6);
    for (int n = 0; n < 6; ++n)
        qt.setValue(QStringLiteral("ColumnWidth%1").arg(n), 10 + n);
    qt.endGroup();
    qt.setValue(QStringLiteral("UseMail"), 1);
    qt.setValue(QStringLiteral("DefaultProfile"), QStringLiteral("Outlook"));
    qt.setValue(QStringLiteral("OnTop"), 1);
    Brask::FontRecord narrow{-11, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, u""};
    // The first 28 bytes come from a real record. Then comes the face name as single-byte
    // characters padded with zeros, and it must load as the UTF-16 name checked below.
    std::string bytes = narrow.ToBytes().substr(0, 28) + std::string("Caf\xE9", 4) + std::string(28, '\0');
    qt.setValue(QStringLiteral("DisplayFont"), QByteArray::fromStdString(bytes));

    int warnings = 0;
    store.RunUpgrades([&] { ++warnings; });
    store.RunUpgrades([&] { ++warnings; });
    EXPECT_EQ(warnings, 1);

    qt.beginGroup(QStringLiteral("ViewAlarms"));
    // The list grows from six to eight columns. Two new columns with widths 200 and 80 are
    // inserted at positions 3 and 4, and the old widths 13, 14 and 15 move two places to the
    // right.
    EXPECT_EQ(qt.value(QStringLiteral("NumberColumns")).toInt(), 8);
    const int widths[] = {10, 11, 12, 200, 80, 13, 14, 15};
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(qt.value(QStringLiteral("ColumnWidth%1").arg(n)).toInt(), widths[n]) << n;
    EXPECT_EQ(qt.value(QStringLiteral("ColumnOrder3")).toInt(), 6);
    EXPECT_EQ(qt.value(QStringLiteral("ColumnOrder6")).toInt(), 4); // column 4's default order moved with it
    qt.endGroup();
    EXPECT_FALSE(qt.contains(QStringLiteral("OnTop")));
    EXPECT_FALSE(qt.contains(QStringLiteral("DisplayFont")));

    const Brask::Options o = store.Load();
    // The old UseMail value of 1 is read back as 2 after the upgrade. The old font loads with its
    // face decoded and its weight of 400 kept.
    EXPECT_EQ(o.useMail, 2);
    ASSERT_TRUE(o.listFont.has_value());
    EXPECT_EQ(o.listFont->face, u"Caf\u00e9");
    EXPECT_EQ(o.listFont->weight, 400);
}

// The test program's home is a temporary one (ShellTestMain): the user's
// settings file is looked for in its folders, never in the real home.
TEST(SettingsLocation, TheUsersSettingsOfKestruneBelvane) {
    // Both the settings file and the password file must lie in the generic config folder, under
    // the organization's subfolder, and that folder must sit inside the temporary home.
    const auto settings = Brask::SettingsStore::OpenUserSettings();
    EXPECT_EQ(settings->organizationName(), QStringLiteral("Kestrune"));
    EXPECT_EQ(settings->applicationName(), QStringLiteral("Belvane"));
    const fs::path folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
    const fs::path home = QDir::homePath().toStdString();
    // rfind with a start of 0 that returns 0 is a starts-with test on the name of the home's
    // parent folder.
    EXPECT_EQ(home.parent_path().filename().string().rfind("belvane-shell-tests-", 0), 0u) << home;
    EXPECT_EQ(folder.parent_path(), home.parent_path()) << folder;
    EXPECT_EQ(fs::path(settings->fileName().toStdString()), folder / "Kestrune" / "Belvane.conf");
    EXPECT_EQ(fs::path(Brask::SettingsStore::PasswordFilePath()), folder / "Kestrune" / "Belvane.smtp-password");
}

TEST(FontRecord, CountedForm) {
    // WithCount puts a two-byte length in front, low byte first: 92 becomes 0x5c 0x00, which gives
    // 94 bytes. A length of 70000 does not fit in two bytes, so two 0xFF bytes come first,
    // followed by 70000 = 0x11170 in four bytes, low byte first. WithoutCount strips the prefix
    // and gives no value when the count (0x10, so 16) is larger than the two bytes that follow it.
    const std::string bytes(92, 'x');
    const std::string counted = Brask::WithCount(bytes);
    EXPECT_EQ(counted.size(), 94u);
    EXPECT_EQ(counted.substr(0, 2), std::string("\x5c\x00", 2));
    EXPECT_EQ(Brask::WithoutCount(counted), bytes);
    const std::string big(70000, 'y');
    EXPECT_EQ(Brask::WithCount(big).substr(0, 6), std::string("\xFF\xFF\x70\x11\x01\x00", 6));
    EXPECT_EQ(Brask::WithoutCount(Brask::WithCount(big)), big);
    EXPECT_FALSE(Brask::WithoutCount(std::string("\x10\x00"
                                                 "ab",
                                                 4))
                     .has_value());
}

} // namespace

#include "FileLock.h"
#include "InstanceChannel.h"
#include "LocalSocket.h"
#include "MyLog.h"
#include "ShellLog.h"

#include <cstdlib>
#include <optional>

namespace {

TEST(ShellLog, TheDesktopLogStartsFreshOrGoesOnWhileAnotherInstanceRuns) {
    // Builds a private home with a desktop folder named in user-dirs.dirs, a data folder for the
    // trash and an owner-only runtime folder. ConfigureFileLog then runs three times: alone,
    // beside another instance that only listens, and beside one that holds the log's lock. Only
    // the last run appends to the existing log; the first two move the old log aside and start
    // afresh.
    TestSupport::ScopedEnv env;
    const TestSupport::TempDir temp("belvane-home");
    const fs::path& home = temp.path();
    fs::create_directories(home / "Desktop");
    fs::create_directories(home / "config");
    fs::create_directories(home / "data"); // the trash lives there
    std::ofstream(home / "config" / "user-dirs.dirs")
        << "XDG_DESKTOP_DIR=\"" << (home / "Desktop").string() << "\"\n";
    env.Set("HOME", home.string());
    env.Set("XDG_CONFIG_HOME", (home / "config").string());
    env.Set("XDG_DATA_HOME", (home / "data").string());
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all);
    env.Set("XDG_RUNTIME_DIR", (home / "runtime").string());
    std::ofstream(home / "Desktop" / "alarm.log") << "previous";
    // The log is one shared object reached through Get. It is reset before and after each round,
    // so one round's state does not carry into the next.
    Brask::MyLog::Get().Reset();
    Brask::ConfigureFileLog(true, "0.1.0.0");
    Brask::LogPrintf("hello");
    const fs::path log = home / "Desktop" / "alarm.log";
    ASSERT_TRUE(fs::exists(log));
    const std::string text = TestSupport::ReadFile(log);
    EXPECT_NE(text.find("*** Executable: "), std::string::npos);
    EXPECT_NE(text.find("O/S: "), std::string::npos);
    EXPECT_NE(text.find("] hello\r\n"), std::string::npos);
    EXPECT_EQ(text.find("previous"), std::string::npos); // the old file went to the trash
    EXPECT_TRUE(fs::exists(home / "data" / "Trash" / "files" / "alarm.log"));
    Brask::MyLog::Get().Reset();

    // Another instance that runs without the switch changes nothing.
    Platform::LocalListener other;
    // A listener on an instance socket stands for another running program. It holds no lock on the
    // log, so the log is still started afresh.
    ASSERT_TRUE(other.Listen(Brask::InstanceFolder() + "/instance-1"));
    Brask::ConfigureFileLog(true, "0.1.0.0");
    Brask::LogPrintf("alone");
    const std::string alone = TestSupport::ReadFile(log);
    EXPECT_EQ(alone.find("hello"), std::string::npos) << alone; // recycled
    Brask::MyLog::Get().Reset();

    // Started while another instance logs there (it holds the log's lock): that log goes on.
    Platform::FileLock logging;
    // A shared lock on log.lock marks the log as in use by another instance. With that lock taken,
    // the new run writes a Continuing line and appends after the text already there.
    ASSERT_EQ(logging.TryLockShared(Brask::InstanceFolder() + "/log.lock"), Platform::FileLock::Result::Taken);
    Brask::ConfigureFileLog(true, "0.1.0.0");
    Brask::LogPrintf("second");
    const std::string both = TestSupport::ReadFile(log);
    EXPECT_EQ(both.rfind(alone, 0), 0u); // the other instance's lines stay, at the start
    EXPECT_NE(both.find("Continuing " + log.string()), std::string::npos) << both;
    EXPECT_NE(both.find("] second\r\n"), std::string::npos);
    Brask::MyLog::Get().Reset();
}

// A home of its own with the desktop folder user-dirs.dirs names (not made).
class ShellLogFolders : public ::testing::Test {
protected:
    // Points every XDG folder into the temporary home but makes only config and runtime, so each
    // test can see which folders the log set-up makes by itself.
    ShellLogFolders() : home(temp.path()) {
        fs::create_directories(home / "config");
        env.Set("HOME", home.string());
        env.Set("XDG_CONFIG_HOME", (home / "config").string());
        env.Set("XDG_DATA_HOME", (home / "data").string());
        env.Set("XDG_STATE_HOME", (home / "state").string());
        fs::create_directories(home / "runtime");
        fs::permissions(home / "runtime", fs::perms::owner_all);
        env.Set("XDG_RUNTIME_DIR", (home / "runtime").string());
        Brask::MyLog::Get().Reset();
    }
    ~ShellLogFolders() override { Brask::MyLog::Get().Reset(); }
    void SetDesktop(const fs::path& desktop) {
        std::ofstream(home / "config" / "user-dirs.dirs")
            << "XDG_DESKTOP_DIR=\"" << desktop.string() << "\"\n";
    }

    TestSupport::TempDir temp{"belvane-home"};
    fs::path home;
    // env is declared after temp, so it is destroyed first and restores the variables before the
    // home folder is removed.
    TestSupport::ScopedEnv env;
};

// The log holds recipients, messages and command lines: only its user reads it, whatever the umask.
TEST_F(ShellLogFolders, AMissingDesktopFolderIsMadeAndTheLogIsPrivate) {
    SetDesktop(home / "Desktop");
    // A umask of 022 would normally leave a new file at 0644, yet the log must still come out at
    // 0600. The old umask is put back right after.
    const mode_t umask = ::umask(022);
    Brask::ConfigureFileLog(true, "0.1.0.0");
    Brask::LogPrintf("hello");
    ::umask(umask);
    EXPECT_TRUE(fs::exists(home / "Desktop" / "alarm.log"));
    struct stat st {};
    ::stat((home / "Desktop" / "alarm.log").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The old log goes to the user's trash even before anything else made the
// data folder (Qt would put it under the current folder then).
TEST_F(ShellLogFolders, TheOldLogGoesToTheTrashThoughTheDataFolderIsMissing) {
    SetDesktop(home / "Desktop");
    fs::create_directories(home / "Desktop");
    std::ofstream(home / "Desktop" / "alarm.log") << "previous";
    fs::create_directories(home / "cwd");
    // The current folder is switched to an empty cwd folder, and the data folder is never made
    // beforehand. If the trash were placed relative to the current folder, cwd would not stay
    // empty.
    const fs::path before = fs::current_path();
    fs::current_path(home / "cwd");
    Brask::ConfigureFileLog(true, "0.1.0.0");
    Brask::LogPrintf("hello");
    fs::current_path(before);
    EXPECT_EQ(TestSupport::ReadFile(home / "data" / "Trash" / "files" / "alarm.log").rfind("previous", 0), 0u);
    EXPECT_TRUE(fs::is_empty(home / "cwd"));
}

TEST_F(ShellLogFolders, WithoutTheSwitchNoFolderIsMade) {
    SetDesktop(home / "Desktop");
    // With logging switched off, neither the desktop folder nor the state folder may be created,
    // even after a line is logged.
    Brask::ConfigureFileLog(false, "0.1.0.0");
    Brask::LogPrintf("hello");
    EXPECT_FALSE(fs::exists(home / "Desktop"));
    EXPECT_FALSE(fs::exists(home / "state"));
}

TEST_F(ShellLogFolders, ADesktopThatCannotBeMadeSendsTheLogToTheStateFolder) {
    // The desktop path runs through a plain file, so it cannot be made. The log falls back to a
    // subfolder of the state folder, made with mode 0700, and the new place is reported on
    // standard error.
    std::ofstream(home / "blocker") << "a file, not a folder";
    SetDesktop(home / "blocker" / "Desktop");
    ::testing::internal::CaptureStderr();
    Brask::ConfigureFileLog(true, "0.1.0.0");
    Brask::LogPrintf("hello");
    const std::string said = ::testing::internal::GetCapturedStderr();
    const fs::path log = home / "state" / "belvane" / "alarm.log";
    EXPECT_TRUE(fs::exists(log));
    EXPECT_NE(said.find("the log is written to " + log.string()), std::string::npos) << said;
    struct stat st {};
    ::stat(log.parent_path().c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

} // namespace

// The values older versions wrote keep working under the same names: the
// start-at-login flag as Qt's bool text, the recent files and the list layout
// as the program wrote them before the store kept them.
TEST_F(Settings, StartAtLoginRecentFilesAndListLayoutKeepTheirStoredForm) {
    // StartAtLogin is on when the key is absent and is stored as Qt's text true or false.
    // GetStartAtLogin, Load and Save all use that same key.
    EXPECT_TRUE(store.GetStartAtLogin()); // on by default
    qt.setValue(QStringLiteral("StartAtLogin"), false);
    EXPECT_FALSE(store.GetStartAtLogin());
    EXPECT_FALSE(store.Load().startAtLogin);
    ASSERT_TRUE(store.SetStartAtLogin(true));
    EXPECT_EQ(qt.value(QStringLiteral("StartAtLogin")).toString(), QStringLiteral("true"));
    Brask::Options o = store.Load();
    EXPECT_TRUE(o.startAtLogin);
    o.startAtLogin = false;
    ASSERT_TRUE(store.Save(o, Brask::SettingsStore::Group::General));
    EXPECT_EQ(qt.value(QStringLiteral("StartAtLogin")).toString(), QStringLiteral("false"));

    // Recent files are numbered from File1. A missing index gives an empty string, and
    // SetRecentFiles rewrites the whole list, so entries with higher numbers are removed.
    qt.setValue(QStringLiteral("Recent File List/File1"), QStringLiteral("/home/ann/a.alarm"));
    qt.setValue(QStringLiteral("Recent File List/File2"), QStringLiteral("/home/ann/b.alarm"));
    EXPECT_EQ(store.GetRecentFile(2), "/home/ann/b.alarm");
    EXPECT_EQ(store.GetRecentFile(3), "");
    store.SetRecentFiles({"/home/ann/c.alarm"});
    EXPECT_EQ(qt.value(QStringLiteral("Recent File List/File1")).toString(), QStringLiteral("/home/ann/c.alarm"));
    EXPECT_FALSE(qt.contains(QStringLiteral("Recent File List/File2")));

    // ReadListLayout reports stored only once NumberColumns exists. A column key left unset gives
    // nullopt for that field, so the list uses its own default.
    EXPECT_FALSE(store.ReadListLayout("ViewAlarms").stored);
    qt.setValue(QStringLiteral("ViewAlarms/NumberColumns"), 2);
    qt.setValue(QStringLiteral("ViewAlarms/ColumnOrder0"), 1);
    qt.setValue(QStringLiteral("ViewAlarms/ColumnWidth1"), 120);
    qt.setValue(QStringLiteral("ViewAlarms/SortAscending"), 0);
    const Orrin::ListLayout layout = store.ReadListLayout("ViewAlarms");
    EXPECT_TRUE(layout.stored);
    EXPECT_FALSE(layout.sortAscending);
    ASSERT_EQ(layout.columns.size(), 2u);
    EXPECT_EQ(layout.columns[0].order, 1);
    EXPECT_EQ(layout.columns[0].width, std::nullopt); // missing: the list's default
    EXPECT_EQ(layout.columns[1].width, 120);
    // Writing a one-column layout sets NumberColumns to 1 and writes that column's width and
    // alignment under index 0, along with the sort column.
    Orrin::ListLayout written;
    written.sortColumn = 3;
    written.columns = {{2, 80, 1}};
    store.WriteListLayout("ViewAlarms", written);
    EXPECT_EQ(qt.value(QStringLiteral("ViewAlarms/SortColumnIndex")).toInt(), 3);
    EXPECT_EQ(qt.value(QStringLiteral("ViewAlarms/NumberColumns")).toInt(), 1);
    EXPECT_EQ(qt.value(QStringLiteral("ViewAlarms/ColumnWidth0")).toInt(), 80);
    EXPECT_EQ(qt.value(QStringLiteral("ViewAlarms/ColumnAlignment0")).toInt(), 1);

    // Pane widths are stored under the main window's placement group; index 1 reads back the
    // second value.
    store.SetPaneWidths(210, 480);
    EXPECT_EQ(qt.value(QStringLiteral("WindowPlacementMain/WindowViewPaneWidth0")).toInt(), 210);
    EXPECT_EQ(store.GetPaneWidth(1), 480);
}

// A session bus on which no secret service runs (a plain window manager's
// session): the private file holds the password, and deleting it works too.
TEST_F(Settings, WithoutASecretServiceOnTheBusThePrivateFileServesForDeletingToo) {
    // Starts a private session bus with no secret service on it and points
    // DBUS_SESSION_BUS_ADDRESS at it for the inner block, then restores the old value. The
    // keychain store falls back to the file store it wraps: the password it writes is readable
    // through secrets, and DeletePassword removes the file itself.
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) GTEST_SKIP() << "no dbus-daemon here";
    QProcess bus;
    bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                       QStringLiteral("--address=unix:path=") + QString::fromStdString((dir / "bus").string()),
                       QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus.waitForStarted(5000));
    ASSERT_TRUE(bus.waitForReadyRead(5000));
    // With --print-address=1 the daemon writes its address to standard output, which is read here
    // as the first line.
    const QByteArray address = bus.readLine().trimmed();
    const QByteArray before = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    {
        Brask::KeychainSecretStore keychain(secrets, {QStringLiteral(BELVANE_KEYCHAIN_MODULE_FOLDER)});
        ASSERT_TRUE(keychain.WritePassword("s3cret"));
        EXPECT_EQ(secrets.ReadPassword(), std::optional<std::string>("s3cret"));
        EXPECT_TRUE(keychain.DeletePassword());
        EXPECT_EQ(keychain.ReadPassword(), std::nullopt);
        EXPECT_FALSE(fs::exists(dir / "smtp-password"));
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", before);
    bus.terminate();
    bus.waitForFinished(5000);
}
