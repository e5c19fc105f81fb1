#pragma once
// Two small pieces of the event window: the snooze count box (an edit box
// with an up-down control attached) and the icons of its buttons.

#include <QAbstractSpinBox>
#include <QIcon>

class QLineEdit;

// Holds any text the user types, as the edit box of a dialog does, so that a
// count out of range (0, 10001) reaches validation; the arrows step within
// 1 to 10000.
class SnoozeCountBox final : public QAbstractSpinBox {
    Q_OBJECT
public:
    static constexpr int kMin = 1;
    static constexpr int kMax = 10000;

    explicit SnoozeCountBox(QWidget* parent = nullptr);
    QString Text() const;
    void SetValue(int value);
    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

signals:
    // EN_CHANGE: the text changed, by typing or by the arrows.
    void changed();

protected:
    StepEnabled stepEnabled() const override;
};

namespace EventDlgIcons {
QIcon Edit();         // icon 209
QIcon MediaStopped(); // icon 215: the media does not play
QIcon MediaPlaying(); // icon 216
} // namespace EventDlgIcons
