#include "QtPrompter.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Closes the first modal dialog that opens, after noting whether the
// prompter counted it as a question.
void AnswerNextDialog(const Orrin::QtPrompter& prompter, bool& askingWhileOpen) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &prompter, &askingWhileOpen] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return; // not shown yet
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
    EXPECT_EQ(prompter.AskSavePath("/nowhere/x.alarm"), std::nullopt);
    EXPECT_TRUE(asking);

    AnswerNextDialog(prompter, asking);
    EXPECT_EQ(prompter.AskOpenPath("/nowhere", Orrin::OpenPurpose::Open), "");
    EXPECT_FALSE(asking);

    QDialog about;
    AnswerNextDialog(prompter, asking);
    about.exec();
    EXPECT_FALSE(asking);
}

} // namespace
