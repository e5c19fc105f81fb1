// What the main window shows loads nothing it does not need, which would stay
// in memory for good: its menu bar and the program's icon no image format
// plugin (the program shows only PNG and its own drawings), its toolbar
// pictures no bold font.

#include "LeanStyle.h"
#include "DrawnIcons.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyle>

#include <gtest/gtest.h>

#include <utility>

namespace {

QByteArray Mapped(const char* what) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return "cannot read /proc/self/maps";
    QByteArray found;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains(what) && !found.contains(line.mid(line.lastIndexOf('/'))))
            found += line.mid(line.lastIndexOf('/')) + ' ';
    return found;
}

QByteArray LoadedPlugins() {
    return Mapped("/imageformats/");
}

TEST(LeanStyleTest, TheMenuBarAndTheProgramsIconLoadNoImagePlugin) {
    if (!LoadedPlugins().isEmpty())
        GTEST_SKIP() << "an earlier test loaded them: " << LoadedPlugins().constData();
    const QString before = QApplication::style()->name();
    LeanStyle::Install();
    auto* style = dynamic_cast<LeanStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->baseStyle()->name(), before) << "the desktop's style stays";
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.show();
    const QIcon icon = DrawnIcons::AppIcon();
    EXPECT_FALSE(icon.availableSizes().isEmpty());
    EXPECT_FALSE(QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).isNull());
    EXPECT_EQ(LoadedPlugins(), QByteArray());
}

TEST(LeanStyleTest, TheToolbarPicturesLoadNoBoldFont) {
    if (!Mapped("Bold").isEmpty())
        GTEST_SKIP() << "an earlier test loaded one: " << Mapped("Bold").constData();
    int painted = 0;
    for (const auto& [first, last] : {std::pair{32768, 33300}, std::pair{57600, 59400}})
        for (int command = first; command <= last; ++command)
            if (!DrawnIcons::PaintedForCommand(command).pixmap(16).isNull()) ++painted;
    EXPECT_GT(painted, 10);
    EXPECT_EQ(Mapped("Bold"), QByteArray());
}

} // namespace
