#include "CommandIds.h"
#include "DrawnIcons.h"
#include "TrayClock.h"

#include <QColor>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace Orrin::TrayClock;

TEST(TrayClock, NineFortyFiveGivesHourPosition48AndMinute45) {
    EXPECT_EQ(HourPosition(9, 45), 48); // 9 x 5 + 45 / 12 = 45 + 3
    EXPECT_EQ(MinutePosition(45), 45);
}

TEST(TrayClock, HourPositionsWrapAtTwelveAndMoveWithTheMinutes) {
    struct Case {
        const char* name;
        int h, m, expected;
    } cases[] = {
        {"midnight", 0, 0, 0},
        {"noon wraps like midnight", 12, 0, 0},
        {"afternoon", 15, 0, 15},
        {"eleven fifty-nine", 23, 59, 59},
        {"one minute to 12/5", 6, 11, 30},
        {"12 minutes move one step", 6, 12, 31},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HourPosition(c.h, c.m), c.expected) << c.name;
}

TEST(TrayClock, AnchorsFollowTheQuadrant) {
    struct Case {
        const char* name;
        int p;
        QPoint a, b;
    } cases[] = {
        {"twelve", 0, {7, 7}, {8, 7}},
        {"just before three's range", 7, {7, 7}, {8, 7}},
        {"start of three's range", 8, {8, 7}, {8, 8}},
        {"end of three's range", 22, {8, 7}, {8, 8}},
        {"six", 30, {8, 8}, {7, 8}},
        {"end of six's range", 37, {8, 8}, {7, 8}},
        {"nine", 45, {7, 8}, {7, 7}},
        {"end of nine's range", 52, {7, 8}, {7, 7}},
        {"back near twelve", 53, {7, 7}, {8, 7}},
        {"fifty-nine", 59, {7, 7}, {8, 7}},
    };
    for (const Case& c : cases) {
        const auto anchors = Anchors(c.p);
        EXPECT_EQ(anchors[0], c.a) << c.name;
        EXPECT_EQ(anchors[1], c.b) << c.name;
    }
}

TEST(TrayClock, EndPointsRoundHalfAwayFromZero) {
    EXPECT_EQ(EndPoint(0, 5, {7, 7}), QPoint(7, 2));   // straight up
    EXPECT_EQ(EndPoint(15, 5, {8, 7}), QPoint(13, 7)); // three o'clock
    EXPECT_EQ(EndPoint(30, 4, {8, 8}), QPoint(8, 12)); // six
    EXPECT_EQ(EndPoint(45, 5, {7, 8}), QPoint(2, 8));  // nine
    // Position 5 of length 5: x = 5 cos(-60°) = 2.5 rounds to 3, y = 5 sin(-60°) = -4.33 rounds to -4.
    EXPECT_EQ(EndPoint(5, 5, {0, 0}), QPoint(3, -4));
}

TEST(TrayClock, HandPolygonsForNineFortyFive) {
    // Minute hand, position 45, length 5.
    const auto minute = HandPolygon(45, 5);
    EXPECT_EQ(minute[0], QPoint(7, 8));
    EXPECT_EQ(minute[1], QPoint(2, 8));
    EXPECT_EQ(minute[2], QPoint(2, 7)); // E2 within one pixel of E1
    EXPECT_EQ(minute[3], QPoint(7, 7));
    // Hour hand, position 48, length 4: E1 = (7,8) + round(4 cos 198°, 4 sin 198°) = (3, 7).
    const auto hour = HandPolygon(48, 4);
    EXPECT_EQ(hour[0], QPoint(7, 8));
    EXPECT_EQ(hour[1], QPoint(3, 7));
    EXPECT_EQ(hour[3], QPoint(7, 7));
    EXPECT_LE(std::abs(hour[2].x() - hour[1].x()), 1);
    EXPECT_LE(std::abs(hour[2].y() - hour[1].y()), 1);
}

TEST(TrayClock, TheTipIsNeverWiderThanTwoPixelsDiagonally) {
    for (int p = 0; p < 60; ++p) {
        for (const int length : {4, 5}) {
            const auto polygon = HandPolygon(p, length);
            const QPoint d = polygon[2] - polygon[1];
            EXPECT_LE(std::abs(d.x()), 1) << p;
            EXPECT_LE(std::abs(d.y()), 1) << p;
            // Both still differing is resolved by the quadrant rule.
            EXPECT_FALSE(d.x() != 0 && d.y() != 0) << "position " << p << " length " << length;
        }
    }
}

TEST(TrayClock, TheClockImageHasNavyHandsAndABlackCentre) {
    const QImage image = ClockImage(Base::Face, 9, 45);
    ASSERT_EQ(image.size(), QSize(16, 16));
    for (const QPoint c : {QPoint(7, 7), QPoint(8, 7), QPoint(7, 8), QPoint(8, 8)})
        EXPECT_EQ(image.pixelColor(c), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(4, 8), QColor(0, 0, 128));  // on the minute hand, towards nine
    EXPECT_EQ(image.pixelColor(12, 8), QColor(Qt::white)); // the face where no hand is
}

TEST(TrayClock, TheDirtyFaceIsYellowAndTheOtherPicturesDiffer) {
    const QImage face = BaseImage(Base::Face);
    const QImage dirty = BaseImage(Base::DirtyFace);
    EXPECT_EQ(face.pixelColor(11, 11), QColor(Qt::white));
    EXPECT_GT(dirty.pixelColor(11, 11).red(), 200);
    EXPECT_LT(dirty.pixelColor(11, 11).blue(), 128);
    EXPECT_NE(BaseImage(Base::NoAlarms), BaseImage(Base::Paused));
    EXPECT_EQ(Enlarged(face, 32).pixelColor(15, 15), face.pixelColor(7, 7));
}

// The toolbar's pictures at the screens' scale only: no doubled one on a screen of plain pixels.
TEST(CommandIcons, ArePaintedAtTheScreensScaleOnly) {
    ASSERT_EQ(qGuiApp->devicePixelRatio(), 1.0);
    for (const int command : {Cmd::Pause, Cmd::NewAlarm, Cmd::Delete})
        EXPECT_EQ(DrawnIcons::PaintedForCommand(command).availableSizes(), QList<QSize>{QSize(16, 16)})
            << command;
}

TEST(AppIcon, IsTheDesktopIconsDrawingAtEverySize) {
    const QIcon icon = DrawnIcons::AppIcon();
    // Pictures of fixed sizes, not a drawing Qt SVG renders at run time.
    const QList<QSize> sizes = icon.availableSizes();
    for (const int size : {16, 24, 32, 48, 64, 128})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    for (const int size : {16, 32, 64}) {
        SCOPED_TRACE(size);
        const QImage image = icon.pixmap(size, size).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        // The white face, the dark-blue rim and a transparent corner, as the drawing has them.
        EXPECT_EQ(image.pixelColor(size * 80 / 128, size * 80 / 128), QColor(Qt::white));
        // (At 16 pixels the rim is no whole pixel wide.)
        if (size >= 32) {
            EXPECT_EQ(image.pixelColor(size / 2, size * 22 / 128), QColor(0x18, 0x28, 0x70));
        }
        EXPECT_EQ(image.pixelColor(0, size - 1).alpha(), 0);
    }
}
