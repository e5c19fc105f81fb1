#pragma once
// The program's style: the desktop's own, except for the menu bar's
// extension button. Qt reads that icon from files whose format it finds by
// loading every image format plugin (JPEG, GIF, SVG and the rest), which then
// stay in memory for good, though the program shows nothing but PNG and its
// own drawings; every main window's menu bar asks for it at once. The
// button's built-in picture serves instead.

#include <QProxyStyle>

class LeanStyle final : public QProxyStyle {
public:
    // Over a new instance of the style the application uses now.
    LeanStyle();
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // Puts a LeanStyle in place of the application's style.
    static void Install();
};
