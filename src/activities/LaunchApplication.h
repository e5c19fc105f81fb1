#pragma once
// Opening an alarm's application, document, folder or web address, and the
// text variables filled into its arguments and spoken texts.
//
// Nothing here goes through a shell. A program starts detached with its own
// argument list; the arguments template is split into arguments first (shell
// quoting rules) and the variables are filled into each argument after, so an
// alarm's name or message can never add an argument or run a command.
// Anything that is not an executable file opens with the desktop's handler.

#include "COleDateTime.h"

#include <QString>
#include <QStringList>

// The template with "%name%", "%message%" (CR LF pairs as one space) and, for
// a valid event time, the "%event...%" variables replaced; case-sensitive.
QString ExpandVariables(const QString& text, const QString& name, const QString& message,
                        const COleDateTime& eventTime);

// The template split into arguments as a shell splits words: '...' keeps its
// text as it is, "..." keeps blanks, and outside '...' a backslash takes the
// next character literally. Nothing is expanded and no shell runs.
QStringList SplitArguments(const QString& argumentsTemplate);
// Split, then each argument expanded on its own.
QStringList ExpandArguments(const QString& argumentsTemplate, const QString& name, const QString& message,
                            const COleDateTime& eventTime);

struct LaunchResult {
    enum ECode {
        success,
        notFound, // neither a file, a folder nor a web address
        failure,  // found but could not be started or opened
    };
    ECode code = failure;

    bool Succeeded() const { return code == success; }
    // What the Application page's Test button tells the user: string 1400
    // "Unable to invoke application. Cannot find '%1'." or 1401 "Unable to
    // invoke application."; empty on success.
    QString MessageForUser(const QString& application) const;
};

// Whether the launcher finds what the application field names: a web address,
// or an existing file or folder. A path may start with "~/" (the home folder);
// a name without a slash is a program on PATH.
bool ApplicationExists(const QString& application);

// Starts or opens the application and returns when it has been started
// (a program is not waited for). Logs the call and its result.
[[nodiscard]] LaunchResult LaunchApplication(const QString& application, const QString& argumentsTemplate,
                                             const QString& name, const QString& message,
                                             const COleDateTime& eventTime);
// The event window's launch: the same, with the result only logged.
void LaunchApplicationAsync(const QString& application, const QString& argumentsTemplate, const QString& name,
                            const QString& message, const COleDateTime& eventTime);
