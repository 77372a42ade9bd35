// A picture box used as a map tile: shows one picture filling the box (at 96 dpi the box
// is the picture's own size) and reports a click (press and release inside the box).
// Pixel art is never smoothed: on a scaled screen, or in a box grown with the screen's
// dots per inch, the picture grows by nearest-neighbour only.
//
// For the keyboard and a screen reader: a box that takes the focus (its focus policy)
// draws a dotted frame while it has it, and Enter, Return or Space on it is a click; the
// arrow keys hand the focus to the box its stepper names for that direction, or keep it
// where the stepper names none (the edge of the map). Its
// accessible name is asked of its describer each time it is read, so that it always
// tells what the box shows now and costs nothing while nobody reads it.
#pragma once

// Qt
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

// std
#include <functional>

namespace quillmoor::toolkit {

// The picture at width x height pixels by nearest neighbour, each output row and column
// taking the source's that its place gives, counted from the nearer edge: the first and
// the last source row (and column) get the same number of pixels, so a tile's one-pixel
// border is equally thick all round at any scale (at 1.5, two pixels each, where plain
// scaling gives one at the top and two at the bottom).
QImage ScaledEvenly(const QImage& picture, int width, int height);

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return m_picture; }

    using Describer = std::function<QString(const PictureBox&)>;
    void setDescriber(Describer describer) { m_describer = std::move(describer); }
    const Describer& describer() const { return m_describer; }

    // The box that an arrow key (Qt::Key_Left, _Right, _Up, _Down) moves the focus to from
    // this one; nullptr keeps it here. It is asked from the key's handler: it must not
    // throw. Without a stepper the arrow keys pass on to the parent as usual.
    using Stepper = std::function<PictureBox*(const PictureBox&, Qt::Key)>;
    void setStepper(Stepper stepper) { m_stepper = std::move(stepper); }
    const Stepper& stepper() const { return m_stepper; }
    // What the box shows, in words: its describer's text, or its accessible name.
    QString description() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPixmap m_picture;
    Describer m_describer;
    Stepper m_stepper;
    bool m_pressed = false;
};

}  // namespace quillmoor::toolkit
