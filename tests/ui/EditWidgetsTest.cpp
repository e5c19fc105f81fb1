// The editing widgets the dialogs share: the count box with its range
// message, the interval edit, the drop-down list and the radio buttons bound
// to an enumeration, and dialog units.

#include "CountBox.h"
#include "DialogUnits.h"
#include "EnumCombo.h"
#include "IntervalEdit.h"
#include "RadioGroup.h"

#include <QFontInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using Orrin::CountBox;

// Each case writes its text into the line edit inside the box, as typing would, then reads it
// back. A number in range gives its value and an empty message. A number outside the range gets
// the range message. Text that is not a number at all, including the empty string and a lone sign,
// gets the shorter message. Every failing case carries the warning icon.
TEST(CountBox, ReadsOnlyNumbersInItsRangeAndSaysWhatIsWrong) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<int> value;
        const char* message;
    } const cases[] = {
        {"lowest", "20", 20, nullptr},
        {"highest with blanks", " 20000 ", 20000, nullptr},
        {"one below", "19", std::nullopt, "Please enter an integer between 20 and 20000."},
        {"one above", "20001", std::nullopt, "Please enter an integer between 20 and 20000."},
        {"negative", "-5", std::nullopt, "Please enter an integer between 20 and 20000."},
        {"empty", "", std::nullopt, "Please enter an integer."},
        {"sign alone", "+", std::nullopt, "Please enter an integer."},
    };
    // The range is inclusive, from 20 to 20000. So 20 and 20000 pass, while 19 and 20001 fail by
    // one. The case " 20000 " shows that blanks around the number are accepted.
    CountBox box(20, 20000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.findChild<QLineEdit*>()->setText(QString::fromLatin1(c.text));
        // The message starts with empty text and no icon. If its text is still "" after a valid
        // read, Read wrote nothing into it.
        UserMessage failure{0, "", MessageIcon::None};
        EXPECT_EQ(box.Read(&failure), c.value);
        EXPECT_EQ(failure.text, c.message ? c.message : "");
        if (c.message) {
            EXPECT_EQ(failure.icon, MessageIcon::Warning);
        }
    }
}

// stepBy clamps to the range: 9 stepped by 5 stops at 10 instead of 14, and 10 stepped by -50
// stops at 1. Typed text is only checked for being a number.
TEST(CountBox, ArrowsStepWithinTheRangeButTypingIsNotClamped) {
    CountBox box(1, 10);
    box.SetValue(9);
    box.stepBy(5);
    EXPECT_EQ(box.Text(), QStringLiteral("10"));
    box.stepBy(-50);
    EXPECT_EQ(box.Text(), QStringLiteral("1"));
    // What the user types stays, so that the dialog's check can name the range.
    QString typed = QStringLiteral("11");
    int pos = 0;
    // "11" lies above 1..10 and is still Acceptable. "1x" is refused at once.
    EXPECT_EQ(box.validate(typed, pos), QValidator::Acceptable);
    QString letters = QStringLiteral("1x");
    EXPECT_EQ(box.validate(letters, pos), QValidator::Invalid);
    // A range set after construction is the one Read checks. 150 lies within 100..200 and comes
    // back unchanged.
    box.SetRange(100, 200);
    box.SetValue(150);
    UserMessage failure{};
    EXPECT_EQ(box.Read(&failure), 150);
}

// The values differ from list positions: Round is 3 but is added second, at index 1. Star is added
// to no list, so it is a value without an entry.
enum class Shape { Round = 3, Square = 7, Star = 9 };

TEST(EnumBox, UnknownValuesSelectNothingAndNothingSelectedKeepsTheField) {
    // Load selects the entry whose value matches, wherever it was added. Read writes the selected
    // entry's value into the field.
    Orrin::CBox<Shape> box;
    box.AddItem(QStringLiteral("Square"), Shape::Square);
    box.AddItem(QStringLiteral("Round"), Shape::Round);
    box.Load(Shape::Round);
    EXPECT_EQ(box.currentIndex(), 1);
    Shape field = Shape::Square;
    box.Read(field);
    EXPECT_EQ(field, Shape::Round);

    // Star has no entry, so Load leaves the selection at -1. Read then leaves the field untouched.
    box.Load(Shape::Star);
    EXPECT_EQ(box.currentIndex(), -1);
    field = Shape::Star;
    box.Read(field);
    EXPECT_EQ(field, Shape::Star);
}

TEST(RadioButtons, LoadTurnsOnTheValuesButtonOrNoneAndReadKeepsTheFieldWithoutOne) {
    QWidget page;
    auto* round = new QRadioButton(QStringLiteral("Round"), &page);
    auto* square = new QRadioButton(QStringLiteral("Square"), &page);
    // Each Add binds one button on the page to one enumeration value.
    Orrin::CDDXRadioButtons<Shape> radios(&page);
    radios.Add(round, Shape::Round);
    radios.Add(square, Shape::Square);

    radios.Load(Shape::Square);
    EXPECT_TRUE(square->isChecked());
    EXPECT_FALSE(round->isChecked());
    // A user click moves the check to Round, and Read reports the value of whichever button is
    // checked.
    round->click();
    Shape field = Shape::Square;
    radios.Read(field);
    EXPECT_EQ(field, Shape::Round);

    // A value with no button unchecks every button, and Read keeps whatever the field held.
    radios.Load(Shape::Star);
    EXPECT_FALSE(round->isChecked());
    EXPECT_FALSE(square->isChecked());
    field = Shape::Star;
    radios.Read(field);
    EXPECT_EQ(field, Shape::Star);
    // Still one at a time once the user picks again.
    square->click();
    // Clicking Round after Square must uncheck Square, so the group stays exclusive after Load has
    // cleared it.
    round->click();
    EXPECT_FALSE(square->isChecked());
}

TEST(IntervalEdit, ReadsBackWhatItLoadedAndRefusesAnOutOfRangeCount) {
    // The count box takes 0..10000, and the unit list offers three units at indices 0, 1 and 2.
    Orrin::IntervalEdit edit(0, 10000,
                             {{QStringLiteral("minutes"), Interval::Minutes},
                              {QStringLiteral("hours"), Interval::Hours},
                              {QStringLiteral("days"), Interval::Days}});
    edit.Load(Interval(Interval::Hours, 3));
    UserMessage failure{};
    EXPECT_EQ(edit.Read(&failure), Interval(Interval::Hours, 3));

    // A unit the list does not offer: nothing selected, and the unit is kept.
    edit.Load(Interval(Interval::Weeks, 2));
    // Weeks is not among the three units, so nothing is selected. Read still returns Weeks with
    // count 2.
    EXPECT_EQ(edit.UnitList()->currentIndex(), -1);
    EXPECT_EQ(edit.Read(&failure), Interval(Interval::Weeks, 2));

    // Index 2 is days.
    edit.UnitList()->setCurrentIndex(2);
    edit.Count()->SetValue(10001);
    // 10001 is one above the top, so Read returns an empty result and fills in the count box's
    // range message.
    EXPECT_FALSE(edit.Read(&failure));
    EXPECT_EQ(failure.text, "Please enter an integer between 0 and 10000.");
    // 0 is the bottom of the range and is accepted: 0 days.
    edit.Count()->SetValue(0);
    EXPECT_EQ(edit.Read(&failure), Interval(Interval::Days, 0));
}

TEST(DialogUnits, ConvertEdgesAsDialogUnitsDo) {
    // MS Sans Serif 8 at 96 dpi: 6 x 13 pixels per character.
    const Orrin::DialogUnits units{6, 13};
    // Widths scale by baseX/4 and heights by baseY/8, rounded: 216 * 6 / 4 = 324, and 153 * 13 / 8
    // = 248.625, which rounds to 249.
    EXPECT_EQ(units.ToPixels(QSize(216, 153)), QSize(324, 249));
    // 92 * 13 / 8 = 149.5, which rounds up to 150. An 8-unit height is exactly 13 pixels.
    EXPECT_EQ(units.ToPixels(QRect(8, 92, 36, 8)), QRect(12, 150, 54, 13));
    // Both edges are rounded, so the width is the difference: 55 -> 82.5 -> 83, 66 -> 99.
    EXPECT_EQ(units.ToPixels(QRect(55, 36, 11, 14)), QRect(83, 59, 16, 22));
}

// This test compares the units against fixed measurements of one installed font.
TEST(DialogUnits, MatchTheKnownSizesOfAFont) {
    // DejaVu Sans at 20 pixels: its 52 letters are 637 pixels wide, 24 pixels high.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    // The expected numbers hold only for this font, so the test stops if another family is
    // substituted.
    ASSERT_EQ(QFontInfo(font).family(), QStringLiteral("DejaVu Sans"));
    // baseX comes from the average letter width: 637 / 52 is about 12.25, giving 12. baseY is the
    // font's height of 24. Then 216 * 12 / 4 = 648 and 153 * 24 / 8 = 459.
    const Orrin::DialogUnits units = Orrin::UnitsOf(font);
    EXPECT_EQ(units.baseX, 12);
    EXPECT_EQ(units.baseY, 24);
    EXPECT_EQ(units.ToPixels(QSize(216, 153)), QSize(648, 459));
}

} // namespace
