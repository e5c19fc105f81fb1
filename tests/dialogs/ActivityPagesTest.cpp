// The Window, Media and Speech pages of the property sheet, each alone on a
// test sheet with fake media, tone and speech: values in and out, the checks
// with their messages and focus, and the previews and tries they start.

#include "../alarms/RecordingPrompter.h"
#include "CAlarmPropMedia.h"
#include "CAlarmPropSpeech.h"
#include "CAlarmPropWindow.h"
#include "CountBox.h"
#include "DialogTestSupport.h"
#include "EventDlgTestSupport.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Wires fakes into one sheet for media, tone, speech, text expansion and the voice list. These
// record into journal or read from the members below. Each test builds a page with Make and then
// checks journal, prompter and sheet.
class ActivityPageTest : public EngineTest {
protected:
    ActivityPageTest() {
        // Fixes the clock, so the event time handed to expand is known. The speak test checks that
        // it arrives as this value.
        SetNow("2024-05-06 09:00:10");
        sheet.services.prompter = &prompter;
        sheet.services.events.sound = &sound;
        // Makes a fresh FakeMedia on each call and keeps it in media, so a test can change it
        // afterwards. The player takes mediaOpens when it is made, so changing that flag affects
        // only players made later.
        sheet.services.events.makeMedia = [this] {
            auto made = std::make_unique<FakeMedia>(journal);
            made->opens = mediaOpens;
            media = made.get();
            return made;
        };
        sheet.services.events.makeSpeech = [this] { return std::make_unique<FakeSpeech>(journal, true); };
        // Stands in for variable expansion. It records the event time and replaces only %name% and
        // %message%, leaving all other text as typed.
        sheet.services.events.expand = [this](const std::string& text, const std::string& name,
                                              const std::string& message, const COleDateTime& eventTime) {
            expandedAt = eventTime;
            QString out = QString::fromStdString(text);
            out.replace(QStringLiteral("%name%"), QString::fromStdString(name));
            out.replace(QStringLiteral("%message%"), QString::fromStdString(message));
            return out.toStdString();
        };
        // Returns the voices vector as it is at call time, so a test can change voices before
        // calling Make.
        sheet.services.voices = [this] { return voices; };
    }

    // The page in a window of its own, active, so that the focus can be checked.
    template <typename Page>
    std::unique_ptr<Page> Make() {
        // sheet.page points at the newest page, replacing any earlier one. Events are processed
        // after activation, so focus checks see an active window.
        auto page = std::make_unique<Page>(sheet);
        sheet.page = page.get();
        page->show();
        page->activateWindow();
        QCoreApplication::processEvents();
        EXPECT_TRUE(page->isActiveWindow());
        return page;
    }

    template <typename W>
    static W* Child(QWidget& page, const char* name) {
        // Finds the child by object name anywhere below the page. A missing name is reported and
        // null is returned.
        W* child = page.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // Empties the spin box's line edit first, so the typed keys replace the value instead of
    // adding to it. The text then goes through the box as keystrokes.
    static void Type(QAbstractSpinBox* box, const QString& text) {
        box->findChild<QLineEdit*>()->clear();
        QTest::keyClicks(box, text);
    }

    // Writes a four-byte file in the temporary folder, so the path exists as a regular file, and
    // returns that path.
    std::string MediaFile(const std::string& name) {
        const std::filesystem::path path = folder / name;
        TestSupport::WriteFile(path, "RIFF");
        return path.string();
    }

    // Ordered record of what the fakes did, compared whole against expected lists.
    Journal journal;
    // Its audio flag decides whether sound output exists for the pages.
    FakeSound sound{journal};
    FakeMedia* media = nullptr;
    // Whether the next FakeMedia that is made can open files.
    bool mediaOpens = true;
    RecordingPrompter prompter;
    FakeSheetContext sheet;
    std::vector<std::string> voices{"slt", "awb", "kal"};
    // Event time last passed to expand.
    COleDateTime expandedAt;
    // Holds the media files and serves as the folder in the "a folder" case.
    TestSupport::TempDir folder{"belvane-media"};
};

// Every control of a page at the size its layout asks for: inside the page,
// as large as it needs to be, and clear of every other control.
template <typename Page>
void ExpectLaidOutCleanly(Page& page) {
    // Sizes the page to its own size hint and processes events, so the layout has run before any
    // geometry is read.
    page.resize(page.sizeHint());
    QCoreApplication::processEvents();
    std::vector<QWidget*> controls;
    for (QWidget* child : page.template findChildren<QWidget*>()) {
        // Only widgets visible within the page count. Qt's internal children, whose names start
        // with qt_, are skipped.
        if (!child->isVisibleTo(&page) || child->objectName().startsWith(QLatin1String("qt_"))) continue;
        // Only real controls are collected. Containers would always overlap the controls they
        // hold.
        if (qobject_cast<QLabel*>(child) || qobject_cast<QAbstractButton*>(child) ||
            qobject_cast<QAbstractSpinBox*>(child) || qobject_cast<QComboBox*>(child) ||
            qobject_cast<QLineEdit*>(child) || qobject_cast<QSlider*>(child))
            controls.push_back(child);
    }
    // Fewer than six controls fails at once, so the checks below cannot pass with nothing to
    // check.
    ASSERT_GT(controls.size(), 5u);
    // A widget's rectangle in page coordinates, so widgets under different parents can be
    // compared.
    const auto area = [&](QWidget* w) { return QRect(w->mapTo(&page, QPoint(0, 0)), w->size()); };
    for (QWidget* w : controls) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(page.rect().contains(area(w)));
        const QSize needed = w->minimumSizeHint();
        // For a word-wrapped label, width says little, so its height is checked against what its
        // text needs at its actual width.
        if (auto* label = qobject_cast<QLabel*>(w); label && label->wordWrap()) {
            EXPECT_GE(w->height(), label->heightForWidth(w->width()));
        } else {
            EXPECT_GE(w->width(), needed.width());
        }
        EXPECT_GE(w->height(), needed.height());
        // Every control except a label must have a non-empty accessible name.
        if (!qobject_cast<QLabel*>(w)) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(accessible, nullptr);
            EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
                << "a screen reader names every control";
        }
        // A count box's text field must be wide enough to show its Maximum() in the field's own
        // font.
        if (auto* count = qobject_cast<Orrin::CountBox*>(w)) {
            const QLineEdit* field = count->findChild<QLineEdit*>();
            EXPECT_GE(field->width(),
                      field->fontMetrics().horizontalAdvance(QString::number(count->Maximum())));
        }
        for (QWidget* other : controls) {
            // Ancestors and descendants are exempt, since a spin box holds its own line edit. Any
            // other two controls must not intersect.
            if (other != w && !w->isAncestorOf(other) && !other->isAncestorOf(w)) {
                EXPECT_FALSE(area(w).intersects(area(other))) << other->objectName().toStdString();
            }
        }
    }
}

// Each page is checked with sound available, and the speech page is checked a second time with no
// voices installed.
TEST_F(ActivityPageTest, EveryPageLaysOutItsControlsWithoutCuttingOrOverlapping) {
    sound.audio = true;
    ExpectLaidOutCleanly(*Make<CAlarmPropWindow>());
    ExpectLaidOutCleanly(*Make<CAlarmPropMedia>());
    ExpectLaidOutCleanly(*Make<CAlarmPropSpeech>());
    voices.clear();
    ExpectLaidOutCleanly(*Make<CAlarmPropSpeech>());
}

// Window page

TEST_F(ActivityPageTest, WindowPageGivesBackWhatItLoaded) {
    // Three settings go through Load and Leave: the defaults, all fields changed, and values at
    // the low ends of the slider and duration ranges.
    AlarmProperties changed;
    changed.window = {false, CAlarm::PositionBottomMiddle, CAlarm::SizeLarge,
                      100,   CAlarm::AnimationSlideUp,     1500};
    changed.balloon = true;
    AlarmProperties lowest;
    lowest.window = {
        true, CAlarm::PositionCenterOfCurrentWindow, CAlarm::SizeTiny, 16, CAlarm::AnimationExpand, 100};
    for (const AlarmProperties& props : {AlarmProperties{}, changed, lowest}) {
        auto page = Make<CAlarmPropWindow>();
        page->Load(props);
        AlarmProperties out;
        // Cleared, so every field has to come from Leave.
        out.window = {};
        ASSERT_TRUE(page->Leave(out));
        EXPECT_EQ(out.window, props.window);
        EXPECT_EQ(out.balloon, props.balloon);
    }
    EXPECT_TRUE(sheet.opacities.empty()) << "loading is no preview";
}

// Tests the 100 to 10000 bounds from each side, plus an empty field.
TEST_F(ActivityPageTest, WindowPageRefusesAnimationLengthsOutOfRange) {
    struct Case {
        const char* typed;
        bool accepted;
    } const cases[] = {{"99", false}, {"100", true}, {"10000", true}, {"10001", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompter.shown.clear();
        auto page = Make<CAlarmPropWindow>();
        page->Load(AlarmProperties{});
        auto* box = Child<QAbstractSpinBox>(*page, "durationBox");
        Type(box, QString::fromLatin1(c.typed));
        // Focus moves to another control before Leave, so a refusal can be seen to put the focus
        // back on the box.
        page->findChild<QCheckBox*>("balloonCheck")->setFocus();
        AlarmProperties out;
        EXPECT_EQ(page->Leave(out), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(prompter.shown.empty());
            // An accepted value is stored as typed, read as a number.
            EXPECT_EQ(out.window.animation_duration_ms, QByteArray(c.typed).toUInt());
        } else {
            ASSERT_EQ(prompter.shown.size(), 1u);
            // The empty field is refused too, but its message text is not checked.
            if (*c.typed) {
                EXPECT_EQ(prompter.shown[0].text, "Please enter an integer between 100 and 10000.");
            }
            EXPECT_TRUE(box->hasFocus());
        }
    }
}

// Holding the slider shows each value on the sheet as value / 255 (128 gives about 0.502).
// Releasing it restores full opacity, 1.0.
TEST_F(ActivityPageTest, TransparencySliderPreviewsOnTheSheetUntilReleased) {
    auto page = Make<CAlarmPropWindow>();
    page->Load(AlarmProperties{});
    auto* slider = Child<QSlider>(*page, "transparencySlider");
    EXPECT_EQ(slider->minimum(), 16) << "the event window never becomes invisible";
    EXPECT_EQ(slider->maximum(), 255);

    slider->setSliderDown(true);
    slider->setValue(128);
    slider->setValue(16);
    slider->setSliderDown(false); // released
    EXPECT_EQ(sheet.opacities, (std::vector<double>{128 / 255.0, 16 / 255.0, 1.0}));

    // The keyboard has no release: the preview ends by itself a moment after
    // the last key, or when the page is left.
    sheet.opacities.clear();
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    // Keyboard steps start this timer instead of a release. Restarting it at 0 ms and spinning the
    // event loop up to 20 times lets it fire now.
    auto* end = Child<QTimer>(*page, "opacityPreviewEnd");
    ASSERT_TRUE(end->isActive());
    end->start(0); // the moment has passed
    for (int i = 0; i < 20 && end->isActive(); ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(sheet.opacities, (std::vector<double>{17 / 255.0, 1.0}));
    end->setInterval(60000); // from here on only leaving the page ends it
    QTest::keyClick(slider, Qt::Key_Left);
    QTest::keyClick(slider, Qt::Key_Right);
    // Leaving twice restores 1.0 only once, so the second Deactivated adds nothing to the list.
    page->Deactivated();
    page->Deactivated();
    EXPECT_EQ(sheet.opacities, (std::vector<double>{17 / 255.0, 1.0, 16 / 255.0, 17 / 255.0, 1.0}));
    AlarmProperties out;
    ASSERT_TRUE(page->Leave(out));
    // Leave keeps the last value set, 17, even though the sheet is back at full opacity.
    EXPECT_EQ(out.window.transparency, 17);
}

// The animator hook replaces real playback. It must be called with the page's top-level window,
// the chosen type and the loaded duration.
TEST_F(ActivityPageTest, PickingAnAnimationPlaysItOnTheSheetButNoneDoesNothing) {
    auto page = Make<CAlarmPropWindow>();
    std::vector<std::pair<CAlarm::EAnimation, int>> played;
    page->SetAnimator([&](QWidget& window, CAlarm::EAnimation type, int ms) {
        EXPECT_EQ(&window, page->window());
        played.emplace_back(type, ms);
        return true;
    });
    AlarmProperties props;
    props.window.animation_type = CAlarm::AnimationFade;
    props.window.animation_duration_ms = 750;
    page->Load(props);
    auto* combo = Child<QComboBox>(*page, "animationCombo");
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Up); // "(none)"
    // Neither loading Fade nor choosing none plays anything. Only a choice made afterwards plays.
    EXPECT_TRUE(played.empty());
    QTest::keyClick(combo, Qt::Key_Down); // "Fade"
    QTest::keyClick(combo, Qt::Key_Down); // "Expand"
    EXPECT_EQ(played, (std::vector<std::pair<CAlarm::EAnimation, int>>{{CAlarm::AnimationFade, 750},
                                                                       {CAlarm::AnimationExpand, 750}}));
}

// Media page

TEST_F(ActivityPageTest, MediaPageGivesBackWhatItLoaded) {
    // The cases are a file, none at the lowest values, and a beep that still carries a path and
    // the highest values. Leave must give back every field, even those the chosen type does not
    // use.
    AlarmProperties file;
    file.media = {CAlarm::MediaFile, MediaFile("tea.ogg"), true, 880, 45000};
    AlarmProperties none;
    none.media = {CAlarm::MediaNone, "", false, 20, 50};
    AlarmProperties beep;
    beep.media = {CAlarm::MediaBeep, "/gone/x.mp3", false, 20000, 60000};
    for (const AlarmProperties& props : {file, none, beep}) {
        auto page = Make<CAlarmPropMedia>();
        page->Load(props);
        AlarmProperties out;
        ASSERT_TRUE(page->Leave(out)) << props.media.type;
        EXPECT_EQ(out.media, props.media);
    }
    EXPECT_TRUE(prompter.shown.empty());
}

// Each invalid setting is loaded and focus is put elsewhere. Leave must then refuse with exactly
// one message and put the focus on the field at fault. The range messages share one string id and
// the file messages share 1605. The missing-file and folder cases check only the id.
TEST_F(ActivityPageTest, MediaPageRefusesWhatCannotBeStoredAndPutsTheFocusThere) {
    const std::string missing = (folder / "gone.mp3").string();
    struct Case {
        const char* name;
        CAlarm::MediaSettings media;
        const char* field;
        int stringId;
        const char* text;
    } const cases[] = {
        {"frequency too low",
         {CAlarm::MediaBeep, "", false, 19, 300},
         "frequencyBox",
         -5,
         "Please enter an integer between 20 and 20000."},
        {"frequency too high",
         {CAlarm::MediaBeep, "", false, 20001, 300},
         "frequencyBox",
         -5,
         "Please enter an integer between 20 and 20000."},
        {"beep too short",
         {CAlarm::MediaBeep, "", false, 440, 49},
         "beepDurationBox",
         -5,
         "Please enter an integer between 50 and 60000."},
        {"beep too long",
         {CAlarm::MediaBeep, "", false, 440, 60001},
         "beepDurationBox",
         -5,
         "Please enter an integer between 50 and 60000."},
        {"no file",
         {CAlarm::MediaFile, "", false, 440, 300},
         "fileEdit",
         1605,
         "Unable to locate the specified media file. Please enter a path in the Media file field or use the "
         "browse button to select one."},
        {"missing file", {CAlarm::MediaFile, missing, false, 440, 300}, "fileEdit", 1605, nullptr},
        {"a folder", {CAlarm::MediaFile, folder.path().string(), false, 440, 300}, "fileEdit", 1605, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.shown.clear();
        auto page = Make<CAlarmPropMedia>();
        AlarmProperties props;
        props.media = c.media;
        page->Load(props);
        // Focus starts on a control other than the faulty field, so the final focus check shows
        // that Leave moved it.
        page->findChild<QRadioButton*>("noneRadio")->setFocus();
        AlarmProperties out;
        EXPECT_FALSE(page->Leave(out));
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].stringId, c.stringId);
        if (c.text) {
            EXPECT_EQ(prompter.shown[0].text, c.text);
        }
        EXPECT_TRUE(Child<QWidget>(*page, c.field)->hasFocus());
    }
}

// Without audio output, a loaded media file shows as beep and Leave returns beep. The file path is
// still kept, and drops are refused.
TEST_F(ActivityPageTest, WithoutAudioOutputAMediaFileBecomesTheBeepAndCannotBeChosen) {
    sound.audio = false;
    auto page = Make<CAlarmPropMedia>();
    AlarmProperties props;
    props.media = {CAlarm::MediaFile, MediaFile("tea.wav"), true, 440, 300};
    page->Load(props);
    EXPECT_TRUE(Child<QRadioButton>(*page, "beepRadio")->isChecked());
    for (const char* name : {"mediaRadio", "playButton", "repeatCheck"})
        EXPECT_FALSE(Child<QWidget>(*page, name)->isEnabled()) << name;
    EXPECT_FALSE(page->acceptDrops());
    AlarmProperties out;
    ASSERT_TRUE(page->Leave(out));
    EXPECT_EQ(out.media.type, CAlarm::MediaBeep);
    EXPECT_EQ(out.media.file, props.media.file);
}

// One line under the media file's field says why it cannot be chosen; with sound and a player, none.
TEST_F(ActivityPageTest, TheMediaPageSaysBesideTheMediaFileWhyItCannotBeChosen) {
    // The cases switch sound.audio and, for the last one, remove the media factory, so that page
    // is built with no player available.
    struct Case {
        const char* name;
        bool output;
        bool player;
        const char* notice; // none: no line
    };
    const Case cases[] = {
        {"sound output and a player", true, true, nullptr},
        {"no sound output", false, true, "No sound output was found on this computer."},
        {"no media player", true, false, "No media player is available to play files."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sound.audio = c.output;
        if (!c.player) sheet.services.events.makeMedia = nullptr;
        auto page = Make<CAlarmPropMedia>();
        auto* notice = Child<QLabel>(*page, "noAudioNotice");
        auto* radio = Child<QRadioButton>(*page, "mediaRadio");
        ASSERT_NE(notice, nullptr);
        // The media choice is enabled exactly when no notice is shown.
        EXPECT_EQ(radio->isEnabled(), c.notice == nullptr);
        EXPECT_EQ(notice->isVisible(), c.notice != nullptr);
        if (!c.notice) continue;
        EXPECT_EQ(notice->text(), QString::fromLatin1(c.notice));
        EXPECT_TRUE(notice->isEnabled()) << "readable, not greyed out as the choice is";
        EXPECT_EQ(radio->accessibleDescription(), notice->text()) << "a screen reader hears why";
        // With the notice shown, the page must still pass every layout check.
        ExpectLaidOutCleanly(*page);
        // Right under the field, before the repeat box, on one line.
        const QRect field = Child<QWidget>(*page, "fileEdit")->geometry();
        EXPECT_EQ(notice->x(), field.x());
        EXPECT_GE(notice->y(), field.bottom());
        EXPECT_LT(notice->y(), Child<QWidget>(*page, "repeatCheck")->y());
        // Less than two font lines high means the notice fits on one line.
        EXPECT_LT(notice->height(), 2 * notice->fontMetrics().height());
    }
}

// Play stays disabled while the field is empty. Each click opens the file again before playing,
// and leaving the page stops playback.
TEST_F(ActivityPageTest, PlayOpensTheFileAfreshAndLeavingThePageStopsIt) {
    auto page = Make<CAlarmPropMedia>();
    page->Load(AlarmProperties{});
    auto* play = Child<QPushButton>(*page, "playButton");
    EXPECT_FALSE(play->isEnabled()) << "nothing to play";
    const std::string file = MediaFile("tea.mp3");
    // Typing the path into the field is enough to enable Play.
    QTest::keyClicks(Child<QLineEdit>(*page, "fileEdit"), QString::fromStdString(file));
    ASSERT_TRUE(play->isEnabled());
    QTest::mouseClick(play, Qt::LeftButton);
    QTest::mouseClick(play, Qt::LeftButton);
    page->Deactivated();
    EXPECT_EQ(journal, (Journal{"media open " + file, "media play", "media open " + file, "media play",
                                "media stop"}));
    // Cancel closes the sheet, which hides the page.
    journal.clear();
    QTest::mouseClick(play, Qt::LeftButton);
    page->hide();
    EXPECT_EQ(journal, (Journal{"media open " + file, "media play", "media stop"}));
    EXPECT_TRUE(prompter.shown.empty());
}

// Three failures in turn: a missing path (1605), a player that cannot open the file (1606), and
// one that opens but later reports failure through failed() (1606 again).
TEST_F(ActivityPageTest, PlaySaysWhenTheFileIsMissingOrDoesNotPlay) {
    auto page = Make<CAlarmPropMedia>();
    page->Load(AlarmProperties{});
    auto* edit = Child<QLineEdit>(*page, "fileEdit");
    auto* play = Child<QPushButton>(*page, "playButton");
    edit->setText(QString::fromStdString((folder / "gone.wav").string()));
    QTest::mouseClick(play, Qt::LeftButton);
    edit->setText(QString::fromStdString(MediaFile("broken.mp3")));
    mediaOpens = false;
    QTest::mouseClick(play, Qt::LeftButton);
    // media is the most recent player made. Its opens flag is switched on directly, so the next
    // open succeeds and only the later failure is reported.
    ASSERT_NE(media, nullptr);
    media->opens = true;
    edit->setText(QString::fromStdString(MediaFile("late.mp3")));
    QTest::mouseClick(play, Qt::LeftButton);
    media->failed(); // found unplayable while loading
    ASSERT_EQ(prompter.shown.size(), 3u);
    EXPECT_EQ(prompter.shown[0].stringId, 1605);
    EXPECT_EQ(prompter.shown[1].stringId, 1606);
    EXPECT_EQ(prompter.shown[1].text, "Unable to play the media file. Please select a different file.");
    EXPECT_EQ(prompter.shown[2].stringId, 1606);
}

// Beep stops the playing file first, then sounds the page's current frequency and length. A length
// of 10 is refused with a message and no tone. When the tone fails without audio, the journal
// shows a bell right after it.
TEST_F(ActivityPageTest, BeepStopsThePlayerAndSoundsThePagesTone) {
    auto page = Make<CAlarmPropMedia>();
    AlarmProperties props;
    props.media = {CAlarm::MediaBeep, MediaFile("tea.mp3"), false, 440, 300};
    page->Load(props);
    QTest::mouseClick(Child<QPushButton>(*page, "playButton"), Qt::LeftButton);
    Type(Child<QAbstractSpinBox>(*page, "frequencyBox"), "880");
    QTest::mouseClick(Child<QPushButton>(*page, "beepButton"), Qt::LeftButton);
    Type(Child<QAbstractSpinBox>(*page, "beepDurationBox"), "10");
    QTest::mouseClick(Child<QPushButton>(*page, "beepButton"), Qt::LeftButton); // refused
    sound.audio = false;
    Type(Child<QAbstractSpinBox>(*page, "beepDurationBox"), "50");
    QTest::mouseClick(Child<QPushButton>(*page, "beepButton"), Qt::LeftButton);
    // The refused length of 10 leaves no entry. The beep that fails while audio is off is followed
    // by "bell".
    EXPECT_EQ(journal, (Journal{"media open " + props.media.file, "media play", "media stop", "beep 880 300",
                                "beep 880 50 failed", "bell"}));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Please enter an integer between 50 and 60000.");
}

// The same drop goes to the page and to the field. The web address is passed over, the first local
// file is taken, and the text copy is not inserted.
TEST_F(ActivityPageTest, ADroppedFileBecomesTheMediaFile) {
    auto page = Make<CAlarmPropMedia>();
    page->Load(AlarmProperties{});
    auto* edit = Child<QLineEdit>(*page, "fileEdit");
    const std::string first = MediaFile("first.ogg");
    const std::string second = MediaFile("second.ogg");
    for (QWidget* target : {static_cast<QWidget*>(page.get()), static_cast<QWidget*>(edit)}) {
        SCOPED_TRACE(target->objectName().toStdString());
        edit->clear();
        QMimeData data;
        data.setUrls({QUrl(QStringLiteral("https://example.org/x.mp3")),
                      QUrl::fromLocalFile(QString::fromStdString(first)),
                      QUrl::fromLocalFile(QString::fromStdString(second))});
        // File managers add the addresses as text, which the field alone would insert as such.
        data.setText(QUrl::fromLocalFile(QString::fromStdString(first)).toString());
        // The drag enter must be accepted as well, or the drop would never arrive.
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_EQ(edit->text().toStdString(), first);
    }
}

// chooseFiles stands in for the file dialog. It records the start path and filter, must be asked
// for a single file, and returns chosen.
TEST_F(ActivityPageTest, BrowseOffersThePlayableFormatsAndTakesTheChoice) {
    QString offered;
    QString started;
    const std::string chosen = MediaFile("chosen.flac");
    sheet.services.chooseFiles = [&](QWidget*, const QString&, const QString& start, const QString& filter,
                                     bool several) {
        EXPECT_FALSE(several);
        started = start;
        offered = filter;
        return QStringList{QString::fromStdString(chosen)};
    };
    auto page = Make<CAlarmPropMedia>();
    AlarmProperties props;
    props.media.file = "/music/old.wav";
    page->Load(props);
    QTest::mouseClick(Child<QPushButton>(*page, "browseButton"), Qt::LeftButton);
    EXPECT_EQ(started, QStringLiteral("/music/old.wav"));
    // The filter must name each of these extensions and include an all-files "(*)" entry.
    for (const char* pattern : {"*.wav", "*.ogg", "*.oga", "*.opus", "*.flac", "*.mp3", "*.m4a", "*.mp4",
                                "*.webm", "*.mkv", "*.avi", "*.mpeg", "(*)"})
        EXPECT_TRUE(offered.contains(QLatin1String(pattern))) << pattern;
    EXPECT_EQ(Child<QLineEdit>(*page, "fileEdit")->text().toStdString(), chosen);
}

// Speech page

TEST_F(ActivityPageTest, SpeechPageListsTheVoicesSortedAndGivesBackWhatItLoaded) {
    // voices holds slt, awb and kal, and the combo shows them sorted, with awb first and slt last.
    auto page = Make<CAlarmPropSpeech>();
    auto* combo = Child<QComboBox>(*page, "voiceCombo");
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "awb");
    EXPECT_EQ(combo->itemText(2), "slt");
    EXPECT_TRUE(combo->isEnabled());
    AlarmProperties props;
    props.speech = {"Time for %name%", "slt", 55};
    page->Load(props);
    AlarmProperties out;
    ASSERT_TRUE(page->Leave(out));
    EXPECT_EQ(out.speech, props.speech);

    // A voice that is not installed keeps the list's choice; another case still finds it.
    props.speech.voice = "nobody";
    page->Load(props);
    ASSERT_TRUE(page->Leave(out));
    EXPECT_EQ(out.speech.voice, "slt");
    props.speech.voice = "KAL";
    page->Load(props);
    ASSERT_TRUE(page->Leave(out));
    EXPECT_EQ(out.speech.voice, "kal");

    // voices is read when a page is made, so this affects only the next page.
    voices = {"slt"};
    auto single = Make<CAlarmPropSpeech>();
    EXPECT_FALSE(Child<QComboBox>(*single, "voiceCombo")->isEnabled()) << "one voice is no choice";
}

// Volume 0 is below the range 1 to 100. Leave refuses and moves focus from the text field to the
// slider.
TEST_F(ActivityPageTest, SpeechVolumeZeroIsRefused) {
    auto page = Make<CAlarmPropSpeech>();
    AlarmProperties props;
    props.speech = {"Hello", "", 0};
    page->Load(props);
    Child<QLineEdit>(*page, "textEdit")->setFocus();
    AlarmProperties out;
    EXPECT_FALSE(page->Leave(out));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "Please enter an integer between 1 and 100.");
    EXPECT_TRUE(Child<QSlider>(*page, "volumeSlider")->hasFocus());
}

TEST_F(ActivityPageTest, WithoutASpeechEngineThePageSaysWhatToInstallAndDisablesEverything) {
    // Two passes, one with no voice function at all and one with a function returning no voices.
    // Both must count as no engine.
    for (const bool withFunction : {false, true}) {
        SCOPED_TRACE(withFunction ? "no voices" : "no voice list");
        voices.clear();
        if (!withFunction) sheet.services.voices = nullptr;
        auto page = Make<CAlarmPropSpeech>();
        EXPECT_FALSE(page->HasEngine());
        for (const char* name : {"textLabel", "textEdit", "voiceLabel", "voiceCombo", "volumeLabel",
                                 "quietLabel", "volumeSlider", "loudLabel", "speakButton"})
            EXPECT_FALSE(Child<QWidget>(*page, name)->isEnabled()) << name;
        auto* notice = Child<QLabel>(*page, "noEngineNotice");
        EXPECT_TRUE(notice->isVisible());
        EXPECT_TRUE(notice->text().contains("qt6-speech-speechd-plugin"));
        EXPECT_TRUE(notice->text().contains("speech-dispatcher"));
        EXPECT_FALSE(Child<QLabel>(*page, "variablesHint")->isVisible());
        // Nothing could be changed here, so the page neither refuses nor forgets anything.
        AlarmProperties props;
        props.speech = {"Hello", "slt", 0};
        page->Load(props);
        AlarmProperties out;
        EXPECT_TRUE(page->Leave(out));
        EXPECT_EQ(out.speech, props.speech);
        EXPECT_TRUE(prompter.shown.empty());
        // The function is restored at the end of each pass, so the second pass runs with a
        // function that returns an empty list.
        sheet.services.voices = [this] { return voices; };
    }
}

// Empty text says nothing and leaves the journal empty. Name and message are read from the sheet
// at the click, so a name changed after typing is what is spoken.
TEST_F(ActivityPageTest, SpeakSaysTheTextWithTheNameAndMessageOfTheGeneralPage) {
    auto page = Make<CAlarmPropSpeech>();
    sheet.current.name = "Tea";
    sheet.current.message = "The water boils";
    AlarmProperties props;
    props.speech = {"", "kal", 40};
    page->Load(props);
    auto* speak = Child<QPushButton>(*page, "speakButton");
    QTest::mouseClick(speak, Qt::LeftButton); // no text: nothing to say
    EXPECT_TRUE(journal.empty());
    QTest::keyClicks(Child<QLineEdit>(*page, "textEdit"), "%name%: %message%");
    sheet.current.name = "Green tea"; // typed on the General page meanwhile
    QTest::mouseClick(speak, Qt::LeftButton);
    // The voice and volume come from what was loaded, and the text comes from the fixture's
    // expand.
    EXPECT_EQ(journal, (Journal{"voice kal", "volume 40", "speak Green tea: The water boils"}));
    // The event time passed to expand is the fixture's fixed time.
    EXPECT_EQ(expandedAt, DT("2024-05-06 09:00:10"));
}

} // namespace
