/*
 * Maps the program's Options onto QSettings through one table of keys. Each key is typed by a
 * small marker struct that std::visit dispatches on, so Load, Save and the upgrades read names,
 * groups and fields from the same place. Load walks the whole table, while Save writes only one
 * Options page group and then syncs. The SMTP password goes to the secret store, never the
 * settings, and its older settings copies are removed only after the store confirms a write.
 */
#include "SettingsStore.h"

#include "MyLog.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>
#include <type_traits>
#include <variant>
#include <vector>

namespace Brask {

namespace {

using Group = SettingsStore::Group;

// A value kept as it is; a missing one takes the default of Options.
template <typename T>
struct Plain {
    // A pointer to member, so one entry serves reading (o.*field), the default (defaults.*field)
    // and writing in Save.
    T Options::*field;
};
// A flag kept as the text "true" or "false" (as Qt writes a bool).
struct Switch {
    // Unlike Plain<bool>, which is written as 0 or 1 and read through ReadInt, this is written as
    // a bool and read with QVariant::toBool.
    bool Options::*field;
};
// The list font: a counted font record; missing means the system's font.
struct Font {
    // Written through WithCount and read back through WithoutCount. When that gives nothing or an
    // empty record, Load leaves the field as a fresh Options has it.
    std::optional<FontRecord> Options::*field;
};
// The password: in the secret store. Its name is where older versions kept it.
struct Secret {
    // Save hands the value to the secret store and removes this name. Load reads the name only as
    // an older copy to move into the store.
    std::string Options::*field;
};
// One option: the value's name in the settings, the Options page group that
// edits it, and its field in Options.
struct SettingKey {
    const char* name;
    Group group;
    std::variant<Plain<bool>, Plain<int>, Plain<std::string>, Switch, Font, Secret> field;
};

// The one table of option keys that loading, saving and the upgrades read.
// Loading goes through it in this order. Made on first use, so that an
// Options built during static initialisation finds it.
const std::vector<SettingKey>& OptionKeys() {
    // Order matters twice: Load assigns in this order, and KeyOf returns the first entry whose
    // field matches. Any field passed to KeyOf must be listed here, or the program aborts.
    static const std::vector<SettingKey> keys = {
        {"OpenLastFile", Group::General, Plain<bool>{&Options::openLastFile}},
        {"Confirm Deletes", Group::General, Plain<bool>{&Options::confirmDeletes}},
        {"Confirm if Snoozing", Group::General, Plain<bool>{&Options::confirmIfSnoozing}},
        {"MessageBoxBeep", Group::General, Plain<bool>{&Options::messageBoxBeep}},
        {"StartAtLogin", Group::General, Switch{&Options::startAtLogin}},
        {"DisplayMainWindowOnStartup", Group::MainWindow,
         Plain<bool>{&Options::displayMainWindowOnStartup}},
        {"UseShortDateFormat", Group::MainWindow, Plain<bool>{&Options::useShortDateFormat}},
        {"DisplayFontWithCount", Group::MainWindow, Font{&Options::listFont}},
        {"CloseAction", Group::Events, Plain<int>{&Options::closeAction}},
        {"EventWindowDelay", Group::Events, Plain<int>{&Options::eventWindowDelayMs}},
        {"Delay After Resume", Group::Events, Plain<int>{&Options::delayAfterResumeMs}},
        {"DefaultProfile", Group::Mail, Plain<std::string>{&Options::defaultProfile}},
        {"UseMail", Group::Mail, Plain<int>{&Options::useMail}},
        {"SMTPserver", Group::Mail, Plain<std::string>{&Options::smtpServer}},
        {"SMTPport", Group::Mail, Plain<int>{&Options::smtpPort}},
        {"SMTPname", Group::Mail, Plain<std::string>{&Options::smtpName}},
        {"SMTPaddress", Group::Mail, Plain<std::string>{&Options::smtpAddress}},
        {"SMTPaccount", Group::Mail, Plain<std::string>{&Options::smtpAccount}},
        {"SMTPr", Group::Mail, Secret{&Options::smtpPassword}},
        {"SMTPallowUnencrypted", Group::Mail, Plain<bool>{&Options::smtpAllowUnencrypted}},
    };
    return keys;
}

// Values that are not options: read and written where they are used, or by the upgrades.
namespace Key {
constexpr const char* kRunBefore = "RunBefore";
constexpr const char* kMruFile = "MRUFile";
constexpr const char* kApprovedActions = "ApprovedActions";
constexpr const char* kOutlookWarning = "OutlookWarning";
constexpr const char* kPlainPassword = "SMTPq";  // older versions: the password as plain text
constexpr const char* kBase64Password = "SMTPp"; // older versions: the password in Base64
constexpr const char* kUncountedFont = "DisplayFont";
constexpr const char* kObsolete[] = {"SelectFullRow", "OnTop", "OnTaskbar"};
constexpr const char* kViewAlarms = "ViewAlarms";
constexpr const char* kNumberColumns = "NumberColumns";
constexpr const char* kColumnOrder = "ColumnOrder";
constexpr const char* kColumnWidth = "ColumnWidth";
constexpr const char* kColumnAlignment = "ColumnAlignment";
constexpr const char* kSortColumnIndex = "SortColumnIndex";
constexpr const char* kSortAscending = "SortAscending";
constexpr const char* kRecentFileList = "Recent File List";
constexpr const char* kRecentFile = "File";
constexpr const char* kPlacement = "WindowPlacementMain";
constexpr const char* kPaneWidth = "WindowViewPaneWidth";
constexpr const char* kFrameState = "FrameState";
constexpr const char* kGeometry = "Geometry";
constexpr const char* kBars = "Toolbars";
} // namespace Key

// More columns than any list has: a damaged count reads no further.
constexpr int kMaxColumns = 64;

// Merges several lambdas into one visitor, and overload resolution picks the lambda for the
// variant's current alternative. An alternative without a lambda does not compile, so a new marker
// type needs one in both Load and Save.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// The entry of a field, for the upgrades that read one option.
template <typename Field>
const SettingKey& KeyOf(Field Options::*field) {
    // Only entries whose member pointer has the same type as field are compared, since pointers to
    // members of different types cannot be. Plain<bool> and Switch both hold bool Options::*, so
    // either can match.
    for (const SettingKey& key : OptionKeys()) {
        bool same = false;
        std::visit(
            [&](const auto& entry) {
                if constexpr (std::is_same_v<decltype(entry.field), Field Options::*>)
                    same = entry.field == field;
            },
            key.field);
        if (same) return key;
    }
    // Reached only for a field missing from OptionKeys. The program ends here instead of returning
    // an entry with another name.
    std::abort(); // every field of Options is in the table
}

QString Q(const char* text) {
    return QString::fromLatin1(text);
}
QString Indexed(const char* name, int n) {
    return Q(name) + QString::number(n);
}
const char* StatusText(QSettings::Status status) {
    switch (status) {
    case QSettings::NoError:
        return "no error";
    case QSettings::AccessError:
        return "the settings file cannot be written";
    case QSettings::FormatError:
        return "the settings file is damaged";
    }
    return "unknown error";
}

} // namespace

// Drops two characters at each end of the decoded text, so a decoded "abSECRETyz" gives "SECRET".
// Text under four characters comes back whole, which keeps size() - 4 from wrapping.
std::string DecodeOldPassword(const std::string& base64) {
    const QByteArray decoded = QByteArray::fromBase64(QByteArray::fromStdString(base64));
    const std::string text = decoded.toStdString();
    if (text.size() < 4) return text;
    return text.substr(2, text.size() - 4); // marker and seconds dropped
}

std::unique_ptr<QSettings> SettingsStore::OpenUserSettings() {
    return std::make_unique<QSettings>(QStringLiteral("Kestrune"), QStringLiteral("Belvane"));
}

std::string SettingsStore::PasswordFilePath() {
    const QFileInfo settingsFile(OpenUserSettings()->fileName());
    return settingsFile.dir().filePath(QStringLiteral("Belvane.smtp-password")).toStdString();
}

// Stored as an integer: any nonzero number reads as true. A missing or non-numeric value gives
// fallback, so a stored text "true" also gives fallback.
bool SettingsStore::ReadBool(const QString& name, bool fallback) {
    return ReadInt(name, fallback ? 1 : 0) != 0;
}

int SettingsStore::ReadInt(const QString& name, int fallback) {
    return ReadOptionalInt(name).value_or(fallback);
}

std::optional<int> SettingsStore::ReadOptionalInt(const QString& name) {
    bool ok = false;
    const int value = m_settings.value(name).toInt(&ok);
    if (!ok) return std::nullopt;
    return value;
}

std::string SettingsStore::ReadText(const QString& name) {
    return m_settings.value(name).toString().toStdString();
}

// Forces the write now, so a failure can be logged along with what was being saved. It returns
// true only when QSettings reports no error afterwards.
bool SettingsStore::Synced(const char* what) {
    m_settings.sync();
    if (m_settings.status() == QSettings::NoError) return true;
    LogPrintf("Settings (%s) not saved in %s: %s", what, m_settings.fileName().toUtf8().constData(),
              StatusText(m_settings.status()));
    return false;
}

// Each key starts from a default-constructed Options: a missing value keeps the default, and a
// present one replaces it.
Options SettingsStore::Load(Passwords passwords) {
    const Options defaults;
    Options o;
    for (const SettingKey& key : OptionKeys()) {
        const QString name = Q(key.name);
        std::visit(Overloaded{[&](const Plain<bool>& f) { o.*f.field = ReadBool(name, defaults.*f.field); },
                              [&](const Plain<int>& f) { o.*f.field = ReadInt(name, defaults.*f.field); },
                              [&](const Plain<std::string>& f) {
                                  // contains decides here, so a key stored empty gives an empty
                                  // string rather than the default.
                                  o.*f.field = m_settings.contains(name) ? ReadText(name) : defaults.*f.field;
                              },
                              [&](const Switch& f) {
                                  // QVariant::toBool accepts the text "true" or "false" as well as
                                  // a stored bool; a missing key gives the default.
                                  o.*f.field = m_settings.value(name, defaults.*f.field).toBool();
                              },
                              [&](const Font& f) {
                                  const QByteArray font = m_settings.value(name).toByteArray();
                                  if (const auto bytes = WithoutCount(font.toStdString());
                                      bytes && !bytes->empty())
                                      o.*f.field = FontRecord::FromBytes(*bytes);
                              },
                              [&](const Secret& f) {
                                  // With any other Passwords value the field stays empty and the
                                  // secret store is not read; LoadPasswords fills it later.
                                  if (passwords == Passwords::Now) o.*f.field = LoadPassword(name);
                              }},
                   key.field);
    }
    // A stored useMail of 1 with a default profile set loads as 2. For example, UseMail 1 with
    // DefaultProfile "x" gives 2, while an empty profile keeps 1.
    if (o.useMail == 1 && !o.defaultProfile.empty()) o.useMail = 2;
    return o;
}

// The later half of Load: it fills only the Secret fields and leaves every other field as the
// caller has it.
void SettingsStore::LoadPasswords(Options& options) {
    for (const SettingKey& key : OptionKeys())
        if (const auto* secret = std::get_if<Secret>(&key.field))
            options.*secret->field = LoadPassword(Q(key.name));
}

// The secret store wins over any settings copy. Only when it holds nothing is the value under
// oldName decoded, returned and written to the store. That settings key goes only if the write
// succeeded; with neither source the result is empty.
std::string SettingsStore::LoadPassword(const QString& oldName) {
    if (const auto stored = m_secrets.ReadPassword()) return *stored;
    if (!m_settings.contains(oldName)) return "";
    // The earlier protected form: move it into the secret store, and drop it
    // from the settings only once the store has it.
    const std::string password = DecodeOldPassword(ReadText(oldName));
    if (m_secrets.WritePassword(password))
        m_settings.remove(oldName);
    else
        LogPrintf("The secret store did not take the password; it stays in %s for now.",
                  oldName.toUtf8().constData());
    return password;
}

// Only keys of the given group are written, so saving one Options page leaves the other pages'
// stored values alone.
bool SettingsStore::Save(const Options& o, Group group) {
    bool secretsOk = true;
    for (const SettingKey& key : OptionKeys()) {
        if (key.group != group) continue;
        const QString name = Q(key.name);
        // Plain<bool> is written as 0 or 1 to match ReadBool's integer reading. Switch is written
        // as a bool, which Load reads back with toBool.
        std::visit(
            Overloaded{[&](const Plain<bool>& f) { m_settings.setValue(name, int(o.*f.field)); },
                       [&](const Plain<int>& f) { m_settings.setValue(name, o.*f.field); },
                       [&](const Plain<std::string>& f) {
                           m_settings.setValue(name, QString::fromStdString(o.*f.field));
                       },
                       [&](const Switch& f) { m_settings.setValue(name, o.*f.field); },
                       [&](const Font& f) {
                           if (const auto& font = o.*f.field)
                               m_settings.setValue(name,
                                                   QByteArray::fromStdString(WithCount(font->ToBytes())));
                           else
                               m_settings.remove(name);
                       },
                       [&](const Secret& f) {
                           const std::string& password = o.*f.field;
                           // An empty password deletes the stored one instead of storing an empty
                           // string.
                           secretsOk = password.empty() ? m_secrets.DeletePassword()
                                                        : m_secrets.WritePassword(password);
                           // The return leaves this lambda only. The loop goes on with the other
                           // keys, and secretsOk makes Save report the failure after they are
                           // synced.
                           if (!secretsOk) {
                               LogPrintf("The secret store did not take the password; the "
                                         "older copies stay in the settings.");
                               return;
                           }
                           // The store has it now: no older copy may outlive it.
                           for (const char* old : {key.name, Key::kPlainPassword, Key::kBase64Password})
                               m_settings.remove(Q(old));
                       }},
            key.field);
    }
    // Synced runs first, so the settings are written even when the secret store failed; the result
    // is true only when both worked.
    return Synced("an Options page") && secretsOk;
}

// Each step first checks for the old form, so running the steps on settings already upgraded
// changes nothing. If the final sync fails, they all run again at the next start.
void SettingsStore::RunUpgrades(const std::function<void()>& showOutlookWarning) {
    // 1. A six-column list layout gains the two offset-date columns at 3 and 4.
    m_settings.beginGroup(Q(Key::kViewAlarms));
    // Columns 3 to 5 move up by two, copied from 5 down to 3 so that no entry is overwritten
    // before it is read: 5 goes to 7, then 4 to 6, then 3 to 5. Missing values default to the
    // column's own index for order, 100 for width and 0 for alignment.
    if (ReadInt(Q(Key::kNumberColumns), 0) == 6) {
        for (int n = 5; n >= 3; --n) {
            m_settings.setValue(Indexed(Key::kColumnOrder, n + 2), ReadInt(Indexed(Key::kColumnOrder, n), n));
            m_settings.setValue(Indexed(Key::kColumnWidth, n + 2),
                                ReadInt(Indexed(Key::kColumnWidth, n), 100));
            m_settings.setValue(Indexed(Key::kColumnAlignment, n + 2),
                                ReadInt(Indexed(Key::kColumnAlignment, n), 0));
        }
        // The order, width and alignment of the two new columns, written at indices 3 and 4, which
        // the loop above freed.
        const int added[2][3] = {{6, 200, 1}, {7, 80, 1}};
        for (int i = 0; i < 2; ++i) {
            m_settings.setValue(Indexed(Key::kColumnOrder, 3 + i), added[i][0]);
            m_settings.setValue(Indexed(Key::kColumnWidth, 3 + i), added[i][1]);
            m_settings.setValue(Indexed(Key::kColumnAlignment, 3 + i), added[i][2]);
        }
        // Setting the count to 8 also keeps this step from running a second time.
        m_settings.setValue(Q(Key::kNumberColumns), 8);
    }
    m_settings.endGroup();

    // 2. Passwords of older versions, in plain text or Base64, go to the secret
    // store. The old values are removed only once the store has confirmed the
    // write: with neither the secret service nor the private file working,
    // they are all that is left of the password.
    const QString plain = Q(Key::kPlainPassword), base64 = Q(Key::kBase64Password);
    if (m_settings.contains(plain) || m_settings.contains(base64)) {
        // The plain form wins; the Base64 form is read only when the plain one is missing or
        // empty. It is decoded without DecodeOldPassword's trimming.
        std::string kept = ReadText(plain);
        if (kept.empty() && m_settings.contains(base64))
            kept = QByteArray::fromBase64(m_settings.value(base64).toByteArray()).toStdString();
        if (kept.empty() || m_secrets.WritePassword(kept)) {
            m_settings.remove(plain);
            m_settings.remove(base64);
        } else {
            LogPrintf("Upgrade: the secret store did not take the password; it stays in %s/%s for now.",
                      Key::kPlainPassword, Key::kBase64Password);
        }
    }

    // 3. The Outlook mail method is being phased out: say so once.
    const SettingKey& useMailKey = KeyOf(&Options::useMail);
    // Read as stored, through the table's key name, so both 1 and 2 count here whether or not Load
    // would map 1 to 2.
    const int useMail = ReadInt(Q(useMailKey.name), Options{}.useMail);
    // The flag is written before the warning is shown, and also when no callback is given, so a
    // later start skips the step either way.
    if (!ReadBool(Q(Key::kOutlookWarning), false) && (useMail == 1 || useMail == 2)) {
        m_settings.setValue(Q(Key::kOutlookWarning), 1);
        if (showOutlookWarning) showOutlookWarning();
    }

    // 4. Values no version reads any more.
    for (const char* obsolete : Key::kObsolete)
        m_settings.remove(Q(obsolete));

    // 5. The list font without its count becomes the counted form.
    const QByteArray font = m_settings.value(Q(Key::kUncountedFont)).toByteArray();
    // Only a non-empty old value is moved. It replaces any value already under the counted name,
    // and the old key is removed so the step does not repeat.
    if (!font.isEmpty()) {
        m_settings.remove(Q(Key::kUncountedFont));
        m_settings.setValue(Q(KeyOf(&Options::listFont).name),
                            QByteArray::fromStdString(WithCount(font.toStdString())));
    }
    if (!Synced("the start-up upgrades"))
        LogPrintf("The upgraded settings will be upgraded again at the next start.");
}

bool SettingsStore::GetRunBefore() {
    return ReadBool(Q(Key::kRunBefore), false);
}
void SettingsStore::SetRunBefore(bool runBefore) {
    m_settings.setValue(Q(Key::kRunBefore), int(runBefore));
}
std::string SettingsStore::GetMruFile() {
    return ReadText(Q(Key::kMruFile));
}
void SettingsStore::SetMruFile(const std::string& path) {
    m_settings.setValue(Q(Key::kMruFile), QString::fromStdString(path));
}
std::vector<std::string> SettingsStore::GetApprovedActions() {
    std::vector<std::string> keys;
    for (const QString& key : m_settings.value(Q(Key::kApprovedActions)).toStringList())
        keys.push_back(key.toStdString());
    return keys;
}
// This syncs at once, as SetStartAtLogin does; the other setters here leave writing to Flush.
bool SettingsStore::SetApprovedActions(const std::vector<std::string>& keys) {
    QStringList list;
    for (const std::string& key : keys)
        list << QString::fromStdString(key);
    m_settings.setValue(Q(Key::kApprovedActions), list);
    return Synced("the approved actions");
}

// Reads the same key Load fills startAtLogin from, found through the table, with the same toBool
// reading and default.
bool SettingsStore::GetStartAtLogin() {
    const SettingKey& key = KeyOf(&Options::startAtLogin);
    return m_settings.value(Q(key.name), Options{}.startAtLogin).toBool();
}
bool SettingsStore::SetStartAtLogin(bool enabled) {
    m_settings.setValue(Q(KeyOf(&Options::startAtLogin).name), enabled);
    return Synced("start at login");
}

std::string SettingsStore::GetRecentFile(int n) {
    m_settings.beginGroup(Q(Key::kRecentFileList));
    const std::string value = ReadText(Indexed(Key::kRecentFile, n));
    m_settings.endGroup();
    return value;
}
// Slots 1 to kRecentFiles are each either set or removed. Three paths set File1 to File3 and
// remove the rest, so no older entry outlives a shorter list; paths beyond kRecentFiles are not
// written.
void SettingsStore::SetRecentFiles(const std::vector<std::string>& paths) {
    m_settings.beginGroup(Q(Key::kRecentFileList));
    for (int n = 1; n <= kRecentFiles; ++n) {
        if (n <= static_cast<int>(paths.size()))
            m_settings.setValue(Indexed(Key::kRecentFile, n),
                                QString::fromStdString(paths[static_cast<std::size_t>(n - 1)]));
        else
            m_settings.remove(Indexed(Key::kRecentFile, n));
    }
    m_settings.endGroup();
}

// With nothing stored, pane 0 reads 200 and any other pane reads 500.
int SettingsStore::GetPaneWidth(int pane) {
    m_settings.beginGroup(Q(Key::kPlacement));
    const int width = m_settings.value(Indexed(Key::kPaneWidth, pane), pane == 0 ? 200 : 500).toInt();
    m_settings.endGroup();
    return width;
}
void SettingsStore::SetPaneWidths(int left, int right) {
    m_settings.beginGroup(Q(Key::kPlacement));
    m_settings.setValue(Indexed(Key::kPaneWidth, 0), left);
    m_settings.setValue(Indexed(Key::kPaneWidth, 1), right);
    m_settings.endGroup();
}
// The slash is QSettings' group separator, so this reads the value SetFrameState writes inside its
// group.
QByteArray SettingsStore::GetFrameGeometry() {
    return m_settings.value(Q(Key::kFrameState) + QLatin1Char('/') + Q(Key::kGeometry)).toByteArray();
}
QByteArray SettingsStore::GetFrameBars() {
    return m_settings.value(Q(Key::kFrameState) + QLatin1Char('/') + Q(Key::kBars)).toByteArray();
}
void SettingsStore::SetFrameState(const QByteArray& geometry, const QByteArray& bars) {
    m_settings.beginGroup(Q(Key::kFrameState));
    // An empty geometry leaves a stored one in place; the bars are written whatever they hold.
    if (!geometry.isEmpty()) m_settings.setValue(Q(Key::kGeometry), geometry);
    m_settings.setValue(Q(Key::kBars), bars);
    m_settings.endGroup();
}
void SettingsStore::Flush() {
    Synced("the window, the lists and the recent files");
}

// stored is true when the group has a column count at all, so callers can tell a saved layout from
// none. The count is clamped: a stored 1000 gives 64 columns and a negative one gives none.
// Missing values stay empty per column.
Orrin::ListLayout SettingsStore::ReadListLayout(const std::string& group) {
    Orrin::ListLayout layout;
    m_settings.beginGroup(QString::fromStdString(group));
    layout.stored = m_settings.contains(Q(Key::kNumberColumns));
    layout.sortColumn = ReadInt(Q(Key::kSortColumnIndex), 0);
    layout.sortAscending = ReadInt(Q(Key::kSortAscending), 1) != 0;
    const int count = std::clamp(ReadInt(Q(Key::kNumberColumns), 0), 0, kMaxColumns);
    for (int n = 0; n < count; ++n)
        layout.columns.push_back({ReadOptionalInt(Indexed(Key::kColumnOrder, n)),
                                  ReadOptionalInt(Indexed(Key::kColumnWidth, n)),
                                  ReadOptionalInt(Indexed(Key::kColumnAlignment, n))});
    m_settings.endGroup();
    return layout;
}

// Entries past the new column count are not removed. ReadListLayout stops at the count, so they
// are never read.
void SettingsStore::WriteListLayout(const std::string& group, const Orrin::ListLayout& layout) {
    m_settings.beginGroup(QString::fromStdString(group));
    m_settings.setValue(Q(Key::kSortColumnIndex), layout.sortColumn);
    m_settings.setValue(Q(Key::kSortAscending), layout.sortAscending ? 1 : 0);
    m_settings.setValue(Q(Key::kNumberColumns), static_cast<int>(layout.columns.size()));
    for (std::size_t i = 0; i < layout.columns.size(); ++i) {
        const int n = static_cast<int>(i);
        const Orrin::ListLayout::Column& column = layout.columns[i];
        // A list writes every value; a missing one stays as the list's default on reading.
        const auto put = [&](const char* name, const std::optional<int>& value) {
            if (value)
                m_settings.setValue(Indexed(name, n), *value);
            else
                m_settings.remove(Indexed(name, n));
        };
        put(Key::kColumnOrder, column.order);
        put(Key::kColumnWidth, column.width);
        put(Key::kColumnAlignment, column.alignment);
    }
    m_settings.endGroup();
}

} // namespace Brask
