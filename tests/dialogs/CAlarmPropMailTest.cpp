// The Mail page alone on a test sheet: recipients and attachments go in and
// come back out, Resolve and leaving the page refuse an entry without an
// address with the message and the focus on its field, Address stays
// disabled (SMTP has no address book), and files are attached by the
// chooser, by dropping them, and detached again.

#include "CAlarmPropMail.h"
#include "PageTestSupport.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Orrin::CMailAddressList;

// Builds a CMailAddressList by calling Set once per name and address pair, in the given order; the
// tests compare the page's results against lists built this way.
CMailAddressList List(std::initializer_list<std::pair<const char*, const char*>> entries) {
    CMailAddressList list;
    for (const auto& [name, address] : entries)
        list.Set(name, address);
    return list;
}

// The base PageTest is constructed before the members, so `sheet` already exists when `page` is
// built from it; the constructor then points the sheet at this page.
class MailPage : public PageTest {
protected:
    MailPage() { sheet.page = &page; }

    // Looks a child widget up by its object name. A missing widget is recorded as a non-fatal
    // failure that carries the name, and null is returned.
    template <typename W>
    W* Find(const char* name) {
        W* widget = page.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QPlainTextEdit* Edit(const char* name) { return Find<QPlainTextEdit>(name); }
    QListWidget* Attachments() { return Find<QListWidget>("attachmentsList"); }
    QPushButton* Detach() { return Find<QPushButton>("detachButton"); }
    // Reads the attachment texts row by row from the top, so a comparison checks their order and
    // any repeats as well as their content.
    QStringList Items() {
        QStringList items;
        for (int row = 0; row < Attachments()->count(); ++row)
            items << Attachments()->item(row)->text();
        return items;
    }
    // Replaces the text with real key events (select all, Delete, then typing) so the page reacts
    // as it would to a user.
    static void Type(QPlainTextEdit* edit, const QString& text) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    CAlarmPropMail page{sheet};
};

TEST_F(MailPage, LoadsAndLeavesRecipientsAndAttachments) {
    AlarmProperties props;
    props.to = List({{"Ann", "ann@example.org"}, {"Bob", "bob@example.org"}});
    props.cc = List({{"Carl", "carl@example.org"}});
    props.bcc = List({{"", "hidden@example.org"}});
    // The same path appears twice on purpose: the list must show three items, not two, and Leave
    // must hand both copies back.
    props.attachments = {"/home/user/report.pdf", "/home/user/b c.txt", "/home/user/report.pdf"};
    page.Load(props);
    // Loaded recipients are shown as "Name <address>" and joined with "; ".
    EXPECT_EQ(Edit("toEdit")->toPlainText(), QStringLiteral("Ann <ann@example.org>; Bob <bob@example.org>"));
    EXPECT_EQ(Edit("ccEdit")->toPlainText(), QStringLiteral("Carl <carl@example.org>"));
    EXPECT_EQ(Items().size(), 3);
    // After a load with attachments, the first row is current and Detach is enabled.
    EXPECT_EQ(Attachments()->currentRow(), 0);
    EXPECT_TRUE(Detach()->isEnabled());
    AlarmProperties left;
    ASSERT_TRUE(page.Leave(left));
    EXPECT_EQ(left.to, props.to);
    EXPECT_EQ(left.cc, props.cc);
    EXPECT_EQ(left.bcc, props.bcc);
    EXPECT_EQ(left.attachments, props.attachments);
    EXPECT_TRUE(prompter.shown.empty());

    // An entry retyped without its address keeps the address it had.
    Type(Edit("toEdit"), QStringLiteral("Ann; Dora <dora@example.org>"));
    AlarmProperties peeked;
    page.Peek(peeked);
    EXPECT_EQ(peeked.to, List({{"Ann", "ann@example.org"}, {"Dora", "dora@example.org"}}));
    ASSERT_TRUE(page.Leave(left));
    EXPECT_EQ(left.to, peeked.to);

    // Loading empty properties empties the list and disables Detach again.
    page.Load({});
    EXPECT_TRUE(Items().isEmpty());
    EXPECT_FALSE(Detach()->isEnabled());
    // Each label must have a buddy, so its mnemonic and its name reach the field it describes.
    for (const char* label : {"toLabel", "ccLabel", "bccLabel", "attachmentsLabel"})
        EXPECT_NE(Find<QLabel>(label)->buddy(), nullptr) << label;
}

TEST_F(MailPage, NothingIsCutOffOrOverlaps) {
    ExpectLaidOutCleanly(page);
}

TEST_F(MailPage, AddressIsDisabledForTheSmtpSender) {
    page.Load({});
    EXPECT_FALSE(Find<QPushButton>("addressButton")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("resolveButton")->isEnabled());
}

TEST_F(MailPage, AnEntryWithoutAddressIsRefusedWithItsMessageAndFocus) {
    const struct {
        const char* name;
        const char* to;
        const char* cc;
        // A null focus means the input is accepted. Otherwise it names the field that must get the
        // focus, and `selected` gives the text that must be selected there.
        const char* focus; // nullptr: accepted
        const char* selected;
        // The list expected after acceptance. Its ToText is also what the To field must show
        // afterwards.
        CMailAddressList resolvedTo;
    } cases[] = {
        {"a name without an address", "Ann", "", "toEdit", "Ann", {}},
        {"every entry with its address", "Ann <ann@example.org>; Bob <bob@example.org>", "", nullptr, "",
         List({{"Ann", "ann@example.org"}, {"Bob", "bob@example.org"}})},
        {"a bare address is its own", "ann@example.org", "", nullptr, "",
         List({{"ann@example.org", "ann@example.org"}})},
        {"an address that is none, in cc",
         "Ann <ann@example.org>",
         "Carl <carl at home>",
         "ccEdit",
         "Carl",
         {}},
        {"two at signs", "Ann <ann@x@example.org>", "", "toEdit", "Ann", {}},
    };
    // Every refused case, in To or in Cc, expects this same message 1610.
    const UserMessage expected{
        1610,
        "Unable to resolve address. Use a more specific address or press the To button "
        "to manually select the addresses.",
        MessageIcon::Warning};
    // The page is shown and active so that QApplication::focusWidget reports where the refusal put
    // the focus.
    ShowActive(page);
    for (const auto& c : cases) {
        // Each case runs twice: once through the Resolve button and once through Leave. Both paths
        // must agree.
        for (const bool resolve : {true, false}) {
            page.Load({});
            prompter.shown.clear();
            Type(Edit("toEdit"), QString::fromLatin1(c.to));
            Type(Edit("ccEdit"), QString::fromLatin1(c.cc));
            AlarmProperties props;
            // Preset so the test can tell whether a refused Leave wrote anything into the
            // properties.
            props.attachments = {"unchanged"};
            bool accepted = true;
            if (resolve) {
                QTest::mouseClick(Find<QPushButton>("resolveButton"), Qt::LeftButton);
                // Resolve has no return value, so acceptance is judged by whether a message was
                // shown.
                accepted = prompter.shown.empty();
            } else {
                accepted = page.Leave(props);
            }
            const std::string what = std::string(c.name) + (resolve ? " (Resolve)" : " (leaving)");
            if (!c.focus) {
                EXPECT_TRUE(accepted) << what;
                EXPECT_TRUE(prompter.shown.empty()) << what;
                if (!resolve) {
                    EXPECT_EQ(props.to, c.resolvedTo) << what;
                }
                EXPECT_EQ(Edit("toEdit")->toPlainText().toStdString(), c.resolvedTo.ToText()) << what;
                continue;
            }
            EXPECT_FALSE(accepted) << what;
            ASSERT_EQ(prompter.shown.size(), 1u) << what;
            EXPECT_EQ(prompter.shown[0].stringId, expected.stringId);
            EXPECT_EQ(prompter.shown[0].text, expected.text);
            EXPECT_EQ(props.attachments, std::vector<std::string>{"unchanged"}) << what; // nothing stored
            ASSERT_NE(QApplication::focusWidget(), nullptr) << what;
            EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focus)) << what;
            // The name of the refused entry is selected in its field, for example "Carl" in ccEdit
            // for "Carl <carl at home>".
            EXPECT_EQ(Edit(c.focus)->textCursor().selectedText(), QString::fromLatin1(c.selected)) << what;
        }
    }
}

TEST_F(MailPage, AttachAndDetach) {
    std::vector<bool> several;
    QStringList answer{QStringLiteral("/home/user/a.txt"), QStringLiteral("/home/user/b.txt")};
    sheet.services.chooseFiles = [&](QWidget*, const QString& caption, const QString&, const QString&,
                                     bool many) {
        EXPECT_EQ(caption, QStringLiteral("Select Attachment"));
        several.push_back(many);
        return answer;
    };
    page.Load({});
    QPushButton* attach = Find<QPushButton>("attachButton");
    attach->click();
    answer = {QStringLiteral("/home/user/a.txt")}; // the same file twice is allowed
    attach->click();
    // Both clicks asked for a multi-file choice.
    EXPECT_EQ(several, (std::vector<bool>{true, true}));
    EXPECT_EQ(Items(), (QStringList{"/home/user/a.txt", "/home/user/b.txt", "/home/user/a.txt"}));
    // After adding, the last file added becomes the current row.
    EXPECT_EQ(Attachments()->currentRow(), 2); // the file added last
    // An empty answer acts as a cancelled chooser: nothing is added.
    answer.clear();
    attach->click(); // cancelled
    EXPECT_EQ(Items().size(), 3);

    // Detaching the last item selects the new last one.
    Detach()->click();
    EXPECT_EQ(Items(), (QStringList{"/home/user/a.txt", "/home/user/b.txt"}));
    EXPECT_EQ(Attachments()->currentRow(), 1);
    // The new last item must be selected and not merely current.
    EXPECT_TRUE(Attachments()->currentItem()->isSelected());
    // Detaching the first selects the one now at its place.
    Attachments()->setCurrentRow(0);
    Detach()->click();
    EXPECT_EQ(Items(), QStringList{"/home/user/b.txt"});
    EXPECT_TRUE(Attachments()->item(0)->isSelected());
    // Detaching the only item leaves no selection and disables Detach.
    Detach()->click();
    EXPECT_TRUE(Items().isEmpty());
    EXPECT_TRUE(Attachments()->selectedItems().isEmpty());
    EXPECT_FALSE(Detach()->isEnabled());
    AlarmProperties props;
    // With every attachment detached, Leave succeeds and stores an empty attachment list.
    ASSERT_TRUE(page.Leave(props));
    EXPECT_TRUE(props.attachments.empty());
}

TEST_F(MailPage, DroppedFilesAreAttachedInDropOrder) {
    page.Load({});
    // The To field is filled first so that the check further down can show a file drop leaves its
    // text alone.
    Type(Edit("toEdit"), QStringLiteral("Ann <ann@example.org>"));
    // Drop, a fixture helper, returns whether the drop was accepted. Three files dropped together
    // are appended in the order given.
    EXPECT_TRUE(Drop(&page, {"/home/user/1.txt", "/home/user/2.txt", "/home/user/3.txt"}));
    EXPECT_EQ(Items(), (QStringList{"/home/user/1.txt", "/home/user/2.txt", "/home/user/3.txt"}));
    // The last dropped file becomes current, as with the chooser.
    EXPECT_EQ(Attachments()->currentRow(), 2);
    // On a recipient field a file is an attachment too, not text in the field.
    EXPECT_TRUE(Drop(Edit("toEdit")->viewport(), {"/home/user/4.txt"}));
    EXPECT_EQ(Items().size(), 4);
    EXPECT_EQ(Edit("toEdit")->toPlainText(), QStringLiteral("Ann <ann@example.org>"));
    AlarmProperties props;
    ASSERT_TRUE(page.Leave(props));
    // Leave keeps the attachment order across both drops, from the page drop through the field
    // drop.
    EXPECT_EQ(props.attachments, (std::vector<std::string>{"/home/user/1.txt", "/home/user/2.txt",
                                                           "/home/user/3.txt", "/home/user/4.txt"}));
}

} // namespace
