// The tile picture box: unsmoothed drawing and the click (see picture_box.h).
#include "ui/toolkit/picture_box.h"

// Qt
#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionFocusRect>

// std
#include <cmath>
#include <cstdint>

namespace quillmoor::toolkit {

namespace {

// A tile as a screen reader sees it: a button named by what it shows, whose press is a
// click.
class PictureBoxAccessible : public QAccessibleWidget {
public:
    explicit PictureBoxAccessible(PictureBox* box) : QAccessibleWidget(box, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return box()->description();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            emit box()->clicked();
    }

private:
    PictureBox* box() const { return static_cast<PictureBox*>(widget()); }
};

QAccessibleInterface* PictureBoxAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(PictureBox::staticMetaObject.className()) && object && object->isWidgetType())
        return new PictureBoxAccessible(static_cast<PictureBox*>(object));
    return nullptr;
}

}  // namespace

QImage ScaledEvenly(const QImage& picture, int width, int height)
{
    if (picture.isNull() || width <= 0 || height <= 0)
        return QImage();
    // The source index of output index d out of n, for a source of size m: from the
    // start in the first half, from the end in the second, so both ends match.
    const auto source = [](int d, int n, int m) {
        if (d < n / 2)
            return static_cast<int>(static_cast<int64_t>(d) * m / n);
        return m - 1 - static_cast<int>(static_cast<int64_t>(n - 1 - d) * m / n);
    };
    const QImage from = picture.convertToFormat(QImage::Format_ARGB32);
    QImage out(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(from.constScanLine(source(y, height, from.height())));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = in[source(x, width, from.width())];
    }
    return out;
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    // Installed once, before the first box can be asked for.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(PictureBoxAccessibleFactory);
        return true;
    }();
    (void)factoryInstalled;
    // Background in the system window colours, as a tile shows before it gets a picture.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setForegroundRole(QPalette::Text);
}

void PictureBox::setPicture(const QPixmap& picture)
{
    // The same picture again (the image list's own, shared) changes nothing on screen: no
    // repaint, so a drawing of the map repaints only the tiles whose picture changed.
    if (picture.cacheKey() == m_picture.cacheKey())
        return;
    m_picture = picture;
    update();
}

QString PictureBox::description() const
{
    return m_describer ? m_describer(*this) : accessibleName();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        const qreal scale = devicePixelRatioF();
        // The box in device pixels: the picture's own size at 96 dpi, more where the
        // layout has grown with the screen's dots per inch (a 300-twip tile is 30 pixels
        // at 144 dpi) or the screen is scaled.
        const QSize device(qRound(width() * scale), qRound(height() * scale));
        const QSizeF logical = QSizeF(m_picture.size()) / m_picture.devicePixelRatio();
        if (device == m_picture.size()) {
            painter.drawPixmap(0, 0, m_picture);
        } else if (scale == std::floor(scale) && logical == QSizeF(size())) {
            // A whole scale of a box of the picture's size: the painter doubles (triples)
            // each pixel itself, unsmoothed.
            painter.drawPixmap(0, 0, m_picture);
        } else {
            // Any other size: the picture scaled evenly to the box in whole device pixels,
            // kept once for all the boxes showing the same picture at the same size.
            const QString key = QStringLiteral("quillmoor-tile-%1-%2x%3@%4")
                                    .arg(m_picture.cacheKey())
                                    .arg(device.width())
                                    .arg(device.height())
                                    .arg(scale);
            QPixmap scaled;
            if (!QPixmapCache::find(key, &scaled)) {
                scaled = QPixmap::fromImage(ScaledEvenly(m_picture.toImage(), device.width(), device.height()));
                scaled.setDevicePixelRatio(scale);
                QPixmapCache::insert(key, scaled);
            }
            painter.drawPixmap(0, 0, scaled);
        }
    }
    // The keyboard's place on the map: the style's focus frame, inside the tile's border.
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void PictureBox::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && !event->isAutoRepeat()
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        emit clicked();
        return;
    }
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (arrow && m_stepper && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Taken at the edge too: the focus stays on the map instead of the key going on
        // to the window.
        event->accept();
        PictureBox* next = m_stepper(*this, static_cast<Qt::Key>(key));
        if (next && next != this && next->isVisible() && next->isEnabled() && next->focusPolicy() != Qt::NoFocus)
            next->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget::keyPressEvent(event);
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

}  // namespace quillmoor::toolkit
