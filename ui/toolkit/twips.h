// Window geometry in twips, the unit the window's layout is designed in: 1440 per inch,
// 15 per device-independent pixel (Qt scales those pixels for high-DPI screens itself).
//
// A widget placed through these functions remembers the twips it was given, so a position
// read back is the one set (fractional values included), not the whole pixels the screen
// shows. Once the widget is moved by other means its pixels count again. Always place
// window controls through these functions, never with QWidget::setGeometry directly.
#pragma once

// Qt
#include <QRectF>

class QWidget;

namespace quillmoor::toolkit {

inline constexpr double kTwipsPerPixel = 15.0;

// Whole pixels for a length or position in twips, rounded to the nearest.
int TwipsToPixels(double twips);

// Left, top, width, height in twips.
struct TwipsRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

void SetTwipsGeometry(QWidget* widget, const TwipsRect& rect);
TwipsRect TwipsGeometry(const QWidget* widget);
void SetTwipsTop(QWidget* widget, double top);

double TwipsLeft(const QWidget* widget);
double TwipsTop(const QWidget* widget);
double TwipsWidth(const QWidget* widget);
double TwipsHeight(const QWidget* widget);

// A top-level window's outer width, frame included, in twips.
double WindowOuterTwipsWidth(const QWidget* window);

}  // namespace quillmoor::toolkit
