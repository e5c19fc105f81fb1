// The Options sheet: its pages in order, the checks of the numbers, what OK
// writes (and only for the pages the user opened), Cancel, the list font and
// a settings file that cannot be written.
#include "OptionsSheetTestSupport.h"

#include "COptionsWindow.h"
#include "CountBox.h"
#include "ListFont.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Group = Brask::OptionsGroup;

// The sheet has four navigation entries in the order listed, a navigation list 100 pixels wide, no
// Apply button and exactly two buttons in the button box. The loop then checks every focusable
// control on every page for a name a screen reader can use.
TEST_F(OptionsSheetTest, FourPagesInOrderWithANarrowNavigationAndNoApply) {
    Open();
    auto* navigation = Find<QListWidget>("navigation");
    ASSERT_EQ(navigation->count(), 4);
    const char* titles[] = {"General", "Main Window", "Events", "Mail"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(navigation->item(i)->text(), QString::fromLatin1(titles[i]));
    EXPECT_EQ(navigation->width(), 100);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Options"));
    EXPECT_EQ(sheet->findChild<QWidget*>(QStringLiteral("applyButton")), nullptr);
    auto* buttons = Find<QDialogButtonBox>("buttons");
    EXPECT_EQ(buttons->buttons().size(), 2);
    // Every control names itself to a screen reader.
    for (int i = 0; i < 4; ++i) {
        // Only the active page of the stack reports its widgets as visible, so each page is made
        // active before its children are checked.
        sheet->SetActivePage(i);
        for (QWidget* w : sheet->Page(i)->findChildren<QWidget*>()) {
            // Labels, hidden widgets and Qt's own inner children (names starting "qt_") are not
            // checked.
            if (qobject_cast<QLabel*>(w) || !w->isVisible() || w->objectName().startsWith(QLatin1String("qt_")))
                continue;
            // Qt::NoFocus is 0, so this skips every widget that cannot take focus.
            if (!w->focusPolicy()) continue;
            const QList<QLabel*> labels = sheet->findChildren<QLabel*>();
            // A control counts as named if it has an accessible name, if it is a button (which
            // carries its own text), or if some label on the sheet has it as its buddy.
            const bool named = !w->accessibleName().isEmpty() || qobject_cast<QAbstractButton*>(w) ||
                               std::any_of(labels.begin(), labels.end(), [w](QLabel* l) { return l->buddy() == w; });
            EXPECT_TRUE(named) << w->objectName().toStdString();
            EXPECT_FALSE(w->objectName().isEmpty()) << w->metaObject()->className();
        }
    }
}

// The delays hold 0 to 60000 milliseconds; anything else keeps the sheet
// open on the Events page with the range message.
TEST_F(OptionsSheetTest, TheDelaysTakeZeroToSixtyThousand) {
    // Each case gives the object name of the field, the text typed into it, and whether OK should
    // close the sheet.
    const struct {
        const char* name;
        const char* field;
        const char* text;
        bool accepted;
    } cases[] = {
        {"60001 until the buttons work", "eventWindowDelay", "60001", false},
        {"60001 after resume", "delayAfterResume", "60001", false},
        {"0 until the buttons work", "eventWindowDelay", "0", true},
        {"0 after resume", "delayAfterResume", "0", true},
        {"60000 after resume", "delayAfterResume", "60000", true},
        {"no number", "eventWindowDelay", "soon", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives through all cases, so the recorders are emptied here; Open() replaces
        // the sheet itself.
        prompter.shown.clear();
        saved.clear();
        Open();
        // General is active from the start, and visiting Events marks it as opened as well. The
        // expected written groups are therefore General, then Events.
        sheet->SetActivePage(0);
        sheet->SetActivePage(2);
        Type(c.field, QString::fromLatin1(c.text));
        Ok();
        EXPECT_EQ(sheet->isVisible(), !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(saved, (std::vector<Group>{Group::General, Group::Events}));
            const int value = QString::fromLatin1(c.text).toInt();
            // The value read back is the field named by the case, compared with the typed text as
            // a number.
            EXPECT_EQ(std::string(c.field) == "eventWindowDelay" ? stored.eventWindowDelayMs
                                                                  : stored.delayAfterResumeMs,
                      value);
            EXPECT_TRUE(prompter.shown.empty());
        } else {
            // A rejected delay leaves the sheet on Events with exactly one message containing
            // "integer".
            EXPECT_EQ(sheet->ActivePage(), 2);
            ASSERT_EQ(prompter.shown.size(), 1u);
            EXPECT_NE(prompter.shown[0].text.find("integer"), std::string::npos) << prompter.shown[0].text;
            // Either nothing is written or only General (written before Events is checked); Events
            // is never written on a rejected delay.
            EXPECT_TRUE(saved.empty() || saved == std::vector<Group>{Group::General});
            QWidget* field = sheet->findChild<QWidget*>(QString::fromLatin1(c.field));
            // A spin box puts focus on its inner line edit, so focus inside the field is accepted
            // as well.
            EXPECT_TRUE(sheet->focusWidget() == field || field->isAncestorOf(sheet->focusWidget()));
        }
    }
}

TEST_F(OptionsSheetTest, ThePortMustBeAWholeNumber) {
    // Each text is refused: empty, not digits, 0, 65536 (above the port range) and a negative
    // number.
    for (const char* text : {"", "abc", "0", "65536", "-25"}) {
        SCOPED_TRACE(text);
        prompter.shown.clear();
        Open();
        sheet->SetActivePage(3);
        Type("smtpPort", QString::fromLatin1(text));
        Ok();
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(sheet->ActivePage(), 3);
        EXPECT_EQ(prompter.shown.size(), 1u);
        // The General page (open from the start) comes first and is written; Mail is not.
        EXPECT_EQ(saved, std::vector<Group>{Group::General});
        // This is cleared at the end of the loop because the check just above needs what the
        // previous Open wrote.
        saved.clear();
    }
    Open();
    sheet->SetActivePage(3);
    // The box takes no other characters than those of a whole number.
    Type("smtpPort", QStringLiteral("58.7"));
    // The '.' is dropped as it is typed, so "58.7" becomes 587 and OK then accepts it.
    EXPECT_EQ(Find<QAbstractSpinBox>("smtpPort")->text(), QStringLiteral("587"));
    Ok();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(stored.smtpPort, 587);
}

// With useMail 2, clearing the server keeps 2. Typing a server switches the stored value and the
// sheet's own values to 3.
TEST_F(OptionsSheetTest, AServerChoosesSmtpAndAClearedServerLeavesTheMailMethodAlone) {
    Brask::Options options;
    options.useMail = 2; // the system's mail program
    options.smtpServer = "old.example.org";
    Open(options);
    sheet->SetActivePage(3);
    Type("smtpServer", QString());
    Ok();
    ASSERT_FALSE(sheet->isVisible());
    EXPECT_EQ(stored.useMail, 2);
    EXPECT_EQ(stored.smtpServer, "");

    Open(options);
    sheet->SetActivePage(3);
    Type("smtpServer", QStringLiteral("smtp.example.org"));
    Ok();
    EXPECT_EQ(stored.useMail, 3);
    EXPECT_EQ(sheet->Values().useMail, 3);
}

TEST_F(OptionsSheetTest, CancelAfterChangingPagesChangesNothing) {
    // The options are default-constructed and compared whole after Cancel, with Options'
    // operator==.
    const Brask::Options before;
    Open(before);
    // Changes are made on all four pages before Cancel, so every page has been opened.
    Find<QCheckBox>("confirmDeletes")->click();
    sheet->SetActivePage(1);
    Find<QCheckBox>("useShortDateFormat")->click();
    sheet->SetActivePage(2);
    Type("eventWindowDelay", QStringLiteral("250"));
    sheet->SetActivePage(3);
    Type("smtpServer", QStringLiteral("smtp.example.org"));
    Find<QCheckBox>("allowUnencrypted")->click();
    Cancel();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(sheet->Values(), before);
}

// Only the pages the user opened are written, each with its own group.
TEST_F(OptionsSheetTest, OkWritesThePagesTheUserOpened) {
    // closeAction 1 must show as "Snooze" in the combo on the Events page.
    Brask::Options options;
    options.closeAction = 1;
    Open(options);
    // The click flips the box. The false expected below shows that the written General group
    // carries the flipped state.
    Find<QCheckBox>("startAtLogin")->click();
    // Main Window (page 1) is never opened, so it is not among the written groups.
    sheet->SetActivePage(2);
    auto* closeAction = Find<QComboBox>("closeAction");
    EXPECT_EQ(closeAction->currentText(), QStringLiteral("Snooze"));
    // Index 2 is stored as closeAction 2, so the combo's index is the stored number.
    closeAction->setCurrentIndex(2);
    Ok();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(saved, (std::vector<Group>{Group::General, Group::Events}));
    EXPECT_FALSE(stored.startAtLogin);
    EXPECT_EQ(stored.closeAction, 2);
    // The save callback copies the whole options on every call, so after the last group is written
    // the stored options equal Values().
    EXPECT_EQ(sheet->Values(), stored);
}

TEST_F(OptionsSheetTest, AChosenListFontIsShownAndWritten) {
    Open();
    sheet->SetActivePage(1);
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(17);
    font.setBold(true);
    // The fake chooser returns this font, as if the user had picked it.
    chosenFont = font;
    Find<QPushButton>("chooseFont")->click();
    // The chooser is asked once, starting from a font given by the sheet.
    ASSERT_EQ(initialFonts.size(), 1u); // the system's font to start from
    auto* name = Find<QLabel>("fontName");
    const QString shownFace = name->text();
    // QFontInfo gives the family actually matched, which can differ from the one requested; the
    // label must show that matched family.
    EXPECT_EQ(shownFace, QFontInfo(font).family());
    EXPECT_EQ(QFontInfo(name->font()).pixelSize(), 17);
    Ok();
    ASSERT_TRUE(stored.listFont.has_value());
    // The record keeps a pixel size of 17 as a height of -17, and bold as weight 700.
    // ListFontFromRecord turns it back into 17 pixels.
    EXPECT_EQ(stored.listFont->height, -17);
    EXPECT_EQ(stored.listFont->weight, 700);
    EXPECT_EQ(ListFontFromRecord(*stored.listFont).pixelSize(), 17);

    // Cancelled: the font stays.
    chosenFont.reset();
    Open(stored);
    sheet->SetActivePage(1);
    Find<QPushButton>("chooseFont")->click();
    // The second opening starts the chooser from the stored 17-pixel font, and the label keeps the
    // earlier face.
    EXPECT_EQ(QFontInfo(initialFonts.back()).pixelSize(), 17);
    EXPECT_EQ(Find<QLabel>("fontName")->text(), shownFace);
}

TEST_F(OptionsSheetTest, ASettingsFileThatCannotBeWrittenKeepsTheSheetOpenOnThatPage) {
    Open();
    sheet->SetActivePage(2);
    Type("delayAfterResume", QStringLiteral("700"));
    // With refuse set, the save callback returns false and records nothing.
    refuse = true;
    Ok();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->ActivePage(), 0); // the first page opened, General, could not be written
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_NE(prompter.shown[0].text.find("General"), std::string::npos);
    EXPECT_NE(prompter.shown[0].text.find("could not be saved"), std::string::npos);
    // Once the settings can be written, OK goes through.
    refuse = false;
    // The same sheet is still open, so the typed 700 is still there and OK writes it.
    Ok();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(stored.delayAfterResumeMs, 700);
}

TEST_F(OptionsSheetTest, ThePasswordIsNeverShownAndUnencryptedConnectionsAreExplained) {
    Brask::Options options;
    options.smtpPassword = "s3cret";
    Open(options);
    sheet->SetActivePage(3);
    auto* password = Find<QLineEdit>("smtpPassword");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // In Password echo mode the shown text is mask characters, not the password.
    EXPECT_NE(password->displayText(), QStringLiteral("s3cret"));
    auto* warning = Find<QLabel>("unencryptedWarning");
    // The warning stays hidden until unencrypted connections are allowed. Once they are, it
    // mentions the password.
    EXPECT_FALSE(warning->isVisible());
    Find<QCheckBox>("allowUnencrypted")->click();
    EXPECT_TRUE(warning->isVisible());
    EXPECT_TRUE(warning->text().contains(QStringLiteral("password")));
    EXPECT_FALSE(Find<QLineEdit>("smtpServer")->placeholderText().isEmpty());
    Ok();
    EXPECT_TRUE(stored.smtpAllowUnencrypted);
    // The password that was loaded is written back unchanged.
    EXPECT_EQ(stored.smtpPassword, "s3cret");
}

} // namespace

namespace {

// Nothing on any page is cut off at the sheet's own size: every text has the
// room it asks for. With BELVANE_OPTIONS_SHOTS set to a folder, each page is
// also saved there as a picture (for a look under a real X server).
TEST_F(OptionsSheetTest, EveryPageShowsAllItsTexts) {
    Open();
    // An empty or unset variable means no pictures are saved.
    const QString shots = qEnvironmentVariable("BELVANE_OPTIONS_SHOTS");
    for (int i = 0; i < 4; ++i) {
        sheet->SetActivePage(i);
        // This lets the newly shown page lay itself out before it is measured.
        QCoreApplication::processEvents();
        for (QWidget* w : sheet->Page(i)->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
            const auto* label = qobject_cast<QLabel*>(w);
            // A wrapping label is checked by its height for its width instead of by its width.
            if (label && label->wordWrap()) {
                EXPECT_GE(w->height(), label->heightForWidth(w->width())) << w->objectName().toStdString();
                continue;
            }
            EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
            // A number box shows its largest number, an edit its example whole.
            if (auto* box = qobject_cast<Orrin::CountBox*>(w)) {
                // A number box must be wide enough for the digits of its Maximum plus the style's
                // scroll-bar extent, used here as the room for its arrows.
                EXPECT_GE(w->width(), w->fontMetrics().horizontalAdvance(QString::number(box->Maximum())) +
                                          w->style()->pixelMetric(QStyle::PM_ScrollBarExtent))
                    << w->objectName().toStdString();
            }
            if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !edit->placeholderText().isEmpty()) {
                EXPECT_GE(w->width(), w->fontMetrics().horizontalAdvance(edit->placeholderText()))
                    << w->objectName().toStdString();
            }
            EXPECT_GE(w->height(), w->minimumSizeHint().height()) << w->objectName().toStdString();
        }
        if (!shots.isEmpty()) {
            // Each page is saved as options-<index>.png in that folder, and the save must succeed.
            EXPECT_TRUE(sheet->grab().save(QStringLiteral("%1/options-%2.png").arg(shots).arg(i)));
        }
    }
}

} // namespace
