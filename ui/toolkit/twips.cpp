// Twips geometry kept beside the pixel geometry of each widget (see twips.h).
#include "ui/toolkit/twips.h"

// Qt
#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>

// std
#include <cmath>

namespace quillmoor::toolkit {

namespace {

constexpr const char* kTwipsProperty = "quillmoorTwips";

int ToPixels(double twips, double perPixel)
{
    return static_cast<int>(std::lround(twips / perPixel));
}

QRect PixelRect(const TwipsRect& r)
{
    const double perPixel = TwipsPerPixel();
    return QRect(ToPixels(r.left, perPixel), ToPixels(r.top, perPixel), ToPixels(r.width, perPixel),
                 ToPixels(r.height, perPixel));
}

}  // namespace

double TwipsPerPixel()
{
    // The dots per inch that a widget turns its font's points into pixels by: its
    // screen's logical ones, rounded; the window is made on the primary screen.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return kTwipsPerPixel;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return kTwipsPerPixel;
    const int dpi = qRound(screen->logicalDotsPerInchY());
    return dpi > 0 ? 1440.0 / dpi : kTwipsPerPixel;
}

int TwipsToPixels(double twips)
{
    return ToPixels(twips, TwipsPerPixel());
}

void SetTwipsGeometry(QWidget* widget, const TwipsRect& rect)
{
    widget->setGeometry(PixelRect(rect));
    widget->setProperty(kTwipsProperty, QRectF(rect.left, rect.top, rect.width, rect.height));
}

TwipsRect TwipsGeometry(const QWidget* widget)
{
    const QVariant stored = widget->property(kTwipsProperty);
    if (stored.isValid()) {
        const QRectF r = stored.toRectF();
        const TwipsRect twips{r.x(), r.y(), r.width(), r.height()};
        // Only while the widget still sits where the twips put it.
        if (PixelRect(twips) == widget->geometry())
            return twips;
    }
    const QRect g = widget->geometry();
    const double perPixel = TwipsPerPixel();
    return TwipsRect{g.x() * perPixel, g.y() * perPixel, g.width() * perPixel, g.height() * perPixel};
}

void SetTwipsTop(QWidget* widget, double top)
{
    TwipsRect r = TwipsGeometry(widget);
    r.top = top;
    SetTwipsGeometry(widget, r);
}

double TwipsLeft(const QWidget* widget)
{
    return TwipsGeometry(widget).left;
}

double TwipsTop(const QWidget* widget)
{
    return TwipsGeometry(widget).top;
}

double TwipsWidth(const QWidget* widget)
{
    return TwipsGeometry(widget).width;
}

double TwipsHeight(const QWidget* widget)
{
    return TwipsGeometry(widget).height;
}

double WindowOuterTwipsWidth(const QWidget* window)
{
    return window->frameGeometry().width() * TwipsPerPixel();
}

}  // namespace quillmoor::toolkit
