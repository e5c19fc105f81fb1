// The main window's menu bar and the program's icon load no image format
// plugin: the program shows only PNG and its own drawings, and each plugin
// (with its libraries) would stay in memory for good.

#include "LeanStyle.h"
#include "DrawnIcons.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

QByteArray LoadedPlugins() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return "cannot read /proc/self/maps";
    QByteArray plugins;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains("/imageformats/") && !plugins.contains(line.mid(line.lastIndexOf('/'))))
            plugins += line.mid(line.lastIndexOf('/')) + ' ';
    return plugins;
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

} // namespace
