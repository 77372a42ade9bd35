// The clock face widget: applies the clock geometry to a kept image of the inner area.
#include "ui/clock_face.h"

// own
#include "ui/clock_geometry.h"

// Qt
#include <QPainter>
#include <QPen>

namespace quillmoor {

namespace {

QColor ToQColor(const ClockColour& colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

QPoint ToQPoint(const ClockPoint& point)
{
    return QPoint(point.x, point.y);
}

// Plain pixels like the classic picture box: no antialiasing, round ends as a wide
// system pen has them.
void PreparePainter(QPainter& painter, int width, const QColor& colour)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
}

}  // namespace

ClockFace::ClockFace(QWidget* parent)
    : QFrame(parent)
{
    // A plain panel keeps the border at exactly lineWidth pixels whatever the style,
    // which the inner height, and so the whole geometry, depends on.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setBackgroundRole(QPalette::HighlightedText);
    setAutoFillBackground(true);
    fitCanvas();
}

QColor ClockFace::backgroundColour() const
{
    return palette().color(QPalette::HighlightedText);
}

int ClockFace::innerHeight() const
{
    return contentsRect().height();
}

void ClockFace::fitCanvas()
{
    // An image needs at least one pixel, even for a face too small to have an inside.
    const QSize size = contentsRect().size().expandedTo(QSize(1, 1));
    if (m_canvas.size() == size)
        return;
    QImage grown(size, QImage::Format_RGB32);
    grown.fill(backgroundColour());
    if (!m_canvas.isNull()) {
        // A resize keeps what is drawn; only a clear removes it.
        QPainter painter(&grown);
        painter.drawImage(QPoint(0, 0), m_canvas);
    }
    m_canvas = grown;
}

void ClockFace::clear()
{
    fitCanvas();
    m_canvas.fill(backgroundColour());
    m_marks.clear();
    update();
}

void ClockFace::DrawDial(float n, int w, const QColor& colour)
{
    fitCanvas();
    // Each dot is set pixel by pixel from its footprint: a rasterised ellipse of this size
    // lands half a pixel off, and differently from one paint engine to the next.
    const std::vector<ClockPoint> footprint = DotFootprint(w);
    const QRect inside = m_canvas.rect();
    const QRgb rgb = colour.rgb();
    for (const ClockPoint& dot : DialDots(innerHeight(), n)) {
        const QPoint centre = ToQPoint(dot);
        for (const ClockPoint& offset : footprint) {
            const QPoint pixel = centre + ToQPoint(offset);
            if (inside.contains(pixel))
                m_canvas.setPixel(pixel, rgb);
        }
        m_marks.append({ClockMark::Kind::Dot, centre, centre, w, colour});
    }
    update();
}

void ClockFace::DrawHand(float v, float m, int w, const QColor& colour)
{
    fitCanvas();
    const int c = ClockScaleFor(innerHeight()).centre;
    const QPoint from(c, c);
    const QPoint to = ToQPoint(HandEnd(innerHeight(), v, m));
    QPainter painter(&m_canvas);
    PreparePainter(painter, w, colour);
    painter.drawLine(from, to);
    m_marks.append({ClockMark::Kind::Line, from, to, w, colour});
    update();
}

void ClockFace::showTime(int hour, int minute, int second)
{
    showDial();
    showHands(hour, minute, second);
}

void ClockFace::showDial()
{
    clear();
    DrawDial(kDialDivisions, kDialPen.width, ToQColor(kDialPen.colour));
}

void ClockFace::showHands(int hour, int minute, int second)
{
    // Later shapes lie on top: the second hand is drawn last.
    DrawHand(static_cast<float>(hour), kHourHand.fullCircle, kHourHand.pen.width,
             ToQColor(kHourHand.pen.colour));
    DrawHand(static_cast<float>(minute), kMinuteHand.fullCircle, kMinuteHand.pen.width,
             ToQColor(kMinuteHand.pen.colour));
    DrawHand(static_cast<float>(second), kSecondHand.fullCircle, kSecondHand.pen.width,
             ToQColor(kSecondHand.pen.colour));
}

void ClockFace::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);  // the border
    fitCanvas();
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), m_canvas);
}

}  // namespace quillmoor
