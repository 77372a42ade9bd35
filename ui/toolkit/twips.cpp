// Twips geometry kept beside the pixel geometry of each widget (see twips.h).
#include "ui/toolkit/twips.h"

// Qt
#include <QVariant>
#include <QWidget>

// std
#include <cmath>

namespace quillmoor::toolkit {

namespace {

constexpr const char* kTwipsProperty = "quillmoorTwips";

QRect PixelRect(const TwipsRect& r)
{
    return QRect(TwipsToPixels(r.left), TwipsToPixels(r.top), TwipsToPixels(r.width), TwipsToPixels(r.height));
}

}  // namespace

int TwipsToPixels(double twips)
{
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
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
    return TwipsRect{g.x() * kTwipsPerPixel, g.y() * kTwipsPerPixel, g.width() * kTwipsPerPixel,
                     g.height() * kTwipsPerPixel};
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
    return window->frameGeometry().width() * kTwipsPerPixel;
}

}  // namespace quillmoor::toolkit
