#include "UiTestSupport.h"

#include "LegacyFile.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using Col = AlarmColumns::EColumn;

class Layout : public ViewTest {
protected:
    // The program started again with the same settings file.
    std::unique_ptr<CAlarmView> Restart() {
        settings->sync();
        reopened = OpenSettings();
        reopenedStore = OpenStore(*reopened);
        ViewServices again = services;
        again.settings = reopenedStore.get();
        auto view = std::make_unique<CAlarmView>(again);
        view->OnInitialUpdate();
        return view;
    }
    int Width(const CAlarmView& view, int column) const { return view.List().header()->sectionSize(column); }
    // A width the columns' table gives, in pixels of the list's font.
    static int Scaled(const CAlarmView& view, int pixels) { return view.List().ScaledWidth(pixels); }
    std::unique_ptr<QSettings> reopened;
    std::unique_ptr<Brask::SettingsStore> reopenedStore;
};

TEST_F(Layout, AResizedColumnKeepsItsWidthAfterARestart) {
    AddAlarm("Tea", "2024-05-07 09:30");
    MakeViews();
    alarms->List().header()->resizeSection(Col::Date, 123);
    EXPECT_EQ(settings->value("ViewAlarms/ColumnWidth3").toInt(), 123);
    EXPECT_EQ(settings->value("ViewAlarms/NumberColumns").toInt(), 8);
    const auto view = Restart();
    EXPECT_EQ(Width(*view, Col::Date), 123);
    EXPECT_EQ(Width(*view, Col::Name), Scaled(*view, 140));
}

TEST_F(Layout, SortOrderAndColumnOrderAreKept) {
    MakeViews();
    alarms->ExecuteCommand(Cmd::ByEvents);
    alarms->List().header()->moveSection(alarms->List().header()->visualIndex(Col::Events), 0);
    EXPECT_EQ(settings->value("ViewAlarms/SortColumnIndex").toInt(), Col::Events);
    EXPECT_EQ(settings->value("ViewAlarms/SortAscending").toInt(), 0);
    EXPECT_EQ(settings->value("ViewAlarms/ColumnOrder7").toInt(), 0);
    EXPECT_EQ(settings->value("ViewAlarms/ColumnOrder0").toInt(), 1);
    const auto view = Restart();
    EXPECT_EQ(view->Model().SortColumn(), Col::Events);
    EXPECT_FALSE(view->Model().SortAscending());
    EXPECT_EQ(view->List().header()->visualIndex(Col::Events), 0);
    EXPECT_EQ(view->List().header()->logicalIndex(1), Col::Name);
}

TEST_F(Layout, WithoutNumberColumnsTheDefaultsApply) {
    settings->setValue("ViewAlarms/ColumnWidth0", 55);
    settings->setValue("ViewAlarms/ColumnAlignment7", 2);
    settings->setValue("ViewAlarms/SortColumnIndex", 3);
    MakeViews();
    const int widths[] = {140, 200, 80, 200, 80, 200, 80, 200};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(Width(*alarms, c), Scaled(*alarms, widths[c])) << c;
        EXPECT_EQ(alarms->List().header()->visualIndex(c), c) << c;
    }
    EXPECT_EQ(alarms->Model().Alignment(Col::Events), AlarmColumns::AlignLeft);
    EXPECT_EQ(alarms->Model().SortColumn(), Col::Date); // the sort is read all the same
}

TEST_F(Layout, StoredValuesOutOfRangeFallBackPerColumn) {
    settings->setValue("ViewAlarms/NumberColumns", 8);
    settings->setValue("ViewAlarms/ColumnWidth1", 0); // the column's default
    settings->setValue("ViewAlarms/ColumnAlignment1", 2);
    settings->setValue("ViewAlarms/ColumnOrder0", 5); // not a permutation: order stays
    MakeViews();
    EXPECT_EQ(Width(*alarms, Col::OffsetDate), Scaled(*alarms, 200));
    EXPECT_EQ(alarms->List().StoredWidth(Col::Name), Scaled(*alarms, 100)); // missing width: 100
    EXPECT_EQ(alarms->Model().Alignment(Col::OffsetDate), AlarmColumns::AlignCentre);
    EXPECT_EQ(alarms->Model().Alignment(Col::Date), AlarmColumns::AlignRight); // missing: default
    EXPECT_EQ(alarms->List().header()->visualIndex(Col::Name), 0);
}

TEST_F(Layout, TheTemplateListStoresNothing) {
    AddTemplate("b");
    AddTemplate("a");
    MakeViews();
    settings->clear();
    templates->List().SortBy(0, true);
    templates->List().header()->resizeSection(0, 77);
    templates->resize(333, 200);
    EXPECT_TRUE(settings->allKeys().isEmpty());
    EXPECT_EQ(Names(*templates), (std::vector<std::string>{"a", "b"}));
}

TEST_F(Layout, AnOlderFilesLayoutIsTakenOnlyWhenNoneIsStored) {
    LegacyDocument legacy;
    LegacyListBlock block;
    block.version = 10;
    for (int c = 0; c < 8; ++c)
        block.columns.push_back({60 + c, static_cast<std::uint16_t>(c == 2 ? 3 : 1)});
    block.order = {7, 0, 1, 2, 3, 4, 5, 6};
    legacy.views = {{0, LegacyListBlock{}}, {1, block}};
    MakeViews();
    alarms->ApplyLegacyViewState(legacy);
    EXPECT_EQ(Width(*alarms, Col::Time), 64);
    EXPECT_EQ(alarms->Model().Alignment(Col::OffsetTime), AlarmColumns::AlignCentre);
    EXPECT_EQ(alarms->List().header()->visualIndex(Col::Events), 0);
    EXPECT_EQ(settings->value("ViewAlarms/ColumnWidth4").toInt(), 64); // stored: there was nothing

    block.columns[4].width = 99;
    legacy.views = {{1, block}};
    alarms->ApplyLegacyViewState(legacy);
    EXPECT_EQ(Width(*alarms, Col::Time), 99);                          // shown now
    EXPECT_EQ(settings->value("ViewAlarms/ColumnWidth4").toInt(), 64); // the stored layout wins next time
}

TEST_F(Layout, OlderWidthOnlyBlocks) {
    LegacyDocument legacy;
    LegacyListBlock block;
    block.version = 5;
    block.columns = {{150, 1}, {-1, 1}};
    legacy.views = {{1, block}};
    MakeViews();
    alarms->ApplyLegacyViewState(legacy);
    EXPECT_EQ(Width(*alarms, Col::Name), 150);
    EXPECT_EQ(Width(*alarms, Col::OffsetDate), Scaled(*alarms, 200));
    EXPECT_EQ(alarms->Model().Alignment(Col::OffsetDate), AlarmColumns::AlignRight);
}

TEST_F(Layout, DefaultWidthsFollowTheListFont) {
    // The widths are given for a 6-pixel average character. DejaVu Sans has
    // an average character of 1038/2048 em: 6 pixels at 12, 10 at 20, 15 at 30.
    struct Case {
        int pixelSize;
        int date; // 200 at 6 pixels
        int time; // 80 at 6 pixels
    } cases[] = {{12, 200, 80}, {20, 333, 133}, {30, 500, 200}};
    for (const Case& c : cases) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(c.pixelSize);
        ASSERT_EQ(QFontInfo(font).family(), QStringLiteral("DejaVu Sans"))
            << "scripts/install-deps.sh installs it";
        options.listFont = font;
        settings->clear();
        MakeViews();
        EXPECT_EQ(Width(*alarms, Col::Date), c.date) << c.pixelSize;
        EXPECT_EQ(Width(*alarms, Col::Time), c.time) << c.pixelSize;
    }
}

TEST_F(Layout, ANewFontKeepsEachColumnsCharactersAndRowsGrow) {
    AddAlarm("Tea", "2024-05-07 09:30");
    QFont small;
    small.setPointSize(8);
    options.listFont = small;
    MakeViews();
    alarms->List().header()->resizeSection(Col::Date, 123); // the user's width
    const int rowHeight = alarms->List().visualRect(alarms->Model().index(0, 0)).height();
    QFont large;
    large.setPointSize(16);
    options.listFont = large;
    alarms->OnUpdate(Hint::kDisplaySettings, nullptr);
    QCoreApplication::processEvents();
    const double ratio =
        double(QFontMetrics(large).averageCharWidth()) / QFontMetrics(small).averageCharWidth();
    EXPECT_NEAR(Width(*alarms, Col::Date), 123 * ratio, 1);
    EXPECT_NEAR(Width(*alarms, Col::Time),
                80.0 * QFontMetrics(large).averageCharWidth() / Orrin::MyListCtrl::kReferenceCharWidth, 2);
    EXPECT_EQ(settings->value("ViewAlarms/ColumnWidth3").toInt(), Width(*alarms, Col::Date)); // stored
    EXPECT_GT(alarms->List().visualRect(alarms->Model().index(0, 0)).height(), rowHeight);
}

// Qt measures a header in bold (for a table's highlighted sections), loading
// a bold font that stays in memory; the list's header is never drawn so.
TEST_F(Layout, TheHeaderIsMeasuredInTheFontItIsDrawnIn) {
    const auto boldMapped = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("Bold.");
    };
    if (boldMapped()) GTEST_SKIP() << "an earlier test loaded a bold font";
    MakeViews();
    QHeaderView* header = alarms->List().header();
    EXPECT_FALSE(header->highlightSections());
    for (int column = 0; column < header->count(); ++column)
        EXPECT_GT(header->sectionSizeHint(column), 0) << column;
    EXPECT_FALSE(boldMapped());
}

TEST_F(Layout, TheNameColumnTakesTheRoomTheOthersLeave) {
    AddAlarm("A name longer than the narrow default column shows", "2024-05-07 09:30");
    MakeViews();
    Orrin::MyListCtrl& list = alarms->List();
    // As wide as the long name, within twice the default; the others fill the 900 pixels already.
    const int name = Width(*alarms, Col::Name);
    EXPECT_EQ(name, std::clamp(static_cast<QAbstractItemView&>(list).sizeHintForColumn(Col::Name),
                               Scaled(*alarms, 140), 2 * Scaled(*alarms, 140)));
    EXPECT_GT(name, Scaled(*alarms, 140));
    const int others = list.header()->length() - name;
    alarms->resize(others + 500, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(Width(*alarms, Col::Name), list.viewport()->width() - others);
    // The user widens another column: the name gives up the room, down to its own width.
    list.header()->resizeSection(Col::Date, list.header()->sectionSize(Col::Date) + 100);
    EXPECT_EQ(Width(*alarms, Col::Name), list.viewport()->width() - others - 100);
    list.header()->resizeSection(Col::Events, list.header()->sectionSize(Col::Events) + 1000);
    EXPECT_EQ(Width(*alarms, Col::Name), name);
    // What is stored is the name column's own width, not the room it was lent.
    list.header()->resizeSection(Col::Events, list.header()->sectionSize(Col::Events) - 1000);
    EXPECT_GT(Width(*alarms, Col::Name), name);
    EXPECT_EQ(settings->value("ViewAlarms/ColumnWidth0").toInt(), name);
}

TEST_F(Layout, AStoredNameWidthIsNotFittedToTheNames) {
    AddAlarm("A name longer than the narrow default column shows", "2024-05-07 09:30");
    settings->setValue("ViewAlarms/NumberColumns", 8);
    settings->setValue("ViewAlarms/ColumnWidth0", 90);
    MakeViews();
    EXPECT_EQ(alarms->List().StoredWidth(Col::Name), 90);
}

TEST_F(Layout, BothListsSelectAndFrameWholeRows) {
    MakeViews();
    for (const CViewAlarmsBase* view :
         {static_cast<CViewAlarmsBase*>(alarms.get()), static_cast<CViewAlarmsBase*>(templates.get())}) {
        EXPECT_EQ(view->List().selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_TRUE(view->List().allColumnsShowFocus());
    }
}

// Skip Event and Cancel Snooze sort the rows again; with the first column
// (the pictures) scrolled out of sight the rows keep their height all the same.
TEST_F(Layout, RowsKeepTheirHeightWhileScrolledToTheRight) {
    AddAlarm("Tea", "2024-05-07 09:30");
    CAlarm& walk = AddAlarm("Walk", "2024-05-07 10:00");
    walk.chronos.SetSnoozeExpiration(DT("2024-05-06 08:20"));
    // Lines of text lower than the pictures.
    QFont small;
    small.setPixelSize(9);
    options.listFont = small;
    MakeViews();
    alarms->resize(300, 300);
    Orrin::MyListCtrl& list = alarms->List();
    QCoreApplication::processEvents();
    const auto heights = [&] {
        std::vector<int> h;
        for (int row = 0; row < alarms->Model().rowCount(); ++row)
            h.push_back(list.visualRect(alarms->Model().index(row, Col::Events)).height());
        return h;
    };
    const std::vector<int> before = heights();
    ASSERT_GE(before[0], list.iconSize().height());
    list.horizontalScrollBar()->setValue(list.horizontalScrollBar()->maximum());
    QCoreApplication::processEvents();
    ASSERT_GT(list.header()->visualIndexAt(0), 0); // the first column is out of sight
    for (const int command : {Cmd::SkipEvent, Cmd::CancelSnooze}) {
        // As a click in the last column selects the row.
        list.selectionModel()->setCurrentIndex(
            alarms->Model().index(alarms->Model().Find(&walk), Col::Events),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        ASSERT_TRUE(alarms->QueryCommand(command).enabled) << command;
        alarms->ExecuteCommand(command);
        QCoreApplication::processEvents();
        EXPECT_EQ(heights(), before) << command;
    }
}

// Delete and Cut act on the list with the focus: only its selection shows as
// active, the other list's as inactive, in a colour of its own.
TEST_F(Layout, OnlyTheFocusedListShowsAnActiveSelection) {
    AddAlarm("Tea", "2024-05-07 09:30");
    AddTemplate("Daily");
    MakeViews();
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(templates.get());
    layout->addWidget(alarms.get());
    window.resize(900, 300);
    window.show();
    window.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.isActiveWindow());
    Select(*alarms, {0});
    Select(*templates, {0});
    alarms->List().setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(alarms->List().hasFocus());
    // The colour of most of the selected row (the rest is its texts and pictures).
    const auto selectionColour = [](CViewAlarmsBase& view) {
        Orrin::MyListCtrl& list = view.List();
        const int y = list.visualRect(view.Model().index(0, 0)).center().y();
        const QImage image = list.viewport()->grab().toImage();
        std::map<QRgb, int> counts;
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
        return QColor(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                          return a.second < b.second;
                      })->first);
    };
    const QPalette& palette = templates->List().palette();
    const QColor active = palette.color(QPalette::Active, QPalette::Highlight);
    const QColor inactive = palette.color(QPalette::Inactive, QPalette::Highlight);
    // The style may shade the active highlight a little.
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue()) <=
               8;
    };
    EXPECT_FALSE(near(active, inactive));
    EXPECT_TRUE(near(selectionColour(*alarms), active)) << selectionColour(*alarms).name().toStdString();
    EXPECT_TRUE(near(selectionColour(*templates), inactive))
        << selectionColour(*templates).name().toStdString();

    templates->List().setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(near(selectionColour(*templates), active))
        << selectionColour(*templates).name().toStdString();
    EXPECT_TRUE(near(selectionColour(*alarms), inactive)) << selectionColour(*alarms).name().toStdString();
    // The views belong to the test, not to the window.
    templates->setParent(nullptr);
    alarms->setParent(nullptr);
}

} // namespace
