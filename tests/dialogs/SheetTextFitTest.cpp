// Every text on every page of the property sheet shows whole: each label,
// check box, radio button, push button, combo item, number, date and time
// field and list cell is as wide as its text needs in its font, at the default
// font and at a larger one (also one chosen while the sheet is open), and with
// the long month and weekday names of other languages; and at its smallest the
// sheet still fits a small screen. The sheet opens as the program opens it, at
// the size it picks for itself.

#include "../alarms/RecordingPrompter.h"
#include "AlarmPropPages.h"
#include "CAlarm.h"
#include "CAlarmPropSheet.h"
#include "EventDlgTestSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The text as drawn: a single '&' marks the mnemonic and is not shown, "&&" shows one '&'.
QString ShownText(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) shown += text[++i];
            continue;
        }
        shown += text[i];
    }
    return shown;
}

// Widgets that draw their own inner controls (a calendar's buttons, a spin box's field) are
// measured by their owner, not here.
bool InsideCompositeControl(const QWidget* w, const QWidget* page) {
    for (const QWidget* p = w->parentWidget(); p && p != page; p = p->parentWidget())
        if (qobject_cast<const QCalendarWidget*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractItemView*>(p))
            return true;
    return w->objectName().startsWith(QLatin1String("qt_"));
}

// Whether every ancestor of w, up to the sheet, shows all of it.
bool ShownWhole(const QWidget* w, const QWidget* sheet) {
    const QRect area(w->mapTo(sheet, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (!QRect(p->mapTo(sheet, QPoint(0, 0)), p->size()).contains(area)) return false;
        if (p == sheet) break;
    }
    return true;
}

// The width a control needs to show its whole text: its own minimum, and the text's width in its
// font (for a check box or radio button with the indicator beside it); 0 for a control it does
// not measure.
int NeededWidth(const QWidget* w) {
    const QFontMetrics metrics(w->font());
    const QStyle* style = w->style();
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty()) return 0;
        const bool plain = label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text());
        return std::max(w->minimumSizeHint().width(),
                        plain ? metrics.horizontalAdvance(ShownText(label->text())) : 0);
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        if (button->text().isEmpty()) return 0;
        int indicator = 0;
        if (qobject_cast<const QCheckBox*>(w))
            indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                        style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
        else if (qobject_cast<const QRadioButton*>(w))
            indicator = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
                        style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
        return std::max(w->minimumSizeHint().width(),
                        metrics.horizontalAdvance(ShownText(button->text())) + indicator);
    }
    if (qobject_cast<const QComboBox*>(w)) return w->minimumSizeHint().width();
    return 0;
}

// The items of a combo that its closed field cannot show whole (the open list is at least as wide).
QStringList CutItems(const QComboBox* combo) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    const int field = combo->style()
                          ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                          .width();
    QStringList cut;
    for (int i = 0; i < combo->count(); ++i) {
        const int icon = combo->itemIcon(i).isNull() ? 0 : combo->iconSize().width() + 4;
        if (combo->fontMetrics().horizontalAdvance(combo->itemText(i)) + icon > field)
            cut << combo->itemText(i);
    }
    return cut;
}

// The cells of a list with columns whose text its column cuts (the cell keeps a margin each side).
std::vector<std::string> CutCells(const QTreeWidget& list) {
    std::vector<std::string> cut;
    const int margin = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        for (int column = 0; column < list.columnCount(); ++column) {
            const QString text = list.topLevelItem(row)->text(column);
            if (list.columnWidth(column) < list.fontMetrics().horizontalAdvance(text) + margin)
                cut.push_back(list.objectName().toStdString() + ": \"" + text.toStdString() + "\"");
        }
    return cut;
}

// Every visible text control of the page that shows less than its whole text, and why.
std::vector<std::string> CutTexts(const QWidget& page, const QWidget& sheet) {
    std::vector<std::string> cut;
    for (const QWidget* w : page.findChildren<QWidget*>()) {
        if (!w->isVisible() || InsideCompositeControl(w, &page)) continue;
        const auto* spin = qobject_cast<const QAbstractSpinBox*>(w);
        const auto* list = qobject_cast<const QTreeWidget*>(w);
        if (!spin && !list && !qobject_cast<const QLabel*>(w) && !qobject_cast<const QAbstractButton*>(w) &&
            !qobject_cast<const QComboBox*>(w))
            continue;
        const std::string name = w->objectName().toStdString();
        if (!ShownWhole(w, &sheet)) cut.push_back(name + ": partly outside the sheet");
        if (spin) {
            // A number, date or time field: its text and the field's margin of two pixels each side.
            const QLineEdit* field = spin->findChild<QLineEdit*>();
            const int needed = field->fontMetrics().horizontalAdvance(field->text()) + 4;
            if (field->width() < needed)
                cut.push_back(name + ": \"" + field->text().toStdString() + "\" " +
                              std::to_string(field->width()) + " wide, needs " + std::to_string(needed));
            continue;
        }
        if (list) {
            const std::vector<std::string> cells = CutCells(*list);
            cut.insert(cut.end(), cells.begin(), cells.end());
            continue;
        }
        const auto* label = qobject_cast<const QLabel*>(w);
        if (label && label->wordWrap()) {
            const int needed = label->heightForWidth(w->width());
            if (w->height() < needed)
                cut.push_back(name + ": " + std::to_string(w->height()) + " high, needs " +
                              std::to_string(needed));
            continue;
        }
        if (const int needed = NeededWidth(w); w->width() < needed)
            cut.push_back(name + ": " + std::to_string(w->width()) + " wide, needs " +
                          std::to_string(needed));
        if (const auto* combo = qobject_cast<const QComboBox*>(w))
            for (const QString& item : CutItems(combo))
                cut.push_back(name + ": item \"" + item.toStdString() + "\" does not fit");
    }
    return cut;
}

// The names in the navigation that their entries do not show whole, or that lie beyond the list.
std::vector<std::string> CutNames(const QListWidget& list) {
    std::vector<std::string> cut;
    for (int row = 0; row < list.count(); ++row) {
        const QListWidgetItem* item = list.item(row);
        const QRect rect = list.visualItemRect(item);
        if (rect.width() < list.fontMetrics().horizontalAdvance(item->text()) ||
            !list.viewport()->rect().contains(rect))
            cut.push_back(item->text().toStdString());
    }
    return cut;
}

struct Case {
    const char* name;
    int pointSize; // 0: the application's default font
    QLocale locale;
    bool whileOpen = false;  // the font changes while the sheet is open (the desktop's font was changed)
    bool soundOutput = true; // without one, the Media page says why a file cannot be chosen
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class SheetTextFitTest : public EngineTest, public ::testing::WithParamInterface<Case> {
protected:
    SheetTextFitTest() : m_font(QApplication::font()), m_locale(QLocale()) {
        SetNow("2026-03-02 09:10:00");
        if (!GetParam().whileOpen) SetFont();
        QLocale::setDefault(GetParam().locale);
        alarm.name = "Tea";
        services.prompter = &prompter;
        services.locale = GetParam().locale;
        sound.audio = GetParam().soundOutput;
        services.events.sound = &sound;
        services.events.makeMedia = [this] { return std::make_unique<FakeMedia>(journal); };
        services.events.makeSpeech = [this] { return std::make_unique<FakeSpeech>(journal, true); };
        services.voices = [] { return std::vector<std::string>{"Kal (English, United States)", "slt"}; };
    }
    ~SheetTextFitTest() override {
        QLocale::setDefault(m_locale);
        QApplication::setFont(m_font);
    }

    void SetFont() const {
        if (GetParam().pointSize == 0) return;
        QFont larger = m_font;
        larger.setPointSize(GetParam().pointSize);
        QApplication::setFont(larger);
    }

    Journal journal;
    FakeSound sound{journal};
    RecordingPrompter prompter;
    PropSheetServices services;
    CAlarm alarm;

private:
    QFont m_font;
    QLocale m_locale;
};

// At the size the sheet opens with, and made as small as the user can make it.
TEST_P(SheetTextFitTest, EveryPageShowsEveryTextWhole) {
    CAlarmPropSheet sheet(alarm, AlarmProperties::FromAlarm(alarm), services);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    if (GetParam().whileOpen) {
        SetFont();
        // The change goes round in posted events: the fonts, the layouts, then the window's size.
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }
    // At its smallest the sheet fits a small screen, 1024 by 768 less a window frame and a panel.
    EXPECT_LE(sheet.minimumWidth(), 1024 - 16);
    EXPECT_LE(sheet.minimumHeight(), 768 - 80);
    auto* list = sheet.findChild<QListWidget*>(QStringLiteral("pageList"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 8);
    for (const char* size : {"opened", "smallest"}) {
        SCOPED_TRACE(size);
        if (size == std::string("smallest")) sheet.resize(sheet.minimumSize());
        const std::vector<std::string> names = CutNames(*list);
        EXPECT_TRUE(names.empty()) << ::testing::PrintToString(names);
        for (int row = 0; row < list->count(); ++row) {
            ASSERT_TRUE(sheet.SelectPage(static_cast<SheetPage>(row))) << row;
            QCoreApplication::processEvents();
            const AlarmPropPage* shown = sheet.CurrentPage();
            SCOPED_TRACE(shown->Title().toStdString());
            const std::vector<std::string> cut = CutTexts(*shown, sheet);
            EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, SheetTextFitTest,
    ::testing::Values(
        Case{"DefaultFont", 0, QLocale(QLocale::English, QLocale::UnitedStates)},
        Case{"FourteenPoint", 14, QLocale(QLocale::English, QLocale::UnitedStates)},
        Case{"GermanDefaultFont", 0, QLocale(QLocale::German, QLocale::Germany)},
        Case{"GermanTwelvePoint", 12, QLocale(QLocale::German, QLocale::Germany)},
        Case{"FrenchFourteenPointWithoutSound", 14, QLocale(QLocale::French, QLocale::France), false, false},
        Case{"FourteenPointWhileOpen", 14, QLocale(QLocale::English, QLocale::UnitedStates), true}),
    [](const ::testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

} // namespace
