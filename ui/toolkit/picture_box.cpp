// The tile picture box: unsmoothed drawing and the click (see picture_box.h).
#include "ui/toolkit/picture_box.h"

// Qt
#include <QMouseEvent>
#include <QPainter>

namespace quillmoor::toolkit {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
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

void PictureBox::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(0, 0, m_picture);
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
