// The tile pictures from the embedded resource (see image_list.h).
#include "ui/toolkit/image_list.h"

// own
#include "model/failure.h"

// Qt
#include <QString>

namespace quillmoor::toolkit {

ImageList::ImageList() = default;

const std::array<QPixmap, ImageList::kCount>& ImageList::pictures() const
{
    if (!m_loaded) {
        for (int i = 0; i < kCount; ++i)
            m_pictures[static_cast<size_t>(i)] = QPixmap(QStringLiteral(":/tiles/tile_%1.png").arg(i + 1, 2, 10, QLatin1Char('0')));
        m_loaded = true;
    }
    return m_pictures;
}

const QPixmap& ImageList::Picture(int number) const
{
    if (number < 1 || number > kCount)
        Raise(desc::kSubscriptOutOfRange);
    return pictures()[static_cast<size_t>(number - 1)];
}

int ImageList::NumberOf(const QPixmap& picture) const
{
    if (picture.isNull())
        return 0;
    // Pixmaps loaded from the same file share their data (Qt's pixmap cache), so a
    // picture of another list counts as ours too: the comparison needs ours loaded.
    const auto& ours = pictures();
    for (int i = 0; i < kCount; ++i) {
        if (ours[static_cast<size_t>(i)].cacheKey() == picture.cacheKey())
            return i + 1;
    }
    return 0;
}

QPixmap WindowIcon()
{
    return QPixmap(QStringLiteral(":/tiles/icon.png"));
}

QIcon WindowIcons()
{
    QIcon icon(WindowIcon());
    for (const int size : {24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/tiles/icon_%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace quillmoor::toolkit
