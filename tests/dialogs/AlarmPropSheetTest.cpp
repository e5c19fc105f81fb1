// The alarm property sheet and its General page, driven as a user does:
// typing into the fields, pressing the keys and buttons, answering the
// sheet's questions through a recording prompter.

#include "../alarms/AlarmTestSupport.h"
#include "../alarms/RecordingPrompter.h"
#include "AlarmFile.h"
#include "CAlarmPropInfo.h"
#include "CAlarmPropSheet.h"
#include "CSuperRichEditCtrl.h"
#include "DialogTestSupport.h"
#include "EnumCombo.h"
#include "FormatIcons.h"
#include "IntervalEdit.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextCursor>
#include <QTimeEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>

namespace {

// A stand-in for a page another sheet part brings, which records what the sheet asked of it.
class RecordingPage final : public AlarmPropPage {
public:
    // The title defaults to "Repeat", so a test can place this page in the Repeat slot without
    // naming it.
    RecordingPage(PropSheetContext& sheet, SheetPage page, QString title = QStringLiteral("Repeat"))
        : AlarmPropPage(sheet), m_page(page), m_title(std::move(title)) {
        setObjectName(QStringLiteral("recordingPage"));
    }
    SheetPage Page() const override { return m_page; }
    QString Title() const override { return m_title; }
    // Load, Leave, Activated and Deactivated each append their name, so a test can check the order
    // in which the sheet called them.
    void Load(const AlarmProperties&) override { calls.push_back("Load"); }
    bool Leave(AlarmProperties&) override {
        calls.push_back("Leave");
        // Setting refuse makes Leave return false, which the sheet treats as the page refusing to
        // be left.
        return !refuse;
    }
    // Peek does nothing, so this page adds nothing to the sheet's Current().
    void Peek(AlarmProperties&) const override {}
    void Activated() override { calls.push_back("Activated"); }
    void Deactivated() override { calls.push_back("Deactivated"); }

    std::vector<std::string> calls;
    bool refuse = false;

private:
    SheetPage m_page;
    QString m_title;
};

// "Now" is set before the fixture's alarm is made, since a new alarm is due at the next half hour.
class AtMondayMorning : public AlarmTest {
protected:
    AtMondayMorning() { SetNow("2026-03-02T09:10:00"); }
};

class AlarmPropSheetTest : public AtMondayMorning {
protected:
    // The name matches MakeBefore, so ExpectSameAlarm compares the alarm against one the sheet
    // never touched.
    AlarmPropSheetTest() { alarm.name = "Tea"; }
    // An alarm as the fixture's was before the sheet opened (a copy would start anew, as a copy of a
    // template).
    static void MakeBefore(CAlarm& before) { before.name = "Tea"; }

    // The sheet with the General page and a recording Repeat page.
    CAlarmPropSheet& Open(const std::function<void(AlarmProperties&)>& adjust = {}) {
        // The properties come from the alarm and then go through the optional adjust. The sheet
        // edits those properties, and the alarm itself changes only when OK succeeds.
        AlarmProperties props = AlarmProperties::FromAlarm(alarm);
        if (adjust) adjust(props);
        PropSheetServices services;
        services.prompter = &prompter;
        services.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        // Assigning a new sheet destroys the one from an earlier Open. The factory sets repeat
        // again, so it always points into the current sheet.
        sheet = std::make_unique<CAlarmPropSheet>(
            alarm, props, services, nullptr, [this](PropSheetContext& context) {
                std::vector<std::unique_ptr<AlarmPropPage>> pages;
                auto repeatPage = std::make_unique<RecordingPage>(context, SheetPage::Repeat);
                repeat = repeatPage.get();
                pages.push_back(std::move(repeatPage)); // listed first: the sheet orders its pages itself
                pages.push_back(std::make_unique<CAlarmPropInfo>(context));
                return pages;
            });
        sheet->show();
        // The window has to become active before hasFocus and key clicks reach the sheet's fields.
        QApplication::setActiveWindow(sheet.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
        return *sheet;
    }

    template <typename T>
    T* Find(const char* name) const {
        // As with the fixture's other lookups, a missing widget fails the test with its name, and
        // null is still returned.
        T* widget = sheet->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Types over a field's whole text.
    void TypeInto(QWidget* field, const QString& text) {
        field->setFocus();
        // Ctrl+A selects the field's existing text, so the typed text replaces it instead of being
        // added to it.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }
    QWidget* CountOf(const char* intervalEdit) const {
        // Returns the count field inside the named IntervalEdit, which is the part the user types
        // a number into.
        return Find<Orrin::IntervalEdit>(intervalEdit)->Count();
    }
    // On the box itself: the button's middle may lie beyond its text.
    static void ClickBox(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    void ClickOk() { QTest::mouseClick(Find<QPushButton>("okButton"), Qt::LeftButton); }
    // Asks the sheet's current page which SheetPage it is, not which row the list shows.
    SheetPage CurrentPage() const { return sheet->CurrentPage()->Page(); }

    // The alarm and the prompter are declared before sheet, so the sheet is destroyed before the
    // objects it was given.
    CAlarm alarm;
    RecordingPrompter prompter;
    std::unique_ptr<CAlarmPropSheet> sheet;
    // This pointer does not own the page; the sheet owns it once the factory returns.
    RecordingPage* repeat = nullptr;
};

// General comes first even though the factory listed Repeat first. The title is the alarm's name
// followed by "Properties", and the focus starts in the name field.
TEST_F(AlarmPropSheetTest, ListsItsPagesInOrderUnderTheAlarmsName) {
    Open();
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Tea Properties"));
    auto* pages = Find<QListWidget>("pageList");
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->item(0)->text(), QStringLiteral("General"));
    EXPECT_EQ(pages->item(0)->data(Qt::AccessibleTextRole).toString(), QStringLiteral("General"));
    EXPECT_EQ(pages->item(1)->text(), QStringLiteral("Repeat"));
    EXPECT_EQ(CurrentPage(), SheetPage::General);
    EXPECT_TRUE(Find<QLineEdit>("nameEdit")->hasFocus());
    EXPECT_FALSE(Find<QPushButton>("cancelButton")->text().isEmpty());
}

// Eight pages: General plus seven recording pages cast to SheetPage values 1 to 7, each named
// after its slot.
TEST_F(AlarmPropSheetTest, EveryPageNameFitsTheNavigation) {
    PropSheetServices services;
    const char* names[] = {"Repeat", "Advanced", "Media", "Speech", "Window", "Application", "Mail"};
    CAlarmPropSheet eight(alarm, AlarmProperties::FromAlarm(alarm), services, nullptr,
                          [&](PropSheetContext& context) {
                              std::vector<std::unique_ptr<AlarmPropPage>> pages;
                              pages.push_back(std::make_unique<CAlarmPropInfo>(context));
                              for (int i = 0; i < 7; ++i)
                                  pages.push_back(std::make_unique<RecordingPage>(
                                      context, static_cast<SheetPage>(i + 1), QString::fromLatin1(names[i])));
                              return pages;
                          });
    eight.show();
    auto* list = eight.findChild<QListWidget*>(QStringLiteral("pageList"));
    ASSERT_EQ(list->count(), 8);
    EXPECT_GE(list->width(), 80);
    const QFontMetrics metrics(list->font());
    for (int row = 0; row < list->count(); ++row) {
        const QRect rect = list->visualItemRect(list->item(row));
        EXPECT_GE(rect.width(), metrics.horizontalAdvance(list->item(row)->text())) << row;
        // Only the item's full width and its top pixel row must lie inside the viewport, so the
        // name is neither cut off sideways nor scrolled out of view.
        EXPECT_TRUE(list->viewport()->rect().contains(QRect(rect.left(), rect.top(), rect.width(), 1)))
            << row << " " << rect.left() << "," << rect.top() << " " << rect.width() << "x" << rect.height()
            << " in " << list->viewport()->width() << "x" << list->viewport()->height();
    }
}

// Built without a factory, the sheet makes its own eight pages. Each must give a 16 by 16 pixmap.
TEST_F(AlarmPropSheetTest, EveryPageHasASixteenPixelIconInTheNavigation) {
    PropSheetServices services;
    CAlarmPropSheet real(alarm, AlarmProperties::FromAlarm(alarm), services);
    auto* list = real.findChild<QListWidget*>(QStringLiteral("pageList"));
    ASSERT_EQ(list->count(), 8);
    for (int row = 0; row < list->count(); ++row) {
        const QIcon icon = list->item(row)->icon();
        EXPECT_FALSE(icon.isNull()) << list->item(row)->text().toStdString();
        EXPECT_FALSE(icon.pixmap(16, 16).isNull()) << list->item(row)->text().toStdString();
    }
    // The drawn ones too, for a desktop without an icon theme.
    const QString theme = QIcon::themeName();
    // A theme name that does not exist forces PageIcon to fall back to its drawn icons. EXPECT
    // does not abort the test, so the theme is always restored for later tests.
    QIcon::setThemeName(QStringLiteral("no-such-theme"));
    for (int page = 0; page < 8; ++page)
        EXPECT_FALSE(FormatIcons::PageIcon(static_cast<SheetPage>(page)).pixmap(16, 16).isNull()) << page;
    QIcon::setThemeName(theme);
}

// Every page of the real sheet edited through its controls, OK, the alarm written to a file and read
// back: the file holds what the user chose, on every page.
TEST_F(AlarmPropSheetTest, WhatEveryPageChoseComesBackFromTheFile) {
    // The list owns the alarm, and edited refers to it. The same list is later written to the
    // file.
    AlarmList list;
    list.push_back(std::make_unique<CAlarm>());
    CAlarm& edited = *list.front();
    PropSheetServices services;
    services.prompter = &prompter;
    services.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    // One voice is offered to the Speech page.
    services.voices = [] { return std::vector<std::string>{"alto"}; };
    sheet = std::make_unique<CAlarmPropSheet>(edited, AlarmProperties::FromAlarm(edited), services);
    sheet->show();
    QApplication::setActiveWindow(sheet.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    auto* pages = Find<QListWidget>("pageList");
    // The row number equals the SheetPage value. An ASSERT failure inside the lambda returns only
    // from the lambda, so the test goes on.
    const auto go = [&](SheetPage page) {
        pages->setCurrentRow(static_cast<int>(page));
        ASSERT_EQ(CurrentPage(), page);
    };

    TypeInto(Find<QLineEdit>("nameEdit"), QStringLiteral("Stretch"));
    TypeInto(CountOf("snoozeEdit"), QStringLiteral("25"));
    Find<QDateEdit>("dateEdit")->setDate(QDate(2026, 3, 9));
    go(SheetPage::Repeat);
    TypeInto(Find<QWidget>("repeatAmount"), QStringLiteral("2"));
    auto* unit = Find<QComboBox>("repeatUnit");
    unit->setCurrentIndex(unit->findText(QStringLiteral("hours")));
    ClickBox(Find<QRadioButton>("foreverRadio"));
    go(SheetPage::Advanced);
    ClickBox(Find<QCheckBox>("timeRestriction"));
    Find<QTimeEdit>("beginTime")->setTime(QTime(7, 0));
    Find<QTimeEdit>("endTime")->setTime(QTime(19, 0));
    go(SheetPage::Media);
    ClickBox(Find<QRadioButton>("noneRadio"));
    go(SheetPage::Speech);
    TypeInto(Find<QLineEdit>("textEdit"), QStringLiteral("Time to stretch"));
    go(SheetPage::Window);
    ClickBox(Find<QRadioButton>("topLeftRadio"));
    ClickBox(Find<QCheckBox>("balloonCheck"));
    go(SheetPage::Application);
    ClickBox(Find<QCheckBox>("firstEventCheck"));
    TypeInto(Find<QLineEdit>("applicationEdit"), QStringLiteral("/bin/true"));
    TypeInto(Find<QLineEdit>("argumentsEdit"), QStringLiteral("--quiet"));
    go(SheetPage::Mail);
    TypeInto(Find<QPlainTextEdit>("toEdit"), QStringLiteral("ann@example.com"));
    ClickOk();
    // If the sheet stayed open, the last message it showed is printed to explain why.
    ASSERT_EQ(sheet->result(), QDialog::Accepted)
        << (prompter.shown.empty() ? std::string() : prompter.shown.back().text);

    const TestSupport::TempDir folder("belvane-sheet-file");
    const std::string path = (folder / "edited.alarm").string();
    ASSERT_TRUE(AlarmFile::StoreAsXML(list, path));
    AlarmList back;
    // messages is filled with any problems found while reading, so an empty list means the file
    // read back without complaint.
    ASSERT_TRUE(AlarmFile::ReadFromXML(back, path, messages));
    EXPECT_TRUE(messages.messages.empty());
    ASSERT_EQ(back.size(), 1u);
    const CAlarm& read = *back.front();
    EXPECT_EQ(read.name, "Stretch");
    const Chronos& c = read.chronos;
    // Typing only a count into the snooze field keeps its unit, which the test expects to be
    // minutes.
    EXPECT_EQ(c.GetSnoozeInterval(), (Interval{Interval::Minutes, 25}));
    EXPECT_EQ((std::array{c.GetBase().GetYear(), c.GetBase().GetMonth(), c.GetBase().GetDay()}),
              (std::array{2026, 3, 9}));
    EXPECT_EQ(c.GetRepeat(), (Interval{Interval::Hours, 2}));
    EXPECT_EQ(c.GetDurationType(), DTDuration::Forever);
    EXPECT_TRUE(c.GetTimeRestriction());
    EXPECT_EQ((std::array{c.GetBegin().GetHour(), c.GetEnd().GetHour()}), (std::array{7, 19}));
    EXPECT_EQ(read.media.type, CAlarm::MediaNone);
    EXPECT_EQ(read.speech.text, "Time to stretch");
    EXPECT_EQ(read.event_window.position, CAlarm::PositionTopLeft);
    EXPECT_TRUE(read.balloon_display);
    EXPECT_EQ(read.run, (CAlarm::RunSettings{true, false, false, false, false, "/bin/true", "--quiet"}));
    // The address typed alone comes back written as the address followed by itself in angle
    // brackets.
    EXPECT_EQ(read.addresslist_to.ToText(), "ann@example.com <ann@example.com>");
    // What was never touched came back as it was.
    EXPECT_EQ(read.addresslist_cc, edited.addresslist_cc);
    EXPECT_EQ(read.event_window.size, edited.event_window.size);
}

// A successful OK writes the typed name and the date into the alarm, accepts the dialog and hides
// it, without showing any message.
TEST_F(AlarmPropSheetTest, StoresTheTypedNameAndDateOnOk) {
    Open();
    TypeInto(Find<QLineEdit>("nameEdit"), QStringLiteral("Call Mona"));
    Find<QDateEdit>("dateEdit")->setDate(QDate(2026, 7, 14));
    ClickOk();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(alarm.name, "Call Mona");
    const COleDateTime& base = alarm.chronos.GetBase();
    EXPECT_EQ((std::array{base.GetYear(), base.GetMonth(), base.GetDay()}), (std::array{2026, 7, 14}));
    EXPECT_TRUE(prompter.shown.empty());
}

// Edits made on General and a visit to the Repeat page must all be thrown away by Cancel.
TEST_F(AlarmPropSheetTest, CancelAfterChangingPagesChangesNothing) {
    CAlarm before;
    MakeBefore(before);
    Open();
    TypeInto(Find<QLineEdit>("nameEdit"), QStringLiteral("Changed"));
    TypeInto(CountOf("snoozeEdit"), QStringLiteral("25"));
    Find<QListWidget>("pageList")->setCurrentRow(1);
    EXPECT_EQ(CurrentPage(), SheetPage::Repeat);
    // Back to General: the Repeat page is left, and a page that refuses keeps the navigation.
    repeat->refuse = true;
    Find<QListWidget>("pageList")->setCurrentRow(0);
    // The refused Leave keeps Repeat as the current page, and the list moves back to its row.
    EXPECT_EQ(CurrentPage(), SheetPage::Repeat);
    EXPECT_EQ(Find<QListWidget>("pageList")->currentRow(), 1);
    QTest::mouseClick(Find<QPushButton>("cancelButton"), Qt::LeftButton);
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    ExpectSameAlarm(alarm, before);
    // Leave appears once: Cancel did not ask the page to be left, it only deactivated it.
    EXPECT_EQ(repeat->calls, (std::vector<std::string>{"Load", "Activated", "Leave", "Deactivated"}));
}

// Selecting through the selection model, with no mouse and no change to the current row, must
// still switch pages once queued events are handled.
TEST_F(AlarmPropSheetTest, AnEntrySelectedAsAScreenReaderDoesShowsItsPage) {
    Open();
    auto* list = Find<QListWidget>("pageList");
    list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
    QCoreApplication::processEvents();
    EXPECT_EQ(CurrentPage(), SheetPage::Repeat);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(repeat->calls, (std::vector<std::string>{"Load", "Activated"}));
}

// A message box runs an event loop of its own while it is up: the click's queued
// selection must not ask the page to be left a second time.
TEST_F(AlarmPropSheetTest, APageThatRefusesAClickOnAnotherEntryShowsItsMessageOnce) {
    // A snooze of 0 makes General refuse to be left. onShow handles events while the message is
    // up, as a modal box would. The selection queued by the click must not trigger a second
    // refusal.
    Open();
    TypeInto(CountOf("snoozeEdit"), QStringLiteral("0"));
    prompter.onShow = [](const UserMessage&) { QCoreApplication::processEvents(); };
    auto* list = Find<QListWidget>("pageList");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(CurrentPage(), SheetPage::General);
    EXPECT_EQ(list->currentRow(), 0);
}

// The message gives the allowed range, 1 to 10000. Focus may sit in a child of the count field,
// such as a spin box's line edit.
TEST_F(AlarmPropSheetTest, RefusesSnoozeZeroWithTheRangeMessageAndTheFocusInTheField) {
    CAlarm before;
    MakeBefore(before);
    Open();
    QWidget* snooze = CountOf("snoozeEdit");
    TypeInto(snooze, QStringLiteral("0"));
    ClickOk();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Please enter an integer between 1 and 10000.");
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(snooze->hasFocus() || snooze->isAncestorOf(QApplication::focusWidget()));
    ExpectSameAlarm(alarm, before);
}

// A zero offset that is stored as "after" still shows "before". Five workdays "before" is saved as
// -5 workdays.
TEST_F(AlarmPropSheetTest, OffsetOfZeroShowsBeforeAndFiveWorkdaysBeforeIsStoredNegative) {
    Open([](AlarmProperties& props) {
        props.schedule.offset = Interval(Interval::Hours, 0);
        props.schedule.offsetBefore = false;
    });
    auto* offset = Find<Orrin::IntervalEdit>("offsetEdit");
    auto* side = Find<QComboBox>("offsetSideCombo");
    EXPECT_EQ(side->currentText(), QStringLiteral("before"));
    TypeInto(offset->Count(), QStringLiteral("5"));
    offset->UnitList()->setCurrentIndex(offset->UnitList()->findText(QStringLiteral("workdays")));
    ClickOk();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(alarm.chronos.GetOffset(), Interval(Interval::Workdays, -5));
}

TEST_F(AlarmPropSheetTest, CtrlBOnAPartlyBoldSelectionMakesItBoldAndChecksTheButton) {
    Open();
    auto* message = Find<Orrin::CSuperRichEditCtrl>("messageEdit");
    auto* bold = Find<QToolButton>("boldButton");
    message->setFocus();
    QTest::keyClicks(message, QStringLiteral("plain bold"));
    QTextCursor cursor = message->textCursor();
    // Positions 6 to 10 select "bold" in "plain bold". Widening the selection to 0 to 10 makes it
    // only partly bold, so IsBold is false.
    cursor.setPosition(6);
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    message->setTextCursor(cursor);
    QTest::keyClick(message, Qt::Key_B, Qt::ControlModifier); // "bold" alone is bold now
    cursor.setPosition(0);
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    message->setTextCursor(cursor);
    ASSERT_FALSE(message->IsBold());
    EXPECT_FALSE(bold->isChecked());

    // On a partly bold selection, the first Ctrl+B makes all of it bold. The second Ctrl+B removes
    // bold again, and focus stays in the editor.
    QTest::keyClick(message, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(message->IsBold());
    EXPECT_TRUE(bold->isChecked());
    QTest::keyClick(message, Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(message->IsBold());
    EXPECT_FALSE(bold->isChecked());
    EXPECT_TRUE(message->hasFocus());
}

TEST_F(AlarmPropSheetTest, AnAlarmWithoutEventsIsAskedAbout) {
    struct Case {
        const char* name;
        bool yes;
    } const cases[] = {
        {"Yes goes to the Repeat page and keeps the sheet open", true},
        {"No stores the alarm without events", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reassigning the prompter resets what it recorded and its answer, while the sheet keeps
        // pointing at the same object.
        prompter = RecordingPrompter();
        prompter.yes = c.yes;
        // With no duration, the alarm has no events, so OK asks question 1503. Yes switches to
        // Repeat and changes the duration; No accepts the alarm as it is.
        Open([](AlarmProperties& props) { props.schedule.durationType = DTDuration::DurationNone; });
        ClickOk();
        EXPECT_EQ(prompter.asked, std::vector<int>{1503});
        if (c.yes) {
            EXPECT_TRUE(sheet->isVisible());
            EXPECT_EQ(CurrentPage(), SheetPage::Repeat);
            EXPECT_NE(alarm.chronos.GetDurationType(), DTDuration::DurationNone);
        } else {
            EXPECT_EQ(sheet->result(), QDialog::Accepted);
            EXPECT_EQ(alarm.chronos.GetDurationType(), DTDuration::DurationNone);
        }
    }
}

// Each refusal shows its finding's text, makes the Repeat page current and leaves the alarm
// untouched.
TEST_F(AlarmPropSheetTest, ARefusalShowsItsMessageAndMakesItsPageCurrent) {
    struct Case {
        const char* name;
        std::function<void(AlarmProperties&)> adjust;
        int stringId;
    } const cases[] = {
        {"time restriction on a daily repetition",
         [](AlarmProperties& props) {
             props.schedule.repeat = Interval(Interval::Days, 1);
             props.schedule.timeRestriction = true;
         },
         1506},
        {"weekly from a Saturday on workdays only",
         [](AlarmProperties& props) {
             props.schedule.base = COleDateTime(2026, 3, 7, 9, 0, 0); // a Saturday
             props.schedule.repeat = Interval(Interval::Weeks, 1);
             props.schedule.durationType = DTDuration::Forever;
             props.schedule.workdayLimit = DTOffset::OnlyWorkdaysNextEvent;
         },
         1511},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter = RecordingPrompter();
        CAlarm before;
        MakeBefore(before);
        Open(c.adjust);
        ClickOk();
        ASSERT_FALSE(prompter.shown.empty());
        EXPECT_EQ(prompter.shown[0].stringId, c.stringId);
        EXPECT_EQ(prompter.shown[0].text, SheetFindingText(c.stringId));
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(CurrentPage(), SheetPage::Repeat);
        ExpectSameAlarm(alarm, before);
    }
}

// Current() collects what the pages show without writing it to the alarm, whose name is still
// "Tea". SetEventDate also updates the General page's date field.
TEST_F(AlarmPropSheetTest, CurrentHoldsWhatThePagesShowAndTheRepeatPageSetsTheDate) {
    Open();
    TypeInto(Find<QLineEdit>("nameEdit"), QStringLiteral("Peeked"));
    sheet->SetEventDate(2027, 1, 5);
    const AlarmProperties current = sheet->Current();
    EXPECT_EQ(current.name, "Peeked");
    EXPECT_EQ(current.schedule.base.GetYear(), 2027);
    EXPECT_EQ(Find<QDateEdit>("dateEdit")->date(), QDate(2027, 1, 5));
    sheet->PreviewOpacity(0.5);
    EXPECT_NEAR(sheet->windowOpacity(), 0.5, 0.01);
    EXPECT_EQ(alarm.name, "Tea");
}

// Every focusable, visible control that is not a label must have an accessible name, so a screen
// reader has something to read.
TEST_F(AlarmPropSheetTest, EveryControlOfTheGeneralPageHasAName) {
    Open();
    auto* page = Find<CAlarmPropInfo>("generalPage");
    for (QWidget* w : page->findChildren<QWidget*>()) {
        // A focusPolicy of 0 is Qt::NoFocus, so the ! skips widgets that never take focus.
        if (!w->focusPolicy() || qobject_cast<QLabel*>(w) || !w->isVisibleTo(page)) continue;
        // A widget with a focus proxy passes focus on, and the proxy is checked as a control in
        // its own right.
        if (w->focusProxy()) continue;
        // Parts of a compound control (a spin box's line edit, a text edit's viewport) are named by the
        // whole.
        if (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) ||
            qobject_cast<QAbstractScrollArea*>(w->parentWidget()))
            continue;
        // Widgets named with the qt_ prefix are Qt's own internal parts.
        if (w->objectName().startsWith(QStringLiteral("qt_"))) continue;
        // What a screen reader reads: the accessible name, else the buddy label's or the button's text.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
            << w->objectName().toStdString() << " " << w->metaObject()->className();
    }
}

} // namespace
