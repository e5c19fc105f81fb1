/*
 * Exercises moving alarms in and out through the clipboard and drag and drop. Copy must put the
 * alarms on the clipboard as XML, under both the program's MIME type and plain text. Paste must
 * append the copies and save the document. Foreign, broken or partly broken text is reported
 * through the prompter. A table maps X11 target names to what can be pasted. Further tests check
 * drop actions by button and modifier, the private temporary file a drag-out writes, which dropped
 * files are accepted, and how the end of a drag deletes or keeps the dragged alarms.
 */
#include "UiTestSupport.h"

#include "Rtf.h"
#include "TransferText.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <string>
#include <vector>

namespace {

using Names_ = std::vector<std::string>;

class Transfer_ : public ViewTest {
protected:
    // The clipboard takes ownership of the QMimeData, so it is allocated with new and never
    // deleted here.
    void SetClipboardText(const QString& text) {
        auto* data = new QMimeData;
        data->setText(text);
        QGuiApplication::clipboard()->setMimeData(data);
    }
    // Calls the list container's drop handler directly, the way the list would on a drop, with no
    // real drag behind it.
    bool Drop(CViewAlarmsBase& view, const QMimeData& data) {
        return static_cast<Orrin::IListCtrlContainer&>(view).OnDrop(data);
    }
    // Writes the bytes under the test's temporary folder and returns the full path. The file is
    // closed when the QFile goes out of scope.
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        QFile file(FilePath(name.toStdString()));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // The model's row pointers in display order.
    static std::vector<const CAlarm*> Pointers(const CViewAlarmsBase& view) {
        return {view.Model().Rows().begin(), view.Model().Rows().end()};
    }
};

TEST_F(Transfer_, CopyAndPasteAddsCopiesAtTheEndInOrder) {
    CAlarm& tea = AddAlarm("Tea", "2024-05-07 09:00");
    tea.message = "Kettle";
    tea.message_rtf = PlainTextToRtf(tea.message);
    tea.chronos.BeginChange();
    tea.chronos.SetInstances(5);
    tea.chronos.EndChange();
    AddAlarm("Walk", "2024-05-07 10:00");
    MakeViews();
    Select(*alarms, {0, 1});
    alarms->ExecuteCommand(Cmd::Copy);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(CTransfer::MimeType()));
    // The plain text and the custom format carry the same UTF-8 bytes, so another program reading
    // either one gets the same XML.
    EXPECT_EQ(data->text().toUtf8(), data->data(CTransfer::MimeType()));
    EXPECT_TRUE(data->text().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<alarms>"));

    ASSERT_TRUE(alarms->QueryCommand(Cmd::Paste).enabled);
    // The copies are appended after the originals, at indexes 2 and 3, in their copied order.
    alarms->ExecuteCommand(Cmd::Paste);
    ASSERT_EQ(doc.GetCount(), 4u);
    EXPECT_EQ(doc.GetAlarm(2).name, "Tea");
    EXPECT_EQ(doc.GetAlarm(3).name, "Walk");
    ExpectSameAlarm(doc.GetAlarm(0), doc.GetAlarm(2), "pasted");
    // Paste saves the document at its set path, so afterwards the file exists and nothing is left
    // unsaved.
    EXPECT_TRUE(QFile::exists(FilePath("test.alarm")));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(Transfer_, ThePastedDefaultTemplateStaysDefaultOnlyWhereThereIsNone) {
    AddTemplate("Default", true);
    MakeViews();
    Select(*templates, {0});
    templates->ExecuteCommand(Cmd::Copy);
    // The clipboard still holds the default template, but a default already exists, so the pasted
    // copy loses the flag.
    templates->ExecuteCommand(Cmd::Paste);
    ASSERT_EQ(doc.GetCount(), 2u);
    EXPECT_TRUE(doc.GetAlarm(1).is_template);
    EXPECT_FALSE(doc.GetAlarm(1).default_template);
    EXPECT_EQ(doc.FindDefaultTemplate(), &doc.GetAlarm(0));

    doc.GetAlarm(0).default_template = false;
    // The same clipboard pasted again, now with no default left: this copy keeps the flag.
    templates->ExecuteCommand(Cmd::Paste);
    EXPECT_TRUE(doc.GetAlarm(2).default_template);
}

TEST_F(Transfer_, BadAndMixedClipboardText) {
    MakeViews();
    struct Case {
        const char* name;
        QString text;
        std::size_t added;
        std::vector<int> ids;
        const char* firstText;
    } cases[] = {
        {"not XML", "Buy milk", 0, {0}, "The clipboard holds no alarms."},
        {"XML without alarms", "<shopping><item/></shopping>", 0, {0}, "The clipboard holds no alarms."},
        {"one bad alarm among good ones",
         "<alarms><alarm version=\"30\"><name>good</name></alarm><alarm><name>bad</name></alarm>"
         "<alarm version=\"30\"><name>also good</name></alarm></alarms>",
         2,
         {Strings::kIncorrectSchema},
         "an unnamed file contains an incorrect schema."},
        {"Unicode text of another program",
         QString::fromUtf8("<alarms><alarm version=\"30\"><name>Thé ☕</name>"
                           "</alarm></alarms>"),
         1,
         {},
         ""},
    };
    // Alarms added so far across all the cases, since the document carries over from one case to
    // the next.
    std::size_t count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.shown.clear();
        SetClipboardText(c.text);
        EXPECT_TRUE(alarms->QueryCommand(Cmd::Paste).enabled);
        // Paste is enabled for any text, even text that turns out to hold no alarms; the messages
        // report the failure afterwards.
        alarms->ExecuteCommand(Cmd::Paste);
        count += c.added;
        EXPECT_EQ(doc.GetCount(), count);
        EXPECT_EQ(MessageIds(), c.ids);
        // The first message's text is checked only when a message was shown. The Unicode case
        // shows none.
        if (!prompter.shown.empty()) {
            EXPECT_EQ(prompter.shown[0].text, c.firstText);
        }
    }
    // The last alarm added is the Unicode one, whose name survives the round trip intact.
    EXPECT_EQ(doc.GetAlarm(count - 1).name, "Thé ☕");
    EXPECT_EQ(prompter.shown.size(), 0u);
    // The list shows every pasted alarm in name order, including both good alarms of the mixed
    // case.
    EXPECT_EQ(Names(*alarms), (Names_{"also good", "good", "Thé ☕"}));
}

// Paste follows the clipboard as it changes, whoever changes it.
TEST_F(Transfer_, PasteIsEnabledWhileTheClipboardHoldsText) {
    // Clearing the clipboard disables Paste. Any text, even an empty alarm list, enables it. Data
    // with only an image format disables it again.
    MakeViews();
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(alarms->QueryCommand(Cmd::Paste).enabled);
    SetClipboardText(QStringLiteral("<alarms/>"));
    EXPECT_TRUE(alarms->QueryCommand(Cmd::Paste).enabled);
    auto* picture = new QMimeData;
    picture->setData(QStringLiteral("image/png"), QByteArray("\x89PNG"));
    QGuiApplication::clipboard()->setMimeData(picture);
    EXPECT_FALSE(alarms->QueryCommand(Cmd::Paste).enabled);
}

// Another program's clipboard on X11 is judged by its formats' names, as Qt
// would read them: the program's own type or plain text are alarms to try,
// file names need reading, anything else is nothing to paste.
TEST(TransferOffer, TheClipboardsFormatsAreJudgedAsQtWouldReadThem) {
    using Offer = CTransfer::Offer;
    // Text targets that Qt reads as text mean alarms to try. URI lists count only when no such
    // text target is present. Names must match exactly, which is why text/plainish is refused.
    const struct {
        std::vector<std::string> targets;
        Offer offer;
    } cases[] = {
        {{"TARGETS", "application/x-belvane-alarms"}, Offer::Alarms},
        {{"TARGETS", "TIMESTAMP", "UTF8_STRING"}, Offer::Alarms},
        {{"STRING"}, Offer::Alarms},
        {{"TEXT"}, Offer::Alarms},
        {{"COMPOUND_TEXT"}, Offer::None}, // Qt reads no text from it
        {{"text/plain;charset=utf-8"}, Offer::Alarms},
        {{"text/uri-list", "x-special/gnome-copied-files"}, Offer::FileNames},
        {{"text/x-moz-url"}, Offer::FileNames},
        {{"text/uri-list", "UTF8_STRING"}, Offer::Alarms},
        {{"TARGETS", "image/png", "text/html"}, Offer::None},
        {{"text/plainish"}, Offer::None},
        {{}, Offer::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTransfer::OfferedAlarms(c.targets), c.offer) << testing::PrintToString(c.targets);
}

TEST_F(Transfer_, DropActions) {
    MakeViews();
    auto& container = static_cast<Orrin::IListCtrlContainer&>(*alarms);
    // Data made from no alarms still carries the program's format, so it is accepted as a drop.
    const auto data = CTransfer::MakeData({});
    QMimeData empty;
    // A left drag with no modifier moves and Ctrl turns it into a copy. A middle-button drag, data
    // without the format, and a file that is not an alarm file are all ignored.
    EXPECT_EQ(container.DropAction(*data, Qt::LeftButton, Qt::NoModifier), Qt::MoveAction);
    EXPECT_EQ(container.DropAction(*data, Qt::LeftButton, Qt::ControlModifier), Qt::CopyAction);
    EXPECT_EQ(container.DropAction(*data, Qt::MiddleButton, Qt::NoModifier), Qt::IgnoreAction);
    EXPECT_EQ(container.DropAction(empty, Qt::LeftButton, Qt::NoModifier), Qt::IgnoreAction);
    QMimeData pictures;
    pictures.setUrls({QUrl::fromLocalFile(FilePath("holiday.png"))});
    EXPECT_EQ(container.DropAction(pictures, Qt::LeftButton, Qt::NoModifier), Qt::IgnoreAction);
}

TEST_F(Transfer_, DraggingOutOffersTheAlarmsAsAFile) {
    AddAlarm("Tea", "2024-05-07 09:00");
    MakeViews();
    CTransfer transfer;
    // The drag data offers the alarms both as the MIME payload and as a URL to a file holding the
    // same bytes.
    const auto data = transfer.MakeDragData(Pointers(*alarms));
    ASSERT_EQ(data->urls().size(), 1);
    const QString path = data->urls()[0].toLocalFile();
    EXPECT_TRUE(path.endsWith("/Alarm.alarm"));
    EXPECT_TRUE(path.startsWith(qEnvironmentVariable("TMPDIR"))); // a private temporary folder
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), data->data(CTransfer::MimeType()));
    // The folder above the file's own folder must deny reading to group and others.
    EXPECT_EQ(QFile::permissions(QFileInfo(path).dir().path() + "/..") &
                  (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());

    // Dropping that file back adds its alarms.
    QMimeData files;
    files.setUrls(data->urls());
    // Dropping the dragged-out file onto the template list reads it and adds its one alarm.
    EXPECT_TRUE(Drop(*templates, files));
    EXPECT_EQ(doc.GetCount(), 2u);
}

TEST_F(Transfer_, DroppedFiles) {
    MakeViews();
    const CAlarm tea;
    const QString transfer =
        WriteFile("Tea.alarm", QByteArray::fromStdString(Transfer::BuildTransferText({&tea})));
    const QString whole =
        WriteFile("Whole.alarm", "<?xml version=\"1.0\"?><document_belvane version=\"10\">"
                                 "<alarms><alarm version=\"30\"/></alarms></document_belvane>");
    QMimeData good;
    good.setUrls({QUrl::fromLocalFile(transfer)});
    good.setText(QUrl::fromLocalFile(transfer).toString()); // as file managers add it
    // When the drop carries both a URL and the same URL as text, the file is what gets read: one
    // alarm is added and no message is shown.
    EXPECT_TRUE(Drop(*alarms, good));
    EXPECT_EQ(doc.GetCount(), 1u);
    EXPECT_TRUE(prompter.shown.empty());

    QMimeData refused;
    refused.setUrls({QUrl::fromLocalFile(transfer), QUrl::fromLocalFile(whole)});
    // One refused file fails the whole drop. The count stays at 1, so even the good file's alarm
    // is not added.
    EXPECT_FALSE(Drop(*alarms, refused));
    QMimeData missing;
    missing.setUrls({QUrl::fromLocalFile(FilePath("gone.alarm"))});
    EXPECT_FALSE(Drop(*alarms, missing));
    EXPECT_EQ(doc.GetCount(), 1u);

    // Words dragged in from another program: not the clipboard's.
    QMimeData words;
    words.setText(QStringLiteral("Buy milk"));
    // Text alone is tried as alarms and fails, with its own dropped-text message rather than the
    // clipboard's.
    EXPECT_FALSE(Drop(*alarms, words));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "The dropped text holds no alarms.");
}

TEST_F(Transfer_, AMovingDragDeletesTheDraggedAlarmsWithoutAsking) {
    AddAlarm("a", "2024-05-07 09:00");
    AddAlarm("b", "2024-05-07 10:00");
    AddAlarm("c", "2024-05-07 11:00");
    MakeViews();
    const std::vector<CAlarm*> dragged = {alarms->AlarmAt(0), alarms->AlarmAt(2)};
    // Dropped on the template list of the same program: added there (they stay ordinary alarms) ...
    const auto data = CTransfer::MakeData({dragged.begin(), dragged.end()});
    // The same program's alarms dropped on the template list are added there, which brings the
    // count to five.
    EXPECT_TRUE(Drop(*templates, *data));
    EXPECT_EQ(doc.GetCount(), 5u);
    // ... and the drag ends as a move.
    alarms->FinishDrag(CTransfer::ResultOf(Qt::MoveAction), dragged);
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_EQ(doc.GetCount(), 3u);
    EXPECT_EQ(Names(*alarms), (Names_{"a", "b", "c"})); // the dropped copies

    const std::vector<CAlarm*> again = {alarms->AlarmAt(1)};
    // Copy, ignore and target-move results leave the dragged alarm in place; the count stays at 3.
    alarms->FinishDrag(CTransfer::ResultOf(Qt::CopyAction), again);
    alarms->FinishDrag(CTransfer::ResultOf(Qt::IgnoreAction), again);
    alarms->FinishDrag(CTransfer::ResultOf(Qt::TargetMoveAction), again);
    EXPECT_EQ(doc.GetCount(), 3u);
}

} // namespace
