#include "LaunchApplication.h"

#include "DateTexts.h"
#include "MyLog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

QString ExpandVariables(const QString& text, const QString& name, const QString& message,
                        const COleDateTime& eventTime) {
    // One variable after the other on the growing text: a name that holds
    // "%message%" gets the message, as it always did.
    QString result = text;
    result.replace(QStringLiteral("%name%"), name);
    QString oneLine = message;
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    result.replace(QStringLiteral("%message%"), oneLine);
    if (!eventTime.IsValid()) return result;
    const CivilTime t = eventTime.GetCivil();
    const std::pair<const char*, QString> values[] = {
        {"%eventdateformat%", FormatLongDate(eventTime)}, {"%eventtimeformat%", FormatTime(eventTime)},
        {"%eventyear%", QString::number(t.year)},         {"%eventmonth%", QString::number(t.month)},
        {"%eventdate%", QString::number(t.day)},          {"%eventweekday%", QString::number(t.dayOfWeek)},
        {"%eventhour%", QString::number(t.hour)},         {"%eventminute%", QString::number(t.minute)},
    };
    for (const auto& [variable, value] : values)
        result.replace(QLatin1String(variable), value);
    return result;
}

QStringList SplitArguments(const QString& argumentsTemplate) {
    // As a shell splits words, without anything else a shell does: single
    // quotes keep everything up to the next one, double quotes keep blanks,
    // and outside single quotes a backslash takes the next character as it is.
    enum class Quote { none, single, twin };
    QStringList arguments;
    QString word;
    bool inWord = false;
    Quote quote = Quote::none;
    const qsizetype size = argumentsTemplate.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = argumentsTemplate[i];
        if (quote == Quote::single) {
            if (c == QLatin1Char('\'')) quote = Quote::none;
            else word += c;
        } else if (c == QLatin1Char('\\')) {
            // A backslash at the very end stands for itself.
            word += i + 1 < size ? argumentsTemplate[++i] : c;
            inWord = true;
        } else if (quote == Quote::twin) {
            if (c == QLatin1Char('"')) quote = Quote::none;
            else word += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c == QLatin1Char('"') ? Quote::twin : Quote::single;
            inWord = true; // "" is an empty argument
        } else if (c.isSpace()) {
            if (inWord) arguments << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // An unclosed quote runs to the end of the template.
    if (inWord) arguments << word;
    return arguments;
}

QStringList ExpandArguments(const QString& argumentsTemplate, const QString& name, const QString& message,
                            const COleDateTime& eventTime) {
    QStringList arguments = SplitArguments(argumentsTemplate);
    for (QString& argument : arguments)
        argument = ExpandVariables(argument, name, message, eventTime);
    return arguments;
}

QString LaunchResult::MessageForUser(const QString& application) const {
    switch (code) {
    case success:
        return {};
    case notFound:
        return QStringLiteral("Unable to invoke application. Cannot find '%1'.").arg(application);
    case failure:
        break;
    }
    return QStringLiteral("Unable to invoke application.");
}

namespace {

// The arguments as a reader of the log sees them: quoted where they hold a blank or a quote.
QString ArgumentsText(const QStringList& arguments) {
    QStringList shown;
    for (QString argument : arguments) {
        if (argument.isEmpty() || argument.contains(QLatin1Char(' ')) ||
            argument.contains(QLatin1Char('"'))) {
            argument.replace(QLatin1Char('"'), QStringLiteral("\\\""));
            argument = QLatin1Char('"') + argument + QLatin1Char('"');
        }
        shown << argument;
    }
    return shown.join(QLatin1Char(' '));
}

// A web address, "mailto:" and the like; a one-letter scheme is a drive.
bool IsAddress(const QString& application) {
    const QUrl url(application, QUrl::StrictMode);
    return url.isValid() && url.scheme().size() > 1;
}

// The file the application field names: a path ("~/" the home folder, as the
// user writes it in a shell), or a name without a slash looked up on PATH
// only, as a shell finds it. Never the working folder: a file planted there
// must not be taken for the program.
QFileInfo Locate(const QString& application) {
    if (application.startsWith(QLatin1String("~/"))) return QFileInfo(QDir::home(), application.mid(2));
    if (application.contains(QLatin1Char('/'))) return QFileInfo(application);
    const QString found = QStandardPaths::findExecutable(application);
    return found.isEmpty() ? QFileInfo() : QFileInfo(found);
}

LaunchResult Open(const QString& application, const QStringList& arguments, QString& how) {
    if (application.trimmed().isEmpty()) return {LaunchResult::notFound};
    if (IsAddress(application)) {
        how = QStringLiteral("desktop handler");
        return {QDesktopServices::openUrl(QUrl(application)) ? LaunchResult::success : LaunchResult::failure};
    }
    const QFileInfo info = Locate(application);
    if (!info.exists()) return {LaunchResult::notFound};
    if (info.isFile() && info.isExecutable()) {
        how = QStringLiteral("program");
        // Never a shell: the program gets exactly these arguments.
        return {QProcess::startDetached(info.absoluteFilePath(), arguments) ? LaunchResult::success
                                                                            : LaunchResult::failure};
    }
    how = QStringLiteral("desktop handler");
    if (!arguments.isEmpty()) Brask::LogPrintf("\tArguments are not passed to a document or folder");
    return {QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())) ? LaunchResult::success
                                                                                    : LaunchResult::failure};
}

} // namespace

bool ApplicationExists(const QString& application) {
    if (application.trimmed().isEmpty()) return false;
    return IsAddress(application) || Locate(application).exists();
}

LaunchResult LaunchApplication(const QString& application, const QString& argumentsTemplate,
                               const QString& name, const QString& message, const COleDateTime& eventTime) {
    const QStringList arguments = ExpandArguments(argumentsTemplate, name, message, eventTime);
    const QByteArray nameText = name.toUtf8();
    Brask::LogPrintf(" --> LaunchApplication: Alarm (%s) invoking: %s %s", nameText.constData(),
                     application.toUtf8().constData(), ArgumentsText(arguments).toUtf8().constData());
    QString how;
    const LaunchResult result = Open(application, arguments, how);
    if (result.Succeeded())
        Brask::LogPrintf("<--  LaunchApplication: Alarm (%s) %s: success", nameText.constData(),
                         how.toUtf8().constData());
    else
        Brask::LogPrintf("<--  LaunchApplication: Alarm (%s) failure: %s", nameText.constData(),
                         result.code == LaunchResult::notFound ? "not found" : "cannot start");
    return result;
}

void LaunchApplicationAsync(const QString& application, const QString& argumentsTemplate, const QString& name,
                            const QString& message, const COleDateTime& eventTime) {
    Brask::LogInOut scope("LaunchApplicationAsync");
    // Starting a program or a handler does not wait for it; the launch only
    // leaves the caller's call so that the event window goes on at once.
    auto launch = [=] { (void)LaunchApplication(application, argumentsTemplate, name, message, eventTime); };
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), launch, Qt::QueuedConnection);
    else
        launch();
}
