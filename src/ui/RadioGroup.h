#pragma once
// A group of radio buttons bound to an enumeration: each button stands for
// one value. Reading a field leaves it as it was when no button is on;
// loading a value that no button stands for turns every button off.

#include <QAbstractButton>
#include <QButtonGroup>
#include <QObject>

#include <type_traits>
#include <utility>
#include <vector>

namespace Orrin {

template <typename Enum>
class CDDXRadioButtons final {
    static_assert(std::is_enum_v<Enum>);

public:
    explicit CDDXRadioButtons(QObject* parent) : m_group(new QButtonGroup(parent)) {}

    void Add(QAbstractButton* button, Enum value) {
        m_group->addButton(button);
        m_buttons.emplace_back(button, value);
    }

    void Load(Enum value) {
        // An exclusive group cannot turn its last button off.
        m_group->setExclusive(false);
        for (const auto& [button, buttonValue] : m_buttons)
            button->setChecked(buttonValue == value);
        m_group->setExclusive(true);
    }

    void Read(Enum& field) const {
        for (const auto& [button, value] : m_buttons)
            if (button->isChecked()) {
                field = value;
                return;
            }
    }

    QButtonGroup* Group() const { return m_group; }

private:
    QButtonGroup* m_group;
    std::vector<std::pair<QAbstractButton*, Enum>> m_buttons;
};

} // namespace Orrin
