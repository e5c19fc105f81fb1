// Paste on a real X server (a private Xvfb): another program's clipboard is
// judged from the formats its owner lists, without Qt's image plugins; the
// program's own is Qt's to answer.
#include "CAlarm.h"
#include "CTransfer.h"
#include "TestSupport.h"
#include "X11TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using TestSupport::ClipboardOwner;

namespace {

std::string g_display; // empty: no Xvfb here

// Waits until Qt has seen the clipboard change that change() makes.
template <class Change> bool Changed(Change change) {
    QSignalSpy spy(QGuiApplication::clipboard(), &QClipboard::dataChanged);
    change();
    return spy.count() > 0 || spy.wait(5000);
}

} // namespace

TEST(TransferOnX11, PasteFollowsEveryOwnerWithoutLoadingImagePlugins) {
    if (g_display.empty()) GTEST_SKIP() << "no Xvfb here";
    EXPECT_FALSE(CTransfer::CanPaste()); // nobody owns the clipboard

    const struct {
        std::vector<std::string> formats;
        bool alarms;
        bool text;
    } owners[] = {
        {{"TIMESTAMP", "UTF8_STRING", "text/plain;charset=utf-8"}, true, true},
        {{"application/x-belvane-alarms"}, true, false},
        {{"image/png", "text/html"}, false, false},
    };
    for (const auto& o : owners) {
        std::optional<ClipboardOwner> owner;
        ASSERT_TRUE(Changed([&] { owner.emplace(g_display, o.formats, ClipboardOwner::Manner::Lists); }));
        EXPECT_EQ(CTransfer::CanPaste(), o.alarms) << o.formats.front();
        EXPECT_EQ(CTransfer::ClipboardHasText(), o.text) << o.formats.front();
        ASSERT_TRUE(Changed([&] { owner.reset(); }));
    }

    // The program's own alarms: asking their owner would wait for this very thread.
    CAlarm alarm;
    alarm.name = "Tea";
    ASSERT_TRUE(Changed([&] { CTransfer::CopyToClipboard({&alarm}); }));
    QElapsedTimer asked;
    asked.start();
    EXPECT_TRUE(CTransfer::CanPaste());
    EXPECT_LT(asked.elapsed(), 500);

    const std::string maps = TestSupport::ReadFile("/proc/self/maps");
    EXPECT_EQ(maps.find("imageformats/"), std::string::npos);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const TestSupport::TestHome home("belvane-ui-x11-tests");
    TestSupport::ScopedEnv env;
    // Neither the user's desktop nor its session bus.
    env.Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (home.path() / "no-bus").string());
    env.Unset("WAYLAND_DISPLAY");
    env.Unset("SESSION_MANAGER");
    std::optional<TestSupport::VirtualDisplay> display;
    if (!GTEST_FLAG_GET(list_tests)) display.emplace();
    if (display && !display->Name().empty()) {
        g_display = display->Name();
        env.Set("DISPLAY", g_display);
        env.Set("QT_QPA_PLATFORM", "xcb");
    } else {
        env.Unset("DISPLAY");
        env.Set("QT_QPA_PLATFORM", "offscreen");
    }
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
