// Drawing of the captioned frame (see frame.h).
#include "ui/toolkit/frame.h"

// Qt
#include <QPainter>

namespace quillmoor::toolkit {

Frame::Frame(const QString& caption, QWidget* parent) : QWidget(parent), m_caption(caption) {}

void Frame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics fm(font());
    const int top = fm.height() / 2;
    const QRect edge(0, top, width() - 2, height() - top - 2);
    // Etched: a dark line with a light one one pixel below and right of it.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(edge.translated(1, 1));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(edge);
    if (m_caption.isEmpty())
        return;
    const int textWidth = fm.horizontalAdvance(m_caption);
    const QRect textRect(6, 0, textWidth + 4, fm.height());
    painter.fillRect(textRect, palette().color(QPalette::Window));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignCenter, m_caption);
}

}  // namespace quillmoor::toolkit
