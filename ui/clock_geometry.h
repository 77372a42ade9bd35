// Where the status display's 24-hour clock puts its dial dots and hand ends, as plain
// arithmetic that the clock widget applies and the tests check without a display.
//
// Coordinates are pixels of the clock's inner area: origin at its top-left corner, y
// growing downwards. Angle 0 lies left of the centre; the hands add 90 degrees, so a value
// of 0 points straight up and growing values turn clockwise.
//
// Invariant: the points are pixel-exact and the tests hold them to it, so keep the
// precisions as they are: the angles are single precision and accumulate in single
// precision, the trigonometry is double, the circle constant is 3.141592 (not pi), and
// every rounding goes to the nearest integer with halves to even.
#pragma once

// std
#include <vector>

namespace quillmoor {

struct ClockPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ClockPoint&, const ClockPoint&) = default;
};

struct ClockColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const ClockColour&, const ClockColour&) = default;
};

struct ClockPen {
    int width = 1;  // pixels
    ClockColour colour;
};

// One hand: the value that makes a full turn, and how it is drawn.
struct ClockHand {
    float fullCircle = 60.0f;
    ClockPen pen;
};

// The clock as the status display draws it: a ring of 24 divisions, then the hour hand
// (one turn a day, so 12:00 points down), the minute hand and the second hand, in that
// order, each on top of the one before.
inline constexpr float kDialDivisions = 24.0f;
inline constexpr ClockPen kDialPen{3, {100, 100, 100}};
inline constexpr ClockHand kHourHand{24.0f, {4, {0, 0, 255}}};
inline constexpr ClockHand kMinuteHand{60.0f, {2, {255, 0, 0}}};
inline constexpr ClockHand kSecondHand{60.0f, {1, {200, 200, 200}}};

// Centre (both coordinates) and radius for an inner height: the height is rounded
// (halves to even), halved with the remainder dropped, and the radius keeps 5 pixels
// of margin. The radius is also the length of every hand.
struct ClockScale {
    int centre = 0;
    int radius = 0;
};
ClockScale ClockScaleFor(double innerHeight);

// The point at angle a degrees on the circle of the scale's radius around its centre.
ClockPoint ClockPointAt(const ClockScale& scale, float angleDegrees);

// Centres of the dial's dots: angles 0, step, 2 step, ... while the angle is at most 360,
// step = 360 / divisions. The dot for 360 lies on the one for 0 (24 divisions: 25 dots).
// Stops as soon as the angle no longer grows, so a zero, negative or tiny step ends the
// ring instead of looping forever.
std::vector<ClockPoint> DialDots(double innerHeight, float divisions);

// The pixels of one dial dot, as offsets from its centre pixel: a filled disc whose
// diameter is the pen's width, centred on the middle of that pixel, so every pixel whose
// middle lies within half the width of it. Symmetric by construction and the same on
// every platform: for the dial's 3-pixel pen the 3 x 3 pixels around the centre, for a
// 1-pixel pen the centre alone.
std::vector<ClockPoint> DotFootprint(int penWidth);

// The free end of a hand showing value v of a turn of fullCircle; the other end is the
// centre.
ClockPoint HandEnd(double innerHeight, float value, float fullCircle);

// Everything one clock face shows for a time of day.
struct ClockDrawing {
    ClockPoint centre;
    std::vector<ClockPoint> dialDots;
    ClockPoint hourEnd;
    ClockPoint minuteEnd;
    ClockPoint secondEnd;
};

// hour 0..23, minute and second 0..59. The hour hand moves in whole hours only.
ClockDrawing ClockFaceGeometry(double innerHeight, int hour, int minute, int second);

}  // namespace quillmoor
