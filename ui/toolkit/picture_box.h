// A picture box used as a map tile: shows one picture at its own size in the top-left
// corner and reports a click (press and release inside the box). Pixel art is never
// smoothed: on a scaled screen the picture grows by nearest-neighbour only.
#pragma once

// Qt
#include <QPixmap>
#include <QWidget>

namespace quillmoor::toolkit {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return m_picture; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap m_picture;
    bool m_pressed = false;
};

}  // namespace quillmoor::toolkit
