#pragma once
// The forms hold plain placeholders where a page uses a widget that Designer
// cannot create (a count box with its range, a combo over an enumeration);
// the page puts its widget in the placeholder's place.

#include <QLabel>
#include <QLayout>
#include <QWidget>

// The widget takes the placeholder's layout slot, object name, accessible
// name and label; the placeholder is deleted.
template <typename W>
W* ReplacePlaceholder(QWidget* placeholder, W* widget, QLabel* label = nullptr) {
    widget->setObjectName(placeholder->objectName());
    widget->setAccessibleName(placeholder->accessibleName());
    widget->setToolTip(placeholder->toolTip());
    QWidget* parent = placeholder->parentWidget();
    widget->setParent(parent);
    if (parent && parent->layout()) delete parent->layout()->replaceWidget(placeholder, widget);
    if (label) label->setBuddy(widget);
    delete placeholder;
    return widget;
}
