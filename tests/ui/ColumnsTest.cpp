/*
 * Checks how the alarm and template lists turn alarms into header titles, widths, alignments, cell
 * texts, icons and tool tips. Most tests add alarms or templates to the fixture's document, call
 * MakeViews, and read the results back through the view's model by row, column and role. A test
 * that changes options afterwards calls OnUpdate with the display-settings hint before it reads
 * again. The Role helper reads a per-row int role, which is how icon and state ids are compared.
 * The last tests call the date formatters and the icon drawing directly, with no view.
 */
#include "UiTestSupport.h"

#include "DateTexts.h"
#include "ListIcons.h"

#include <QGuiApplication>
#include <QHeaderView>

namespace {

using Col = AlarmColumns::EColumn;

class Columns : public ViewTest {};

// Always asks for column 0 of the row, so every role read this way is a per-row value; a role with
// no value converts to 0 through toInt.
int Role(const CViewAlarmsBase& view, int row, int role) {
    return view.Model().data(view.Model().index(row, 0), role).toInt();
}

TEST_F(Columns, TitlesWidthsAndAlignments) {
    MakeViews();
    // One entry per alarm-list column in model order, so cases[c] is compared with column c.
    struct Case {
        const char* title;
        int width;
        Qt::Alignment alignment;
    } cases[] = {
        {"Name", 140, Qt::AlignLeft},        {"Offset Date", 200, Qt::AlignRight},
        {"Offset Time", 80, Qt::AlignRight}, {"Date", 200, Qt::AlignRight},
        {"Time", 80, Qt::AlignRight},        {"Snooze Date", 200, Qt::AlignRight},
        {"Snooze Time", 80, Qt::AlignRight}, {"Events", 200, Qt::AlignLeft},
    };
    const AlarmListModel& model = alarms->Model();
    // The loop indexes cases by column, so the count must be checked first; ASSERT stops the test
    // before it could read past the eight entries.
    ASSERT_EQ(model.columnCount(), 8);
    for (int c = 0; c < 8; ++c) {
        SCOPED_TRACE(cases[c].title);
        EXPECT_EQ(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), cases[c].title);
        // In pixels of a 6-pixel average character, scaled to the list's font.
        EXPECT_EQ(alarms->List().StoredWidth(c), alarms->List().ScaledWidth(cases[c].width));
        const auto alignment =
            model.headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
        // Only the horizontal bits are compared, so the header may also carry a vertical alignment
        // without failing the test.
        EXPECT_EQ(alignment & Qt::AlignHorizontal_Mask, cases[c].alignment);
    }
    EXPECT_FALSE(alarms->List().isHeaderHidden());
    // The template list has only the name column and hides its header, though the header text is
    // still set.
    EXPECT_EQ(templates->Model().columnCount(), 1);
    EXPECT_TRUE(templates->List().isHeaderHidden());
    EXPECT_EQ(templates->Model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Name");
}

TEST_F(Columns, TextsOfAnAlarm) {
    CAlarm& a = AddAlarm("Tea", "2024-05-07 09:30");
    a.chronos.BeginChange();
    // A -15 minute offset moves the offset time from the 9:30 base to 9:15 AM on the same day, and
    // three instances give the "3 events" text.
    a.chronos.SetOffset({Interval::Minutes, -15});
    a.chronos.SetInstances(3);
    a.chronos.EndChange();
    // Set after EndChange; the snooze columns show this expiration, a day before the base.
    a.chronos.SetSnoozeExpiration(DT("2024-05-06 08:10:00"));
    MakeViews();
    const QStringList expected = {"Tea",     "Tuesday, May 7, 2024", "9:15 AM", "Tuesday, May 7, 2024",
                                  "9:30 AM", "Monday, May 6, 2024",  "8:10 AM", "3 events"};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(Text(*alarms, 0, c), expected[c]) << "column " << c;

    options.useShortDateFormat = true;
    doc.RestartDelayer();
    // The new option is picked up through OnUpdate with the display-settings hint; the date
    // columns then use the short form with a weekday.
    alarms->OnUpdate(Hint::kDisplaySettings, nullptr);
    EXPECT_EQ(Text(*alarms, 0, Col::Date), "Tue 5/7/24");
    EXPECT_EQ(Text(*alarms, 0, Col::SnoozeDate), "Mon 5/6/24");
}

TEST_F(Columns, AScheduleThatCanFindNoEventShowsNoTimeItGoesOff) {
    // Every weekday a work weekday: "next non-workday" never comes.
    for (int d = 0; d < 7; ++d)
        WorkdayCalendar::Instance().SetWorkWeekday(d, true);
    CAlarm& a = AddAlarm("Weekend", "2024-05-07 09:30");
    a.chronos.BeginChange();
    a.chronos.SetForever();
    a.chronos.SetWorkdayLimit(DTOffset::NeverWorkdaysNextNonWorkday);
    a.chronos.EndChange();
    // The schedule found no event, so the offset columns below have nothing to show while the Date
    // column still shows the stored base.
    ASSERT_FALSE(a.chronos.GetFoundEvent());
    MakeViews();
    EXPECT_EQ(Text(*alarms, 0, Col::OffsetDate), "");
    EXPECT_EQ(Text(*alarms, 0, Col::OffsetTime), "");
    EXPECT_EQ(Text(*alarms, 0, Col::Date), "Tuesday, May 7, 2024"); // the base as stored
    EXPECT_EQ(Text(*alarms, 0, Col::Events), "Forever");
}

TEST_F(Columns, TheListFontFollowsTheDisplaySettings) {
    MakeViews();
    QFont font = alarms->List().font();
    // Seven points larger, so the size surely differs from the system font's; after the reset the
    // list no longer uses it.
    font.setPointSize(font.pointSize() + 7);
    options.listFont = font;
    alarms->OnUpdate(Hint::kDisplaySettings, nullptr);
    EXPECT_EQ(alarms->List().font().pointSize(), font.pointSize());
    options.listFont.reset(); // back to the system's font
    alarms->OnUpdate(Hint::kDisplaySettings, nullptr);
    EXPECT_NE(alarms->List().font().pointSize(), font.pointSize());
}

TEST_F(Columns, EventsTexts) {
    struct Case {
        const char* name;
        int kind; // 0 none, 1 counted, 2 until, 3 forever
        int count;
        bool shortDates;
        const char* text;
        int state;
    } cases[] = {
        {"one event", 1, 1, false, "1 event", ListIcons::CountedFew},
        {"two events", 1, 2, false, "2 events", ListIcons::CountedMany},
        {"until, long", 2, 0, false, "Until Friday, May 10, 2024", ListIcons::UntilDate},
        {"until, short", 2, 0, true, "Until Fri 5/10/24", ListIcons::UntilDate},
        {"forever", 3, 0, false, "Forever", ListIcons::Forever},
        {"no events left", 0, 0, false, "", ListIcons::None},
    };
    for (const auto& c : cases) {
        CAlarm& a = AddAlarm(c.name, "2024-05-07 09:30");
        a.chronos.BeginChange();
        // Kind 3 sets nothing and relies on a new alarm's default duration, which the expected
        // "Forever" shows.
        if (c.kind == 1) a.chronos.SetInstances(c.count);
        if (c.kind == 2) a.chronos.SetUntil(DT("2024-05-10"));
        a.chronos.EndChange();
        // Clearing the duration after EndChange leaves the alarm with no events left: an empty
        // text and no state icon.
        if (c.kind == 0) a.chronos.SetDuration(DTDuration::DurationNone, 0, COleDateTime::Null());
    }
    MakeViews();
    // Rows are looked up by alarm pointer below, so the checks hold wherever each alarm lands
    // after the sort.
    alarms->List().SortBy(Col::Name, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets its own date format and refreshes, since the two "until" texts differ
        // only by this option.
        options.useShortDateFormat = c.shortDates;
        alarms->OnUpdate(Hint::kDisplaySettings, nullptr);
        // GetAlarms holds smart pointers, so get() hands the raw alarm to Find, which gives its
        // current row; matching by name needs the case names to be distinct, as they are.
        const int row =
            alarms->Model().Find(std::find_if(doc.GetAlarms().begin(), doc.GetAlarms().end(), [&](auto& a) {
                                     return a->name == c.name;
                                 })->get());
        EXPECT_EQ(Text(*alarms, row, Col::Events), c.text);
        // A count of 1 and a count of 2 get different state icons, CountedFew and CountedMany.
        EXPECT_EQ(Role(*alarms, row, AlarmListModel::StateIconRole), c.state);
    }
}

TEST_F(Columns, ItemIconsAndOverlays) {
    CAlarm& plain = AddAlarm("a plain", "2024-05-07 09:30");
    CAlarm& runs = AddAlarm("b runs", "2024-05-07 09:30");
    // A run flag selects the Application icon and a cc or bc address the Mail icon; both together
    // give ApplicationAndMail.
    runs.run.off_click = true;
    CAlarm& mails = AddAlarm("c mails", "2024-05-07 09:30");
    mails.addresslist_cc.Set("Bo", "bo@example.org");
    CAlarm& both = AddAlarm("d both", "2024-05-07 09:30");
    both.run.first_event = true;
    both.addresslist_bc.Set("Cy", "cy@example.org");
    AddTemplate("t default", true);
    AddTemplate("u other");
    MakeViews();
    alarms->List().SortBy(Col::Name, true);
    // Names start with a to d, so the ascending name sort puts them in rows 0 to 3 in this order.
    const int items[] = {ListIcons::Plain, ListIcons::Application, ListIcons::Mail,
                         ListIcons::ApplicationAndMail};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(Role(*alarms, row, AlarmListModel::ItemIconRole), items[row]) << row;
        // No alarm row carries an overlay; only the template rows below do.
        EXPECT_EQ(Role(*alarms, row, AlarmListModel::OverlayIconRole), 0) << row;
    }
    EXPECT_EQ(Role(*templates, 0, AlarmListModel::OverlayIconRole), ListIcons::DefaultTemplate);
    EXPECT_EQ(Role(*templates, 1, AlarmListModel::OverlayIconRole), ListIcons::Template);
    // The decoration is given only for column 0; column 1 returns an invalid variant.
    EXPECT_FALSE(
        alarms->Model().data(alarms->Model().index(0, 0), Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(alarms->Model().data(alarms->Model().index(0, 1), Qt::DecorationRole).isValid());
    (void)plain;
}

TEST_F(Columns, TheIconsAreDrawn) {
    // Each of these ids must draw something at 16x16; the loops stop at the first pixel with any
    // alpha.
    for (const int icon : {140, 141, 142, 143, 144, 171, 172, 181}) {
        const QImage image = ListIcons::Draw(icon).toImage();
        EXPECT_EQ(image.size(), QSize(16, 16));
        bool painted = false;
        for (int y = 0; y < 16 && !painted; ++y)
            for (int x = 0; x < 16 && !painted; ++x)
                painted = qAlpha(image.pixel(x, y)) > 0;
        EXPECT_TRUE(painted) << icon;
    }
    // These two ids draw nothing at the centre pixel.
    for (const int icon : {145, 180}) {
        const QImage image = ListIcons::Draw(icon).toImage();
        EXPECT_EQ(qAlpha(image.pixel(8, 8)), 0) << icon; // fully transparent
    }
    // A scale of 2.0 doubles the pixmap to 32x32.
    EXPECT_EQ(ListIcons::Draw(140, 2.0).size(), QSize(32, 32));
    // A row's picture at the screens' scale only: no doubled one kept for a screen of plain pixels.
    ASSERT_EQ(qGuiApp->devicePixelRatio(), 1.0);
    EXPECT_EQ(ListIcons::RowIcon(140, 145, 0).availableSizes(), QList<QSize>{ListIcons::RowIconSize()});
}

TEST_F(Columns, TemplatesAreListedApartWithoutDates) {
    AddAlarm("Walk", "2024-05-07 18:00");
    CAlarm& t = AddTemplate("Meeting");
    MakeViews();
    // Walk goes only to the alarm list and Meeting only to the template list.
    EXPECT_EQ(Names(*alarms), std::vector<std::string>{"Walk"});
    EXPECT_EQ(Names(*templates), std::vector<std::string>{"Meeting"});
    // For a template the date and time columns give empty text even when asked directly with
    // default options.
    for (const int c : {Col::OffsetDate, Col::OffsetTime, Col::Date, Col::Time})
        EXPECT_EQ(AlarmColumns::Text(c, t, {}), "") << c;
}

TEST_F(Columns, ToolTips) {
    CAlarm& a = AddAlarm("Tea & cake", "2024-05-07 09:30");
    a.message = "Put the kettle on";
    AddAlarm("Walk", "2024-05-07 18:00");
    MakeViews();
    alarms->List().SortBy(Col::Name, true);
    // The tool tip joins name and message with ": " when there is a message; row 0 after the sort
    // is "Tea & cake", and Walk without a message shows its name alone.
    EXPECT_EQ(alarms->Model().data(alarms->Model().index(0, 3), Qt::ToolTipRole).toString(),
              "Tea & cake: Put the kettle on");
    EXPECT_EQ(alarms->Model().data(alarms->Model().index(1, 0), Qt::ToolTipRole).toString(), "Walk");
}

// Fixed locales make the results independent of the machine's locale; seconds are dropped from
// times, and a null date formats as an empty string.
TEST_F(Columns, DateTextsFollowTheLocale) {
    const COleDateTime t = DT("2024-05-07 09:05:59");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    EXPECT_EQ(FormatTime(t, us), "9:05 AM");
    EXPECT_EQ(FormatTime(t, de), "09:05");
    EXPECT_EQ(FormatLongDate(t, us), "Tuesday, May 7, 2024");
    EXPECT_EQ(FormatShortDateWithWeekday(t, us), "Tue 5/7/24");
    EXPECT_EQ(FormatShortDateWithWeekday(t, de), "Di. 07.05.24");
    EXPECT_EQ(FormatLongDate(COleDateTime::Null(), us), "");
    EXPECT_FALSE(TimeFormatWithoutSeconds(de).contains(QLatin1Char('s')));
}

} // namespace
