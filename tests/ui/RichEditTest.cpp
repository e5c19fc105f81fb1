// The message editor: RTF in and out through Qt's document, the format
// operations of the General page's buttons, the context menu 195 and links.

#include "CSuperRichEditCtrl.h"
#include "ContextMenus.h"
#include "MyLog.h"
#include "Rtf.h"
#include "RtfDocument.h"
#include "TestSupport.h"
#include "TextDocumentRtf.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Brask::ReadRtf;
using Orrin::CSuperRichEditCtrl;

// Reads a sample RTF file from the rtf folder of the test data.
std::string Fixture(const char* name) {
    return TestSupport::ReadFile(std::filesystem::path(BELVANE_TEST_DATA) / "rtf" / name);
}

// Selects the characters [start, end) of the text.
void Select(CSuperRichEditCtrl& edit, int start, int end) {
    // Moving with KeepAnchor leaves the anchor at start, so the selection runs from start to end.
    QTextCursor c = edit.textCursor();
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    edit.setTextCursor(c);
}

// The runs of the editor's RTF, as another reader of it sees them.
Brask::RtfDocument Reread(const CSuperRichEditCtrl& edit) {
    return ReadRtf(edit.GetRTF());
}

// Each word processor's sample is loaded into a QTextDocument and written back out. Reading both
// with ReadRtf must give equal documents, so nothing that reader sees is lost on the way through.
TEST(TextDocumentRtf, WordProcessorFilesSurviveTheEditor) {
    for (const char* name : {"wordpad.rtf", "libreoffice.rtf", "word.rtf"}) {
        const std::string rtf = Fixture(name);
        ASSERT_FALSE(rtf.empty()) << name;
        QTextDocument document;
        Orrin::SetDocumentRtf(document, rtf);
        EXPECT_EQ(ReadRtf(Orrin::DocumentRtf(document)), ReadRtf(rtf)) << name;
    }
}

// Builds a document in Qt with a bold run and a run carrying many formats, non-ASCII text, a tab
// and a line separator. It adds a centred paragraph and a two-item bullet list, writes the
// document to RTF and reads it back. The content must match on both sides.
TEST(TextDocumentRtf, DocumentToRtfToDocumentKeepsTheFormats) {
    QTextDocument document;
    QTextCursor c(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat fancy;
    fancy.setFontItalic(true);
    fancy.setFontUnderline(true);
    fancy.setFontStrikeOut(true);
    fancy.setFontFamilies({QStringLiteral("Liberation Serif")});
    fancy.setFontPointSize(13.5);
    fancy.setForeground(QColor(10, 20, 30));
    fancy.setBackground(QColor(255, 255, 0));
    c.insertText(QStringLiteral("Bold"), bold);
    c.insertText(QStringLiteral(" fancy é € 😀\tline") + QChar::LineSeparator + QStringLiteral("two"), fancy);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.insertBlock(centred);
    c.insertText(QStringLiteral("centred"));
    c.insertBlock(QTextBlockFormat());
    c.createList(QTextListFormat::ListDisc);
    c.insertText(QStringLiteral("first item"));
    c.insertBlock();
    c.insertText(QStringLiteral("second item"));

    const std::string rtf = Orrin::DocumentRtf(document);
    QTextDocument again;
    Orrin::SetDocumentRtf(again, rtf);
    EXPECT_EQ(again.toPlainText(), document.toPlainText());
    EXPECT_EQ(Orrin::DocumentContent(again), Orrin::DocumentContent(document)) << rtf;
    // Spot checks on Qt's side.
    EXPECT_EQ(again.begin().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(again.lastBlock().textList());
    // The two items must share one list rather than form two lists of one item each.
    EXPECT_EQ(again.lastBlock().textList(), again.lastBlock().previous().textList()); // one list
    const QTextCharFormat f = again.begin().begin().fragment().charFormat();
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    const auto content = Orrin::DocumentContent(again);
    // RTF sizes are kept in half points, so 13.5 points becomes 27.
    EXPECT_EQ(content.paragraphs[0].runs[1].format.halfPoints, 27);
    EXPECT_EQ(content.paragraphs[0].runs[1].format.background, (Brask::RtfColor{255, 255, 0}));
}

TEST(RichEdit, RtfInAndOut) {
    CSuperRichEditCtrl edit;
    edit.SetRTF(PlainTextToRtf("Hello\nworld"));
    EXPECT_EQ(edit.GetPlainText(), "Hello\nworld");
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("Hello\nworld"));
    EXPECT_FALSE(edit.document()->isUndoAvailable()); // a new message is not an edit
    // SetRTF also takes a QString.
    edit.SetRTF(QStringLiteral("{\\rtf1 {\\b B}\\par}"));
    EXPECT_EQ(edit.GetPlainText(), "B");
    const Brask::RtfDocument out = Reread(edit);
    ASSERT_EQ(out.paragraphs.size(), 1u);
    EXPECT_TRUE(out.paragraphs[0].runs[0].format.bold);
}

// In "ab{\b cd}ef", selecting 1 to 5 covers "bcde", which is only partly bold, so IsBold is false.
// The first toggle makes the whole selection bold, giving the three runs "a", "bcde" and "f". The
// second toggle clears it, and the runs merge into one.
TEST(RichEdit, ToggleOnAPartlyBoldSelectionSetsThenClearsTheWhole) {
    CSuperRichEditCtrl edit;
    edit.SetRTF("{\\rtf1 ab{\\b cd}ef}");
    Select(edit, 1, 5); // "bcde": partly bold
    EXPECT_FALSE(edit.IsBold());
    edit.ToggleBold();
    EXPECT_TRUE(edit.IsBold());
    auto runs = Reread(edit).paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].text, "bcde");
    EXPECT_TRUE(runs[1].format.bold);
    edit.ToggleBold();
    EXPECT_FALSE(edit.IsBold());
    runs = Reread(edit).paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FALSE(runs[0].format.bold);
}

// For bold, italic and underline in turn, the toggle must set only its own effect and keep the
// strike, the red colour and the 15-point size (\fs30) already there. The expected format is that
// set plus the one effect. Pointers to members let one loop drive all three cases.
TEST(RichEdit, EachToggleTouchesOnlyItsEffect) {
    struct Case {
        const char* name;
        void (CSuperRichEditCtrl::*toggle)();
        bool (CSuperRichEditCtrl::*is)() const;
        bool Brask::RtfCharFormat::*effect;
    };
    const Case cases[] = {
        {"bold", &CSuperRichEditCtrl::ToggleBold, &CSuperRichEditCtrl::IsBold, &Brask::RtfCharFormat::bold},
        {"italic", &CSuperRichEditCtrl::ToggleItalic, &CSuperRichEditCtrl::IsItalic,
         &Brask::RtfCharFormat::italic},
        {"underline", &CSuperRichEditCtrl::ToggleUnderline, &CSuperRichEditCtrl::IsUnderline,
         &Brask::RtfCharFormat::underline},
    };
    for (const Case& c : cases) {
        CSuperRichEditCtrl edit;
        // Every other effect on, with a colour and a size, which must stay.
        edit.SetRTF("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}{\\strike\\cf1\\fs30 text}}");
        edit.selectAll();
        (edit.*c.toggle)();
        EXPECT_TRUE((edit.*c.is)()) << c.name;
        Brask::RtfCharFormat expected;
        expected.strike = true;
        expected.hasColor = true;
        expected.color = {255, 0, 0};
        expected.halfPoints = 30;
        expected.*c.effect = true;
        const auto runs = Reread(edit).paragraphs[0].runs;
        ASSERT_EQ(runs.size(), 1u) << c.name;
        EXPECT_EQ(runs[0].format, expected) << c.name;
    }
}

// Alignment and bullets apply to every paragraph the selection touches, while colours apply to the
// selected characters only.
TEST(RichEdit, AlignmentBulletsAndColoursReachTheRtf) {
    CSuperRichEditCtrl edit;
    edit.SetRTF(PlainTextToRtf("one\ntwo\nthree"));
    Select(edit, 0, 1);
    edit.SetAlignment(CSuperRichEditCtrl::EAlign::Right);
    EXPECT_TRUE(edit.IsAligned(CSuperRichEditCtrl::EAlign::Right));
    EXPECT_FALSE(edit.IsAligned(CSuperRichEditCtrl::EAlign::Left));
    Select(edit, 4, 10); // "two" and into "three"
    EXPECT_FALSE(edit.IsBullet());
    edit.ToggleBullet();
    EXPECT_TRUE(edit.IsBullet());
    // "one" and "two" with their breaks take positions 0 to 7, so 8 to 13 selects exactly "three".
    Select(edit, 8, 13);
    edit.SetTextColor(QColor(0, 128, 0));
    edit.SetBackgroundColor(QColor(255, 255, 0));
    EXPECT_EQ(edit.GetTextColor(), QColor(0, 128, 0));
    EXPECT_EQ(edit.GetBackgroundColor(), QColor(255, 255, 0));

    const std::string rtf = edit.GetRTF();
    // The RTF must hold \qr for the right alignment, a bullet list level, and the green in its
    // colour table.
    EXPECT_NE(rtf.find("\\qr"), std::string::npos);
    EXPECT_NE(rtf.find("\\pnlvlblt"), std::string::npos);
    EXPECT_NE(rtf.find("\\red0\\green128\\blue0;"), std::string::npos);
    const Brask::RtfDocument d = ReadRtf(rtf);
    ASSERT_EQ(d.paragraphs.size(), 3u);
    EXPECT_EQ(d.paragraphs[0].align, Brask::RtfAlign::Right);
    EXPECT_EQ(d.paragraphs[1].align, Brask::RtfAlign::Left);
    EXPECT_FALSE(d.paragraphs[0].bullet);
    EXPECT_TRUE(d.paragraphs[1].bullet && d.paragraphs[2].bullet);
    const Brask::RtfRun& coloured = d.paragraphs[2].runs.back();
    EXPECT_EQ(coloured.text, "three");
    EXPECT_EQ(coloured.format.color, (Brask::RtfColor{0, 128, 0}));
    EXPECT_EQ(coloured.format.background, (Brask::RtfColor{255, 255, 0}));

    // Off again: no list, no highlight.
    Select(edit, 4, 10);
    edit.ToggleBullet();
    EXPECT_FALSE(edit.IsBullet());
    Select(edit, 8, 13);
    // An invalid QColor removes the highlight rather than setting a colour.
    edit.SetBackgroundColor(QColor());
    EXPECT_FALSE(edit.GetBackgroundColor().isValid());
    const Brask::RtfDocument off = Reread(edit);
    EXPECT_FALSE(off.paragraphs[1].bullet || off.paragraphs[2].bullet);
    EXPECT_FALSE(off.paragraphs[2].runs.back().format.hasBackground);
}

// The font chooser is replaced by a lambda, so no dialog opens: it records the font it is given,
// changes it and returns answer. The font passed in reflects the selection: italic, 12 points from
// \fs24, and the family from the font table.
TEST(RichEdit, TheFontDialogStartsFromTheSelectionAndAppliesItsAnswer) {
    CSuperRichEditCtrl edit;
    edit.SetRTF("{\\rtf1{\\fonttbl{\\f0 Liberation Sans;}}\\f0\\fs24{\\i abc}}");
    Select(edit, 0, 3);
    QFont seen;
    bool answer = false;
    edit.SetFontChooser([&](QFont& font, QWidget*) {
        seen = font;
        font.setFamilies({QStringLiteral("Liberation Serif")});
        font.setPointSize(20);
        font.setItalic(false);
        font.setUnderline(true);
        return answer;
    });
    EXPECT_FALSE(edit.ShowFontDialog()); // cancelled: nothing changes
    EXPECT_TRUE(seen.italic());
    EXPECT_EQ(seen.pointSizeF(), 12.0);
    EXPECT_EQ(seen.families().value(0), QStringLiteral("Liberation Sans"));
    const auto before = Reread(edit);
    EXPECT_TRUE(before.paragraphs[0].runs[0].format.italic);
    answer = true;
    // Once the chooser accepts, its font is applied: 20 points becomes 40 half points, with italic
    // off and underline on.
    EXPECT_TRUE(edit.ShowFontDialog());
    const Brask::RtfDocument after = Reread(edit);
    const Brask::RtfCharFormat f = after.paragraphs[0].runs[0].format;
    EXPECT_EQ(after.FontName(f), "Liberation Serif");
    EXPECT_EQ(f.halfPoints, 40);
    EXPECT_FALSE(f.italic);
    EXPECT_TRUE(f.underline);
}

// Menu 195 is the editor's own context menu. Its items are enabled according to the undo stack,
// the selection, the clipboard and read-only mode. build makes a new menu for each check, and
// state writes each item followed by "(off)" when it is disabled.
TEST(RichEdit, ContextMenuItemsAndTheirStates) {
    CSuperRichEditCtrl edit;
    EXPECT_EQ(edit.GetContextMenuId(), 195);
    // The clipboard is emptied so that Paste starts off; it is emptied again at the end so that no
    // text is left behind.
    QApplication::clipboard()->clear();
    edit.SetRTF(PlainTextToRtf("some text"));
    const auto build = [&] {
        auto menu = std::make_unique<QMenu>();
        // There is no default item and no document; the editor is the view that carries out the
        // items.
        ContextMenus::Build(*menu, edit.GetContextMenuId(), 0, edit, nullptr);
        return menu;
    };
    const auto state = [](const QMenu& menu) {
        QStringList texts;
        for (const QAction* a : menu.actions())
            texts << (a->isSeparator() ? QStringLiteral("-")
                                       : a->text() + (a->isEnabled() ? QString() : QStringLiteral("(off)")));
        return texts.join(QLatin1Char(' '));
    };
    EXPECT_EQ(state(*build()),
              "&Undo(off) &Redo(off) - Cu&t(off) &Copy(off) &Paste(off) &Delete(off) - Select &All");

    // Select "some", cut it: undo and paste come on.
    Select(edit, 0, 4);
    EXPECT_EQ(state(*build()), "&Undo(off) &Redo(off) - Cu&t &Copy &Paste(off) &Delete - Select &All");
    auto menu = build();
    // Index 3 is Cut, after Undo, Redo and the separator.
    menu->actions()[3]->trigger(); // Cut
    EXPECT_EQ(edit.GetPlainText(), " text");
    // After the cut, Undo and Paste come on, and the items that need a selection go off.
    EXPECT_EQ(state(*build()), "&Undo &Redo(off) - Cu&t(off) &Copy(off) &Paste &Delete(off) - Select &All");
    EXPECT_TRUE(edit.ExecuteCommand(Cmd::Undo));
    EXPECT_EQ(edit.GetPlainText(), "some text");
    EXPECT_TRUE(edit.QueryCommand(Cmd::Redo).enabled);
    // Delete removes the selection; Select All selects everything.
    Select(edit, 4, 9);
    // Positions 4 to 9 select " text", so removing them leaves "some".
    EXPECT_TRUE(edit.ExecuteCommand(Cmd::Clear));
    EXPECT_EQ(edit.GetPlainText(), "some");
    EXPECT_TRUE(edit.ExecuteCommand(Cmd::SelectAll));
    EXPECT_EQ(edit.textCursor().selectedText(), QStringLiteral("some"));
    // A read-only message (the event window's) can be copied, not changed.
    edit.setReadOnly(true);
    EXPECT_EQ(state(*build()),
              "&Undo(off) &Redo(off) - Cu&t(off) &Copy &Paste(off) &Delete(off) - Select &All");
    QApplication::clipboard()->clear();
}

// Sends the shared log to a temporary file, with every line echoed into lines. It also replaces
// the URL opener with one that records the address and returns openWorks, so that no program
// starts and a failure can be forced.
class Links : public ::testing::Test {
protected:
    Links() {
        Brask::MyLog& log = Brask::MyLog::Get();
        log.Reset();
        log.SetPath((temp.path() / "alarm.log").string());
        log.SetEnabled(true);
        log.SetEcho([this](const std::string& line) { lines.push_back(line); });
        edit.resize(400, 200);
        edit.SetUrlOpener([this](const QUrl& url) {
            opened.push_back(url);
            return openWorks;
        });
    }
    // Resets the shared log so that its path and its echo, which capture this fixture, do not
    // outlive it.
    ~Links() override { Brask::MyLog::Get().Reset(); }

    // The middle of the character at the position, in viewport coordinates.
    QPoint PointAt(int position) {
        // cursorRect gives the caret's rectangle before a position, so halfway between the carets
        // before and after a character lands on that character.
        QTextCursor c(edit.document());
        c.setPosition(position);
        const QRect before = edit.cursorRect(c);
        c.setPosition(position + 1);
        return QPoint((before.left() + edit.cursorRect(c).left()) / 2, before.center().y());
    }
    // Returns true if any echoed log line contains the text.
    bool Logged(const std::string& text) const {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    TestSupport::TempDir temp;
    std::vector<std::string> lines;
    std::vector<QUrl> opened;
    bool openWorks = true;
    CSuperRichEditCtrl edit;
};

// Typed text is scanned for addresses: position 1 is in "see" and position 8 lies inside the
// address. An address without a scheme is opened as http, and the attempt is logged.
TEST_F(Links, AnAddressTypedIntoTheMessageBecomesALinkThatOpensOnRelease) {
    edit.show();
    QTest::keyClicks(&edit, QStringLiteral("see www.example.org/tea, then"));
    EXPECT_EQ(edit.LinkAt(PointAt(1)), QString());
    EXPECT_EQ(edit.LinkAt(PointAt(8)), QStringLiteral("www.example.org/tea")); // the comma is not part of it
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, PointAt(8));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("http://www.example.org/tea")));
    EXPECT_TRUE(Logged("Orrin::OpenURL(www.example.org/tea)"));
    // A click beside the link opens nothing.
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, PointAt(1));
    EXPECT_EQ(opened.size(), 1u);
    // The link is only shown as one: the RTF holds the text as typed.
    EXPECT_EQ(Brask::PlainText(Reread(edit)), "see www.example.org/tea, then");
    EXPECT_EQ(Reread(edit).paragraphs[0].runs.size(), 1u);
}

TEST_F(Links, AFailureToOpenIsLoggedAndReported) {
    openWorks = false;
    edit.setReadOnly(true); // as in the event window
    edit.SetRTF(PlainTextToRtf("https://example.org/x"));
    edit.show();
    QString failed;
    QObject::connect(&edit, &CSuperRichEditCtrl::linkOpenFailed, [&](const QString& link) { failed = link; });
    // The address is the whole text, so position 3 lies on it.
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, PointAt(3));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://example.org/x")));
    EXPECT_EQ(failed, QStringLiteral("https://example.org/x"));
    EXPECT_TRUE(Logged("Orrin::OpenURL(https://example.org/x)"));
    EXPECT_TRUE(Logged("could not open"));
}

// A message may come from someone else's file: a click must not start a local program.
TEST_F(Links, FileAddressesAreNoLinks) {
    edit.SetRTF(PlainTextToRtf("file:///usr/bin/xterm"));
    edit.show();
    // The click lands on the address itself, so an empty list of opened addresses and no logged
    // attempt show that it was not taken as a link.
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, PointAt(3));
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(Logged("Orrin::OpenURL"));
}

} // namespace
