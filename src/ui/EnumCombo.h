#pragma once
// Drop-down lists as wide as their longest item, and one over an enumeration:
// its items are added as (text, value) pairs in the order given, with the
// value as the item's data. Reading a field leaves it as it was when nothing
// is selected; loading a value that no item has leaves nothing selected, so an
// unknown stored value is neither shown as another one nor overwritten.

#include <QComboBox>
#include <QSize>
#include <QString>

#include <type_traits>
#include <utility>

namespace Orrin {

// A drop-down list never narrower than its longest item in its current font: a plain QComboBox
// keeps the least width it first measured, also after items are added or the font has grown.
class FittedCombo : public QComboBox {
public:
    explicit FittedCombo(QWidget* parent = nullptr) : QComboBox(parent) {
        setSizeAdjustPolicy(AdjustToContents);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

template <typename Enum>
class CBox final : public FittedCombo {
    static_assert(std::is_enum_v<Enum>);

public:
    explicit CBox(QWidget* parent = nullptr) : FittedCombo(parent) {}

    void AddItem(const QString& text, Enum value) { addItem(text, QVariant::fromValue(ToInt(value))); }

    // Selects the first item whose value is the field's; none when no item has it.
    void Load(Enum value) {
        setCurrentIndex(findData(QVariant::fromValue(ToInt(value))));
    }
    // The selected item's value into the field; the field is kept without a selection.
    void Read(Enum& field) const {
        if (currentIndex() >= 0) field = static_cast<Enum>(currentData().toLongLong());
    }

private:
    static long long ToInt(Enum value) { return static_cast<long long>(value); }
};

} // namespace Orrin
