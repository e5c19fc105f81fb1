#pragma once
// An interval as the user edits it: a count box beside a drop-down list of
// units (the snooze, the offset, the repetition). The units offered and the
// count's range are the caller's.

#include "CountBox.h"
#include "EnumCombo.h"
#include "Interval.h"

#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

namespace Orrin {

class IntervalEdit final : public QWidget {
    Q_OBJECT
public:
    struct Unit {
        QString text;
        Interval::EInterval unit;
    };

    IntervalEdit(int minimum, int maximum, const std::vector<Unit>& units, QWidget* parent = nullptr);

    CountBox* Count() const { return m_count; }
    CBox<Interval::EInterval>* UnitList() const { return m_unit; }

    void Load(const Interval& interval);
    // The interval with the count in range; otherwise the message to show and
    // nothing (the count box is selected). Without a unit selected the unit
    // is the one loaded last.
    std::optional<Interval> Read(UserMessage* failure);

signals:
    void changed();

private:
    CountBox* m_count;
    CBox<Interval::EInterval>* m_unit;
    Interval::EInterval m_loadedUnit = Interval::Minutes;
};

} // namespace Orrin
