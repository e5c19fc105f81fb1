// The event window's geometry: the four layouts in dialog units, their
// pixels from the dialog font, the thirteen positions on a given work area,
// and the reveal of the animations.

#include "EventDlgTestSupport.h"
#include "EventPlacement.h"
#include "WindowAnimation.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using namespace EventDlgLayout;

namespace {

// Each size maps to its own template id.
TEST(EventDlgLayouts, SizeSettingsChooseTheirTemplates) {
    EXPECT_EQ(ForSize(CAlarm::SizeTiny).templateId, 2238);
    EXPECT_EQ(ForSize(CAlarm::SizeSmall).templateId, 2237);
    EXPECT_EQ(ForSize(CAlarm::SizeMedium).templateId, 2235);
    EXPECT_EQ(ForSize(CAlarm::SizeLarge).templateId, 2236);
    // 9 is outside the enumeration and falls back to the id that SizeSmall uses.
    EXPECT_EQ(ForSize(static_cast<CAlarm::ESize>(9)).templateId, 2237);
    // Layout sizes and control rectangles are kept in dialog units, not pixels.
    EXPECT_EQ(ForSize(CAlarm::SizeLarge).size, QSize(440, 293));
    EXPECT_EQ(ForSize(CAlarm::SizeMedium).controls[Message], QRect(8, 24, 316, 136));
}

// Reuses EventDlgTest's alarms, windows and Settle, grouped under its own name.
class EventDlgLayoutWindow : public EventDlgTest {};

TEST_F(EventDlgLayoutWindow, EveryControlSitsWhereItsLayoutSays) {
    for (const CAlarm::ESize size :
         {CAlarm::SizeTiny, CAlarm::SizeSmall, CAlarm::SizeMedium, CAlarm::SizeLarge}) {
        SCOPED_TRACE(static_cast<int>(size));
        CAlarm& alarm = MakeAlarm("Layout " + std::to_string(size));
        alarm.event_window.size = size;
        // run_click makes the Run button visible, so its rectangle is laid out too.
        alarm.run.run_click = true;
        CEventDlg& window = Test(alarm);
        const Layout& layout = ForSize(size);
        // The window's own units may have a wider baseX than the font's, so that the "Next event:"
        // caption fits its label. baseY is never changed.
        const DialogUnits units = window.Units();
        // The font's units, widened at most so far that the captions fit.
        EXPECT_GE(units.baseX, UnitsOf(window.font()).baseX);
        EXPECT_EQ(units.baseY, UnitsOf(window.font()).baseY);
        const QFontMetrics metrics(window.font());
        EXPECT_LE(metrics.horizontalAdvance(QStringLiteral("Next event:")),
                  units.ToPixels(layout.controls[NextEventLabel]).width());
        // The window as a whole is its layout size converted with the same units as its controls.
        EXPECT_EQ(window.size(), units.ToPixels(layout.size));
        for (int c = 0; c < kControlCount; ++c) {
            const auto control = static_cast<Control>(c);
            if (control == Spin) continue; // the arrows of the count box
            SCOPED_TRACE(ObjectName(control));
            auto* widget = window.findChild<QWidget*>(QString::fromLatin1(ObjectName(control)));
            ASSERT_NE(widget, nullptr);
            const QRect expected = units.ToPixels(layout.controls[c]);
            // The unit list's height is not taken from its layout rectangle. It matches the count
            // box, while its position and width still follow the layout.
            if (control == SnoozeUnit) {
                // Closed, the list is as high as the count box.
                EXPECT_EQ(widget->geometry().topLeft(), expected.topLeft());
                EXPECT_EQ(widget->width(), expected.width());
                EXPECT_EQ(widget->height(), units.ToPixels(layout.controls[SnoozeCount]).height());
            } else {
                EXPECT_EQ(widget->geometry(), expected);
            }
        }
        // The spin is the right end of the count box.
        const QRect count = units.ToPixels(layout.controls[SnoozeCount]);
        // Spin has no named widget of its own, so it is checked only by lying inside the count
        // box.
        EXPECT_TRUE(count.contains(units.ToPixels(layout.controls[Spin])));
        // Each size closes its window and lets the pending events run before the next size opens.
        window.OnCancel();
        Settle();
    }
}

// An empty expected point means the window system chooses the position.
struct PlacementCase {
    const char* what;
    CAlarm::EPosition position;
    std::optional<QPoint> expected;
};

TEST(EventPlacement, ThirteenPositionsOnAWorkAreaBelowATopTaskbar) {
    // A 1000 x 740 screen with a 40-pixel taskbar at the top; the window's frame is 300 x 200.
    PlacementContext context;
    context.workArea = QRect(0, 40, 1000, 700);
    context.ownerRect = QRect(100, 100, 400, 300);
    context.cursor = QPoint(990, 45);
    context.currentWindow = QRect(500, 400, 200, 100);
    const QSize size(300, 200);
    // Worked numbers: centred on the owner gives 100 + (400 - 300) / 2 = 150 on both axes. Centred
    // in the area gives (1000 - 300) / 2 = 350 and 40 + (700 - 200) / 2 = 290. The right edge is
    // 1000 - 300 = 700 and the bottom is 40 + 700 - 200 = 540. On the current window the position
    // is 500 + (200 - 300) / 2 = 450 and 400 + (100 - 200) / 2 = 350. At the mouse, x = 990 would
    // carry the frame past 1000, so it is clamped to 700.
    const PlacementCase cases[] = {
        {"default is the window system's", CAlarm::PositionDefault, std::nullopt},
        {"centred on the main window", CAlarm::PositionCenterOfParent, QPoint(150, 150)},
        {"centred in the work area", CAlarm::PositionCenterOfScreen, QPoint(350, 290)},
        {"top-left", CAlarm::PositionTopLeft, QPoint(0, 40)},
        {"top-right stays below the taskbar", CAlarm::PositionTopRight, QPoint(700, 40)},
        {"bottom-left", CAlarm::PositionBottomLeft, QPoint(0, 540)},
        {"bottom-right", CAlarm::PositionBottomRight, QPoint(700, 540)},
        {"at the mouse, clamped into the area", CAlarm::PositionMouse, QPoint(700, 40)},
        {"top-middle", CAlarm::PositionTopMiddle, QPoint(350, 40)},
        {"bottom-middle", CAlarm::PositionBottomMiddle, QPoint(350, 540)},
        {"middle-left", CAlarm::PositionMiddleLeft, QPoint(0, 290)},
        {"middle-right", CAlarm::PositionMiddleRight, QPoint(700, 290)},
        {"centred on the current window", CAlarm::PositionCenterOfCurrentWindow, QPoint(450, 350)},
        {"an unknown value centres on the owner", static_cast<CAlarm::EPosition>(13), QPoint(150, 150)},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlaceEventWindow(c.position, size, context), c.expected);
    }
    // Without a current window or a visible owner the window centres on the owner, then on the area.
    context.currentWindow.reset();
    // With no current window, the placement falls back to centring on the owner, (150, 150).
    EXPECT_EQ(PlaceEventWindow(CAlarm::PositionCenterOfCurrentWindow, size, context), QPoint(150, 150));
    context.ownerRect = QRect();
    // An empty owner rectangle sends it to the work-area centre, (350, 290).
    EXPECT_EQ(PlaceEventWindow(CAlarm::PositionCenterOfParent, size, context), QPoint(350, 290));
}

TEST(EventPlacement, ClampingMovesTheWindowInsideEdgeByEdge) {
    // The area spans x from -1000 to 0 and y from 0 to 500. So (-1200, 450) with 300 x 100 has its
    // left edge moved to -1000 and its bottom from 550 back to 500, giving y 400.
    const QRect area(-1000, 0, 1000, 500); // a work area left of the origin
    EXPECT_EQ(ClampInto(area, QPoint(-1200, 450), QSize(300, 100)), QPoint(-1000, 400));
    EXPECT_EQ(ClampInto(area, QPoint(-100, -5), QSize(300, 100)), QPoint(-300, 0));
    // Larger than the area: the edge it crossed comes back in.
    EXPECT_EQ(ClampInto(area, QPoint(-900, 50), QSize(1200, 600)), QPoint(-1200, -100));
    EXPECT_EQ(ClampInto(area, QPoint(-2000, -50), QSize(1200, 600)), QPoint(-1000, 0));
    // Centring truncates toward zero: (-1000 + 0 - 301) / 2 = -650.
    PlacementContext context;
    context.workArea = area;
    // The height of 10 does not matter for top-middle: y is the area's top, 0.
    EXPECT_EQ(PlaceEventWindow(CAlarm::PositionTopMiddle, QSize(301, 10), context), QPoint(-650, 0));
}

// This test runs on the real primary screen with a real frame. The expected point therefore uses
// the frame size and only the work area.
TEST_F(EventDlgLayoutWindow, AWindowPlacesItsFrameOnThePrimaryScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const CAlarm::EPosition position :
         {CAlarm::PositionTopRight, CAlarm::PositionBottomLeft, CAlarm::PositionCenterOfScreen}) {
        SCOPED_TRACE(static_cast<int>(position));
        CAlarm& alarm = MakeAlarm();
        alarm.event_window.position = position;
        CEventDlg& window = Fire(alarm);
        // The other three context fields are left empty, as these positions do not use them.
        const QPoint expected =
            *PlaceEventWindow(position, window.frameGeometry().size(), {area, {}, {}, {}});
        EXPECT_EQ(window.PlacedAt(), expected);
        EXPECT_EQ(window.frameGeometry().topLeft(), expected);
        // Ends the button delay first, since Escape and the close box give no answer before it.
        window.OnTimer(CEventDlg::kButtonTimer);
        window.OnCancel();
        Settle();
    }
}

// Revealed returns the visible part of a 100 x 40 window at a fraction of the animation. At 0.5,
// SlideRight shows the left half (0..50), SlideLeft shows the right half from 50, SlideDown shows
// the top 20 rows and SlideUp the bottom 20. Expand shows a centred 50 x 20 rectangle at (25, 10).
TEST(WindowAnimation, RevealsUncoverFromTheirEdgeOrTheCentre) {
    struct Case {
        CAlarm::EAnimation type;
        QRect half;
    } cases[] = {
        {CAlarm::AnimationSlideRight, QRect(0, 0, 50, 40)},
        {CAlarm::AnimationSlideLeft, QRect(50, 0, 50, 40)},
        {CAlarm::AnimationSlideDown, QRect(0, 0, 100, 20)},
        {CAlarm::AnimationSlideUp, QRect(0, 20, 100, 20)},
        {CAlarm::AnimationExpand, QRect(25, 10, 50, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Every type shows the whole window at 1.0 and nothing at 0.0.
        EXPECT_EQ(WindowAnimation::Revealed(c.type, 100, 40, 0.5), c.half);
        EXPECT_EQ(WindowAnimation::Revealed(c.type, 100, 40, 1.0), QRect(0, 0, 100, 40));
        EXPECT_TRUE(WindowAnimation::Revealed(c.type, 100, 40, 0.0).isEmpty());
    }
}

} // namespace
