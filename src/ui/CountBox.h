#pragma once
// An edit box for a whole number with an up-down control, as dialogs have for
// counts (the snooze count, an offset, a duration). It holds any number the
// user types, in or out of range, so that the value reaches the dialog's check
// and the user gets the range message instead of a silently clamped value;
// the arrows step within the range.

#include "UserMessages.h"

#include <QAbstractSpinBox>
#include <QString>

#include <optional>

namespace Orrin {

class CountBox final : public QAbstractSpinBox {
    Q_OBJECT
public:
    CountBox(int minimum, int maximum, QWidget* parent = nullptr);
    // For forms made in Designer, which construct with the parent only; the
    // form's owner sets the range.
    explicit CountBox(QWidget* parent) : CountBox(0, 0, parent) {}

    int Minimum() const { return m_minimum; }
    int Maximum() const { return m_maximum; }
    void SetRange(int minimum, int maximum);

    QString Text() const;
    void SetValue(int value);
    // The number in the box when it is one (in range or not).
    std::optional<int> Number() const;
    // The number when it is in range; otherwise the message to show
    // ("Please enter an integer." or the range message), and the text is
    // selected for the user to type over.
    std::optional<int> Read(UserMessage* failure);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

    // Text as a dialog reads an integer: a signed decimal number with blanks
    // allowed around it; empty or other text is no number.
    static std::optional<int> ParseCount(const QString& text);
    static UserMessage NotANumberMessage();
    static UserMessage RangeMessage(int minimum, int maximum);

signals:
    // The text changed, by typing or by the arrows.
    void changed();

protected:
    StepEnabled stepEnabled() const override;

private:
    int m_minimum;
    int m_maximum;
};

} // namespace Orrin
