/*
 * A spin box for a whole number that keeps whatever the user types. Number parses the text, Read
 * checks it against the range and, on failure, gives the message and selects the text. The arrows,
 * through stepBy and stepEnabled, move only inside the range.
 */
#include "CountBox.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>

namespace Orrin {

CountBox::CountBox(int minimum, int maximum, QWidget* parent)
    : QAbstractSpinBox(parent), m_minimum(minimum), m_maximum(maximum) {
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setAccelerated(true);
    // Typed text and the arrows' SetValue both pass through the line edit, so changed fires for
    // either.
    connect(lineEdit(), &QLineEdit::textChanged, this, &CountBox::changed);
}

void CountBox::SetRange(int minimum, int maximum) {
    m_minimum = minimum;
    // A maximum below the minimum is raised to it, so the range always holds at least one value.
    m_maximum = std::max(minimum, maximum);
}

QString CountBox::Text() const {
    return lineEdit()->text();
}

void CountBox::SetValue(int value) {
    lineEdit()->setText(QString::number(value));
}

std::optional<int> CountBox::Number() const {
    return ParseCount(Text());
}

std::optional<int> CountBox::Read(UserMessage* failure) {
    const std::optional<int> number = Number();
    if (number && *number >= m_minimum && *number <= m_maximum) return number;
    if (failure) *failure = number ? RangeMessage(m_minimum, m_maximum) : NotANumberMessage();
    setFocus();
    selectAll();
    return std::nullopt;
}

void CountBox::stepBy(int steps) {
    // Adding in long long means an int at its limit plus steps cannot overflow. Text that is no
    // number steps from 0: with range 1..10, empty text and one step up, 0+1 gives 1.
    const long long next = static_cast<long long>(Number().value_or(0)) + steps;
    SetValue(static_cast<int>(std::clamp<long long>(next, m_minimum, m_maximum)));
    lineEdit()->selectAll();
}

QValidator::State CountBox::validate(QString& input, int&) const {
    // Digits with an optional sign; nine digits at most, so the number always fits.
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?\\d{0,9}\\s*$"));
    // Empty text or a lone sign is accepted too, so the user can clear the box and retype; Number
    // then gives nothing.
    return number.match(input).hasMatch() ? QValidator::Acceptable : QValidator::Invalid;
}

QAbstractSpinBox::StepEnabled CountBox::stepEnabled() const {
    const std::optional<int> value = Number();
    // Without a number only up is offered; stepBy then starts from 0 and clamps.
    if (!value) return StepUpEnabled;
    StepEnabled enabled = StepNone;
    if (*value < m_maximum) enabled |= StepUpEnabled;
    if (*value > m_minimum) enabled |= StepDownEnabled;
    return enabled;
}

std::optional<int> CountBox::ParseCount(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return n;
}

UserMessage CountBox::NotANumberMessage() {
    return {-4, tr("Please enter an integer.").toStdString(), MessageIcon::Warning};
}

UserMessage CountBox::RangeMessage(int minimum, int maximum) {
    return {-5, tr("Please enter an integer between %1 and %2.").arg(minimum).arg(maximum).toStdString(),
            MessageIcon::Warning};
}

} // namespace Orrin
