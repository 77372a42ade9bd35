// The clock face of the status display (pHod): a sunken picture box that draws the
// 24-hour dial and the three hands where clock_geometry.h says.
//
// The face keeps its drawing until the next clear(): everything is drawn into an image
// of the inner area, and paintEvent only copies that image. Coordinates and the inner
// height S are pixels of the inner area (inside the 2-pixel border), so a 65 x 65 pixel
// face has S = 61.
#pragma once

// Qt
#include <QColor>
#include <QFrame>
#include <QImage>
#include <QList>
#include <QPoint>

namespace quillmoor {

// One shape drawn since the last clear: a dial dot (the disc of DotFootprint around
// `from`, `to` equal)
// or a hand from the centre to its end.
struct ClockMark {
    enum class Kind { Dot, Line };
    Kind kind = Kind::Dot;
    QPoint from;
    QPoint to;
    int width = 1;
    QColor colour;
    friend bool operator==(const ClockMark&, const ClockMark&) = default;
};

class ClockFace : public QFrame {
    Q_OBJECT

public:
    explicit ClockFace(QWidget* parent = nullptr);

    // Fills the inner area with the background and forgets the marks.
    void clear();

    // The ring of dots for n divisions, with pen width w pixels.
    void DrawDial(float n, int w, const QColor& colour);

    // One hand showing value v of a turn of m, with pen width w pixels.
    void DrawHand(float v, float m, int w, const QColor& colour);

    // The whole face for a time of day: showDial, then showHands.
    void showTime(int hour, int minute, int second);

    // The face without hands: clear, then the ring of 24 dots.
    void showDial();

    // The hour hand (whole hours, one turn a day), the minute and the second hand, each
    // on top of the one before.
    void showHands(int hour, int minute, int second);

    // S: the height of the inner area in pixels.
    int innerHeight() const;

    // What has been drawn since the last clear, in drawing order.
    const QList<ClockMark>& drawnMarks() const { return m_marks; }

    // The kept drawing, one image pixel per inner-area pixel.
    const QImage& canvas() const { return m_canvas; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor backgroundColour() const;
    // The inner area may have changed size since the last drawing (a hidden widget gets
    // its resize event only when shown), so every use checks the canvas first.
    void fitCanvas();

    QImage m_canvas;
    QList<ClockMark> m_marks;
};

}  // namespace quillmoor
