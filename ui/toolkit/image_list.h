// The image list of the map tiles: the 16 pictures of 20 x 20 pixels, addressed by their
// 1-based number (see ui/tiles/draw_tiles.py for what each shows). Loaded once from the
// embedded resource, when a picture is first asked for: the window starts with no map, so
// the pictures wait for the first replay opened.
#pragma once

// Qt
#include <QIcon>
#include <QPixmap>

// std
#include <array>

namespace quillmoor::toolkit {

class ImageList {
public:
    static constexpr int kCount = 16;
    static constexpr int kSize = 20;

    ImageList();

    // The picture with that number; raises "Subscript out of range" outside 1..16.
    const QPixmap& Picture(int number) const;
    // The number of a picture taken from this list; 0 for any other picture.
    int NumberOf(const QPixmap& picture) const;

private:
    // The pictures, decoded on the first call of Picture or NumberOf; from then on they
    // keep their cache keys.
    const std::array<QPixmap, kCount>& pictures() const;

    mutable std::array<QPixmap, kCount> m_pictures;
    mutable bool m_loaded = false;
};

// The window icon, 16 x 16 pixels in 16 colours.
QPixmap WindowIcon();

// The window icon at every size drawn (16 to 256 pixels, the 16 x 16 picture scaled up
// pixel by pixel), so that the window manager and the task bar pick the best one.
QIcon WindowIcons();

}  // namespace quillmoor::toolkit
