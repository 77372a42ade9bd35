// Window geometry in twips, the unit the window's layout is designed in: 1440 per inch,
// so 15 per pixel at the design's 96 dots per inch. The pixels are the toolkit's logical
// ones, and an inch is the one the toolkit sizes fonts by: 1440 twips are as many pixels
// as the screen's logical dots per inch, so a text in points and the box it was designed
// for grow together. Where Qt scales a high-DPI screen itself the logical DPI stays 96 and
// nothing changes here; where it does not (QT_ENABLE_HIGHDPI_SCALING=0 with an X server
// set to 144 dpi) the fonts are 1.5 times as many pixels, and so is the layout.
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

// Twips per pixel at the design's 96 dots per inch.
inline constexpr double kTwipsPerPixel = 15.0;

// Twips per pixel now: 1440 over the logical dots per inch of the primary screen, rounded
// to whole dots as a widget rounds them for its font; kTwipsPerPixel without a screen.
double TwipsPerPixel();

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
