/*
 * Checks the Qt prompter against real modal dialogs. It tests which dialogs count as the
 * prompter's questions through IsAsking, and that those questions stay on top. It also tests that
 * message text built around names is shown exactly as plain text. Each prompter call blocks in a
 * modal loop, so before each call a helper starts a 10 ms timer. The timer finds the active modal
 * widget, records what it needs, closes the widget so the call returns, and then deletes itself.
 */
#include "QtPrompter.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Closes the first modal dialog that opens, after noting whether the
// prompter counted it as a question.
void AnswerNextDialog(const Orrin::QtPrompter& prompter, bool& askingWhileOpen) {
    // The timer lives on the heap and is its own connection context, so deleteLater ends both the
    // polling and the connection after one dialog.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &prompter, &askingWhileOpen] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return; // not shown yet
        // Read while the dialog is still open; after it closes the prompter no longer counts it as
        // asking.
        askingWhileOpen = prompter.IsAsking();
        // Its questions stay above the always-on-top event windows.
        if (askingWhileOpen) {
            EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        }
        dialog->close();
        poll->deleteLater();
    });
    poll->start(10);
}

// The alarm check waits only while a question of the document's work is
// open: messages, questions and the save dialog count, the open dialog
// (before any work) and other dialogs do not.
TEST(Prompter, CountsItsQuestionsOnly) {
    Orrin::QtPrompter prompter;
    bool askingAtEnd = true;
    // The hook runs when a modal dialog ends. Capturing IsAsking there shows whether the flag is
    // already cleared by the time the hook runs.
    prompter.SetModalEnded([&] { askingAtEnd = prompter.IsAsking(); });
    bool asking = false;

    AnswerNextDialog(prompter, asking);
    prompter.Message({1, "Tea is ready.", MessageIcon::Information}, false);
    EXPECT_TRUE(asking);
    EXPECT_FALSE(prompter.IsAsking());
    EXPECT_FALSE(askingAtEnd); // the held-back check may run from the hook

    AnswerNextDialog(prompter, asking);
    prompter.AskYesNo(2, "Delete?", false);
    EXPECT_TRUE(asking);

    AnswerNextDialog(prompter, asking);
    // Closing the save dialog gives no path, the same as cancelling it.
    EXPECT_EQ(prompter.AskSavePath("/nowhere/x.alarm"), std::nullopt);
    EXPECT_TRUE(asking);

    AnswerNextDialog(prompter, asking);
    // The open dialog comes before any work on the document, so it is not counted even though the
    // prompter shows it.
    EXPECT_EQ(prompter.AskOpenPath("/nowhere", Orrin::OpenPurpose::Open), "");
    EXPECT_FALSE(asking);

    QDialog about;
    AnswerNextDialog(prompter, asking);
    // A dialog the prompter did not open must not count either.
    about.exec();
    EXPECT_FALSE(asking);
}

// Notes the text and format of the first message box that opens, then closes it.
void ReadNextBox(QString& text, Qt::TextFormat& format) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &text, &format] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return; // not shown yet
        text = box->text();
        format = box->textFormat();
        // done ends the box's exec with a result, so the prompter call returns.
        box->done(QMessageBox::Cancel);
        poll->deleteLater();
    });
    poll->start(10);
}

// Every box that carries an alarm's name, a file name or an address shows it
// as it is: as plain text, never as HTML that draws or loads what it names.
TEST(Prompter, NamesInMessageBoxesAreShownAsPlainText) {
    using Orrin::QtPrompter;
    using Ask = std::function<void(QtPrompter&, const std::string& text)>;
    // Each way of asking wraps a prompter call in one signature, so each row can choose which call
    // shows its text.
    const Ask message = [](QtPrompter& p, const std::string& text) {
        p.Message({1, text, MessageIcon::Warning}, true);
    };
    const Ask forEach = [](QtPrompter& p, const std::string& text) { p.ConfirmForEach(text, true); };
    const Ask yesNo = [](QtPrompter& p, const std::string& text) { p.AskYesNo(2, text, true); };
    struct Case {
        const char* what;
        std::string (*text)(const std::string& name);
        Ask ask;
    };
    // Each row rebuilds a message the program forms around a name. Combined with every name below,
    // each one must reach the box unchanged.
    const Case cases[] = {
        {"the missing application at open",
         [](const std::string& n) {
             return "Alarm \"" + n + "\" specifies an application that does not exist:\n\n/opt/" + n +
                    "\n\nPerhaps the file no longer exists or was moved.";
         },
         message},
        {"unable to close",
         [](const std::string& n) {
             return "Unable to close because the '" + n +
                    "' alarm is displaying an event. Please dismiss the "
                    "event window by clicking the Snooze or Off button, then try to close again.";
         },
         message},
        {"unable to delete",
         [](const std::string& n) {
             return "Unable to delete the '" + n + "' alarm because it is displaying an event.";
         },
         message},
        {"a file that does not exist",
         [](const std::string& n) { return "The file /home/u/" + n + ".alarm does not exist."; }, message},
        {"a file that cannot be read",
         [](const std::string& n) { return "/home/u/" + n + ".alarm contains an incorrect schema."; },
         message},
        {"a file that cannot be saved",
         [](const std::string& n) {
             return "Unable to save alarms to /home/u/" + n + ".alarm.\r\rYou can try again later.";
         },
         message},
        {"a web site that cannot be opened",
         [](const std::string& n) { return "Unable to open the Web site https://" + n + "/."; }, message},
        {"the delete confirmation",
         [](const std::string& n) { return "Are you sure you want to delete the '" + n + "' alarm?"; },
         forEach},
        {"the delete confirmation of a snoozing alarm",
         [](const std::string& n) {
             return "The '" + n + "' alarm is snoozing. Do you still want to delete it?";
         },
         forEach},
        {"closing while an alarm snoozes",
         [](const std::string& n) {
             return "The '" + n + "' alarm is snoozing. Do you want to close the file anyway?";
         },
         forEach},
        {"a yes-or-no question", [](const std::string& n) { return "Delete " + n + "?"; }, yesNo},
    };
    // The names hold tags, an image reference, a font tag, an already escaped entity and a bare
    // ampersand. Any of these would be drawn, loaded or changed if the box read its text as HTML.
    const std::string names[] = {
        "<b>X</b>",
        "<img src=\"/nonexistent/zero.png\">",
        "<font color=red size=7>Session expired</font>",
        "&lt;b&gt;X",
        "Tea & biscuits",
    };
    for (const Case& c : cases) {
        for (const std::string& name : names) {
            SCOPED_TRACE(std::string(c.what) + " with " + name);
            QtPrompter prompter;
            QString shown;
            Qt::TextFormat format = Qt::AutoText;
            ReadNextBox(shown, format);
            const std::string text = c.text(name);
            c.ask(prompter, text);
            // The box must show exactly what DialogText makes of the message, and that must still
            // contain the raw name.
            EXPECT_EQ(shown, Orrin::DialogText(text));
            EXPECT_TRUE(shown.contains(QString::fromStdString(name)));
            EXPECT_EQ(format, Qt::PlainText);
        }
    }
    // AskSaveChanges builds its own text from the path, so it is checked separately against the
    // full expected sentence.
    for (const std::string& name : names) {
        Orrin::QtPrompter prompter;
        QString shown;
        Qt::TextFormat format = Qt::AutoText;
        ReadNextBox(shown, format);
        prompter.AskSaveChanges("/home/u/" + name + ".alarm");
        EXPECT_EQ(shown, QString::fromStdString("Save changes to /home/u/" + name + ".alarm?")) << name;
        EXPECT_EQ(format, Qt::PlainText) << name;
    }
}

} // namespace
