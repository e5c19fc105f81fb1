#include "SettingsStore.h"

#include "MyLog.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

namespace Brask {

namespace {
QString Q(const char* text) {
    return QString::fromLatin1(text);
}
QString Indexed(const char* name, int n) {
    return Q(name) + QString::number(n);
}
} // namespace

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

bool SettingsStore::ReadBool(const QString& name, bool fallback) {
    return ReadInt(name, fallback ? 1 : 0) != 0;
}

int SettingsStore::ReadInt(const QString& name, int fallback) {
    bool ok = false;
    const int value = m_settings.value(name).toInt(&ok);
    return ok ? value : fallback;
}

std::string SettingsStore::ReadText(const QString& name) {
    return m_settings.value(name).toString().toStdString();
}

Options SettingsStore::Load() {
    Options o;
    // General
    o.openLastFile = ReadBool(Q("OpenLastFile"), o.openLastFile);
    o.confirmDeletes = ReadBool(Q("Confirm Deletes"), o.confirmDeletes);
    o.confirmIfSnoozing = ReadBool(Q("Confirm if Snoozing"), o.confirmIfSnoozing);
    o.messageBoxBeep = ReadBool(Q("MessageBoxBeep"), o.messageBoxBeep);
    // Main window
    o.displayMainWindowOnStartup = ReadBool(Q("DisplayMainWindowOnStartup"), o.displayMainWindowOnStartup);
    o.useShortDateFormat = ReadBool(Q("UseShortDateFormat"), o.useShortDateFormat);
    const QByteArray font = m_settings.value(Q("DisplayFontWithCount")).toByteArray();
    if (const auto bytes = WithoutCount(font.toStdString()); bytes && !bytes->empty())
        o.listFont = FontRecord::FromBytes(*bytes);
    // Events
    o.closeAction = ReadInt(Q("CloseAction"), o.closeAction);
    o.eventWindowDelayMs = ReadInt(Q("EventWindowDelay"), o.eventWindowDelayMs);
    o.delayAfterResumeMs = ReadInt(Q("Delay After Resume"), o.delayAfterResumeMs);
    // Mail
    o.defaultProfile = ReadText(Q("DefaultProfile"));
    o.useMail = ReadInt(Q("UseMail"), o.useMail);
    if (o.useMail == 1 && !o.defaultProfile.empty()) o.useMail = 2;
    o.smtpServer = ReadText(Q("SMTPserver"));
    o.smtpPort = ReadInt(Q("SMTPport"), o.smtpPort);
    o.smtpName = ReadText(Q("SMTPname"));
    o.smtpAddress = ReadText(Q("SMTPaddress"));
    o.smtpAccount = ReadText(Q("SMTPaccount"));
    o.smtpPassword = LoadPassword();
    return o;
}

std::string SettingsStore::LoadPassword() {
    if (const auto stored = m_secrets.ReadPassword()) return *stored;
    if (!m_settings.contains(Q("SMTPr"))) return "";
    // The earlier protected form: move it into the secret store.
    const std::string password = DecodeOldPassword(ReadText(Q("SMTPr")));
    if (m_secrets.WritePassword(password)) m_settings.remove(Q("SMTPr"));
    return password;
}

void SettingsStore::Save(const Options& o, Group group) {
    switch (group) {
    case Group::General:
        m_settings.setValue(Q("OpenLastFile"), int(o.openLastFile));
        m_settings.setValue(Q("Confirm Deletes"), int(o.confirmDeletes));
        m_settings.setValue(Q("Confirm if Snoozing"), int(o.confirmIfSnoozing));
        m_settings.setValue(Q("MessageBoxBeep"), int(o.messageBoxBeep));
        break;
    case Group::MainWindow:
        m_settings.setValue(Q("DisplayMainWindowOnStartup"), int(o.displayMainWindowOnStartup));
        m_settings.setValue(Q("UseShortDateFormat"), int(o.useShortDateFormat));
        if (o.listFont)
            m_settings.setValue(Q("DisplayFontWithCount"),
                                QByteArray::fromStdString(WithCount(o.listFont->ToBytes())));
        else
            m_settings.remove(Q("DisplayFontWithCount"));
        break;
    case Group::Events:
        m_settings.setValue(Q("CloseAction"), o.closeAction);
        m_settings.setValue(Q("EventWindowDelay"), o.eventWindowDelayMs);
        m_settings.setValue(Q("Delay After Resume"), o.delayAfterResumeMs);
        break;
    case Group::Mail:
        m_settings.setValue(Q("DefaultProfile"), QString::fromStdString(o.defaultProfile));
        m_settings.setValue(Q("UseMail"), o.useMail);
        m_settings.setValue(Q("SMTPserver"), QString::fromStdString(o.smtpServer));
        m_settings.setValue(Q("SMTPport"), o.smtpPort);
        m_settings.setValue(Q("SMTPname"), QString::fromStdString(o.smtpName));
        m_settings.setValue(Q("SMTPaddress"), QString::fromStdString(o.smtpAddress));
        m_settings.setValue(Q("SMTPaccount"), QString::fromStdString(o.smtpAccount));
        if (o.smtpPassword.empty())
            m_secrets.DeletePassword();
        else
            m_secrets.WritePassword(o.smtpPassword);
        for (const char* old : {"SMTPr", "SMTPq", "SMTPp"})
            m_settings.remove(Q(old));
        break;
    }
    m_settings.sync();
}

void SettingsStore::RunUpgrades(const std::function<void()>& showOutlookWarning) {
    // 1. A six-column list layout gains the two offset-date columns at 3 and 4.
    m_settings.beginGroup(Q("ViewAlarms"));
    if (ReadInt(Q("NumberColumns"), 0) == 6) {
        for (int n = 5; n >= 3; --n) {
            m_settings.setValue(Indexed("ColumnOrder", n + 2), ReadInt(Indexed("ColumnOrder", n), n));
            m_settings.setValue(Indexed("ColumnWidth", n + 2), ReadInt(Indexed("ColumnWidth", n), 100));
            m_settings.setValue(Indexed("ColumnAlignment", n + 2), ReadInt(Indexed("ColumnAlignment", n), 0));
        }
        const int added[2][3] = {{6, 200, 1}, {7, 80, 1}};
        for (int i = 0; i < 2; ++i) {
            m_settings.setValue(Indexed("ColumnOrder", 3 + i), added[i][0]);
            m_settings.setValue(Indexed("ColumnWidth", 3 + i), added[i][1]);
            m_settings.setValue(Indexed("ColumnAlignment", 3 + i), added[i][2]);
        }
        m_settings.setValue(Q("NumberColumns"), 8);
    }
    m_settings.endGroup();

    // 2. Passwords of older versions, in plain text or Base64, go to the secret store.
    std::string kept;
    if (m_settings.contains(Q("SMTPq"))) {
        kept = ReadText(Q("SMTPq"));
        m_settings.remove(Q("SMTPq"));
    }
    if (m_settings.contains(Q("SMTPp"))) {
        if (kept.empty())
            kept = QByteArray::fromBase64(m_settings.value(Q("SMTPp")).toByteArray()).toStdString();
        m_settings.remove(Q("SMTPp"));
    }
    if (!kept.empty()) m_secrets.WritePassword(kept);

    // 3. The Outlook mail method is being phased out: say so once.
    const int useMail = ReadInt(Q("UseMail"), 0);
    if (!ReadBool(Q("OutlookWarning"), false) && (useMail == 1 || useMail == 2)) {
        m_settings.setValue(Q("OutlookWarning"), 1);
        if (showOutlookWarning) showOutlookWarning();
    }

    // 4. Values no version reads any more.
    for (const char* obsolete : {"SelectFullRow", "OnTop", "OnTaskbar"})
        m_settings.remove(Q(obsolete));

    // 5. The list font without its count becomes the counted form.
    const QByteArray font = m_settings.value(Q("DisplayFont")).toByteArray();
    if (!font.isEmpty()) {
        m_settings.remove(Q("DisplayFont"));
        m_settings.setValue(Q("DisplayFontWithCount"),
                            QByteArray::fromStdString(WithCount(font.toStdString())));
    }
    m_settings.sync();
}

bool SettingsStore::GetRunBefore() {
    return ReadBool(Q("RunBefore"), false);
}
void SettingsStore::SetRunBefore(bool runBefore) {
    m_settings.setValue(Q("RunBefore"), int(runBefore));
}
std::string SettingsStore::GetMruFile() {
    return ReadText(Q("MRUFile"));
}
void SettingsStore::SetMruFile(const std::string& path) {
    m_settings.setValue(Q("MRUFile"), QString::fromStdString(path));
}

} // namespace Brask
