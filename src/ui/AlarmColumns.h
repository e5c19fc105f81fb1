#pragma once
// What the alarm lists show of an alarm: the columns with their titles,
// default widths and alignments, each column's text, the row pictures, the
// tooltip, and the order each column sorts by.

#include <QLocale>
#include <QString>
#include <Qt>

class CAlarm;

namespace AlarmColumns {

enum EColumn : int {
    Name = 0,
    OffsetDate = 1,
    OffsetTime = 2,
    Date = 3,
    Time = 4,
    SnoozeDate = 5,
    SnoozeTime = 6,
    Events = 7,
};
constexpr int kCount = 8;

// Column alignments as the settings store them.
enum EAlign : int { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };

struct ColumnSpec {
    const char* title;
    int width; // pixels
    EAlign alignment;
};
// A column of the alarm view; the template view shows only Name.
const ColumnSpec& ColumnOf(int column);
Qt::Alignment ToQt(int alignment);

struct TextOptions {
    bool shortDates = false; // "UseShortDateFormat"
    QLocale locale = QLocale();
};

QString Text(int column, const CAlarm& alarm, const TextOptions& options);
// "1 event", "%1 events", "Until %1", "Forever", or empty without events.
QString EventsText(const CAlarm& alarm, const TextOptions& options);
// The alarm's name, and ": " and its plain message when it has one.
QString ToolTip(const CAlarm& alarm);

// Picture numbers of ListIcons (0 for none).
int ItemIcon(const CAlarm& alarm);
int OverlayIcon(const CAlarm& alarm);
int StateIcon(const CAlarm& alarm);

// Negative when a comes first in the column's ascending order.
int Compare(int column, const CAlarm& a, const CAlarm& b);

} // namespace AlarmColumns
