/*
 * Lays out a count box and a unit list side by side and moves an Interval into and out of them.
 * Load records the unit it was given, so Read still has one when the list yields none.
 */
#include "IntervalEdit.h"

#include <QHBoxLayout>

namespace Orrin {

IntervalEdit::IntervalEdit(int minimum, int maximum, const std::vector<Unit>& units, QWidget* parent)
    : QWidget(parent), m_count(new CountBox(minimum, maximum, this)), m_unit(new CBox<Interval::EInterval>(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Stretch factors 1 and 2 give the unit list twice the count's share of any spare width.
    layout->addWidget(m_count, 1);
    layout->addWidget(m_unit, 2);
    m_count->setObjectName(QStringLiteral("count"));
    m_unit->setObjectName(QStringLiteral("unit"));
    for (const Unit& unit : units)
        m_unit->AddItem(unit.text, unit.unit);
    // Focusing the whole edit focuses the count box.
    setFocusProxy(m_count);
    connect(m_count, &CountBox::changed, this, &IntervalEdit::changed);
    // Either part reports a change through the one changed signal.
    connect(m_unit, &QComboBox::currentIndexChanged, this, &IntervalEdit::changed);
}

void IntervalEdit::Load(const Interval& interval) {
    m_loadedUnit = interval.type;
    m_count->SetValue(interval.magnitude);
    m_unit->Load(interval.type);
}

std::optional<Interval> IntervalEdit::Read(UserMessage* failure) {
    const std::optional<int> count = m_count->Read(failure);
    if (!count) return std::nullopt;
    Interval::EInterval unit = m_loadedUnit;
    m_unit->Read(unit);
    return Interval(unit, *count);
}

} // namespace Orrin
