/*
 * Holds the event window's control geometry for each alarm size as constant tables in dialog
 * units, plus the object name of each control. ForSize picks a table and ObjectName maps a Control
 * to its name.
 */
#include "EventDlgLayout.h"

namespace EventDlgLayout {

namespace {

// Rows: x, y, width, height in dialog units, in the order of the Control enumeration.
const Layout kTiny{2238,
                   {216, 82},
                   {{{4, 40, 28, 8},
                     {36, 36, 30, 14},
                     {55, 36, 11, 14},
                     {72, 36, 52, 48},
                     {6, 10, 152, 8},
                     {6, 24, 204, 10},
                     {4, 54, 208, 8},
                     {156, 6, 16, 14},
                     {180, 6, 30, 14},
                     {132, 36, 20, 14},
                     {156, 36, 32, 14},
                     {192, 36, 20, 14},
                     {4, 69, 38, 8},
                     {44, 69, 168, 8}}}};
const Layout kSmall{2237,
                    {216, 153},
                    {{{8, 92, 36, 8},
                      {48, 88, 50, 14},
                      {87, 88, 11, 14},
                      {102, 88, 106, 48},
                      {8, 8, 160, 8},
                      {8, 24, 200, 56},
                      {48, 106, 160, 8},
                      {172, 4, 16, 14},
                      {192, 4, 16, 14},
                      {8, 120, 52, 14},
                      {102, 120, 52, 14},
                      {156, 120, 52, 14},
                      {8, 140, 38, 8},
                      {48, 140, 160, 8}}}};
// Medium and large differ mainly in width: the event-time, message and next-event rows stretch
// with the dialog.
const Layout kMedium{2235,
                     {332, 233},
                     {{{8, 172, 36, 8},
                       {48, 168, 50, 14},
                       {87, 168, 11, 14},
                       {104, 168, 108, 48},
                       {8, 8, 276, 8},
                       {8, 24, 316, 136},
                       {48, 186, 164, 8},
                       {288, 4, 16, 14},
                       {308, 4, 16, 14},
                       {48, 200, 50, 14},
                       {104, 200, 50, 14},
                       {162, 200, 50, 14},
                       {8, 220, 38, 8},
                       {48, 220, 276, 8}}}};
// The large dialog is 440 by 293 units; with a base of 7 by 16 pixels, that is 440*7/4 = 770 by
// 293*16/8 = 586 pixels.
const Layout kLarge{2236,
                    {440, 293},
                    {{{8, 250, 36, 8},
                      {48, 246, 50, 14},
                      {87, 246, 11, 14},
                      {104, 248, 104, 48},
                      {8, 8, 384, 8},
                      {8, 24, 424, 216},
                      {48, 266, 384, 8},
                      {396, 4, 16, 14},
                      {416, 4, 16, 14},
                      {264, 248, 48, 14},
                      {324, 248, 50, 14},
                      {384, 248, 48, 14},
                      {8, 280, 38, 8},
                      {48, 280, 384, 8}}}};

// One name per control, in the Control enumeration's order, as with the layout rows.
constexpr std::array<const char*, kControlCount> kNames{
    "snoozeLabel", "snoozeCount", "snoozeSpin", "snoozeUnit",   "eventTime", "message",        "nextSnooze",
    "mediaButton", "editButton",  "runButton",  "snoozeButton", "offButton", "nextEventLabel", "nextEvent"};

} // namespace

const Layout& ForSize(CAlarm::ESize size) {
    switch (size) {
    case CAlarm::SizeLarge:
        return kLarge;
    case CAlarm::SizeMedium:
        return kMedium;
    case CAlarm::SizeTiny:
        return kTiny;
    // Any other size, including a value outside the enumeration, gets the small layout.
    default:
        return kSmall;
    }
}

const char* ObjectName(Control control) {
    // at() throws std::out_of_range for a value past the last control instead of reading outside
    // the array.
    return kNames.at(static_cast<std::size_t>(control));
}

} // namespace EventDlgLayout
