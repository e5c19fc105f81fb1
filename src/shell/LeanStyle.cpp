/*
 * A proxy style that passes every request to a fresh instance of the current application style.
 * The exceptions are the two toolbar extension icons, which it builds from the base style's own
 * pixmap.
 */
#include "LeanStyle.h"

#include <QApplication>
#include <QStyleFactory>

// This needs an existing application object, because it reads the name of the style in use.
LeanStyle::LeanStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

QIcon LeanStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                              const QWidget* widget) const {
    if (standardIcon == SP_ToolBarHorizontalExtensionButton ||
        standardIcon == SP_ToolBarVerticalExtensionButton)
        return QIcon(baseStyle()->standardPixmap(standardIcon, option, widget));
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

void LeanStyle::Install() {
    // A new instance: the application deletes the style it replaces.
    QApplication::setStyle(new LeanStyle);
}
