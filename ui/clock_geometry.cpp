// The clock's arithmetic: see clock_geometry.h for the precisions that must be kept.
#include "ui/clock_geometry.h"

// own
#include "model/values.h"

// std
#include <cmath>

namespace quillmoor {

ClockScale ClockScaleFor(double innerHeight)
{
    const int h = Checked32(RoundHalfEven(innerHeight));
    const int c = h / 2;
    return {c, c - 5};
}

ClockPoint ClockPointAt(const ClockScale& scale, float angleDegrees)
{
    // 3.141592, not pi: at 60, 120, 240 and 300 degrees an offset is half the radius, and
    // on the usual radius of 25 the shortened constant decides which way 12.5 rounds.
    const double k = 3.141592 / 180;
    const double a = k * static_cast<double>(angleDegrees);
    const double negRadius = -static_cast<double>(scale.radius);
    const int dx = Checked32(RoundHalfEven(std::cos(a) * negRadius));
    const int dy = Checked32(RoundHalfEven(std::sin(a) * negRadius));
    return {scale.centre + dx, scale.centre + dy};
}

std::vector<ClockPoint> DialDots(double innerHeight, float divisions)
{
    const ClockScale scale = ClockScaleFor(innerHeight);
    // Single precision on purpose: with 7 divisions the float sum stays just below 360
    // and gives an eighth dot that a double sum would not.
    const float step = 360.0f / divisions;
    std::vector<ClockPoint> dots;
    for (float a = 0.0f; a <= 360.0f;) {
        dots.push_back(ClockPointAt(scale, a));
        const float next = a + step;
        if (!(next > a))
            break;
        a = next;
    }
    return dots;
}

std::vector<ClockPoint> DotFootprint(int penWidth)
{
    // Compared in quarters of a pixel's square: offset (dx, dy) is inside when
    // dx^2 + dy^2 <= (w / 2)^2, that is 4 (dx^2 + dy^2) <= w^2.
    const int w = penWidth < 1 ? 1 : penWidth;
    const int reach = w / 2;
    std::vector<ClockPoint> pixels;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            if (4 * (dx * dx + dy * dy) <= w * w)
                pixels.push_back({dx, dy});
        }
    }
    return pixels;
}

ClockPoint HandEnd(double innerHeight, float value, float fullCircle)
{
    // Each operation rounds to single precision, as the stored angle did.
    float a = 360.0f / fullCircle;
    a = a * value;
    a = a + 90.0f;
    return ClockPointAt(ClockScaleFor(innerHeight), a);
}

ClockDrawing ClockFaceGeometry(double innerHeight, int hour, int minute, int second)
{
    const ClockScale scale = ClockScaleFor(innerHeight);
    ClockDrawing drawing;
    drawing.centre = {scale.centre, scale.centre};
    drawing.dialDots = DialDots(innerHeight, kDialDivisions);
    drawing.hourEnd = HandEnd(innerHeight, static_cast<float>(hour), kHourHand.fullCircle);
    drawing.minuteEnd = HandEnd(innerHeight, static_cast<float>(minute), kMinuteHand.fullCircle);
    drawing.secondEnd = HandEnd(innerHeight, static_cast<float>(second), kSecondHand.fullCircle);
    return drawing;
}

}  // namespace quillmoor
