/*
 * Holds the two helpers the Options pages share: Show sends a message through the services'
 * prompter with the beep the options ask for, and TakePlace swaps a .ui placeholder for a widget
 * made in code.
 */
#include "COptionsPage.h"

#include <QLabel>
#include <QLayout>

#include <functional>

void COptionsPage::Show(const UserMessage& message) const {
    if (m_services.prompter) m_services.prompter->Message(message, m_services.messageBoxBeep);
}

void COptionsPage::TakePlace(QWidget* place, QWidget* widget) {
    QWidget* parent = place->parentWidget();
    widget->setObjectName(place->objectName());
    widget->setSizePolicy(place->sizePolicy());
    if (QLayout* layout = parent->layout()) {
        // The place may sit in a nested layout: find the one that holds it.
        std::function<bool(QLayout*)> replace = [&](QLayout* in) {
            if (in->indexOf(place) >= 0) {
                // replaceWidget hands back the old item, which the layout no longer owns, so it is
                // deleted here.
                delete in->replaceWidget(place, widget); // the place's layout item
                return true;
            }
            for (int i = 0; i < in->count(); ++i)
                if (QLayout* inner = in->itemAt(i)->layout(); inner && replace(inner)) return true;
            return false;
        };
        replace(layout);
    }
    for (QLabel* label : parent->findChildren<QLabel*>())
        if (label->buddy() == place) label->setBuddy(widget);
    // The new widget is linked right after the place in the tab chain, so deleting the place
    // leaves the widget where the place was.
    QWidget::setTabOrder(place, widget);
    // The place is deleted at once, so callers must not touch it afterwards.
    delete place;
}
