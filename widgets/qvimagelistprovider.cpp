// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvimagelistprovider.h"

#include <QPixmap>

TQvImageListProvider::TQvImageListProvider()
{
    // The lists are members, so the connections end with them.
    for (TQvImageList* list : {&m_small, &m_normal})
        QObject::connect(list, &TQvImageList::changed, list, [this] { m_images.clear(); });
    // The overlay lists clear only the overlay cache, so a change to them leaves the cached image
    // icons in place, and the other way round.
    for (TQvImageList* list : {&m_smallOverlays, &m_normalOverlays})
        QObject::connect(list, &TQvImageList::changed, list, [this] { m_overlays.clear(); });
}

TQvImageListProvider::~TQvImageListProvider() = default;

int TQvImageListProvider::addImage(const QIcon& icon)
{
    // Both sizes go in so that the small and normal images share an index. Only the small list's
    // index is returned, so the two line up only while both lists held the same count before the
    // add.
    m_normal.add(icon.pixmap(NormalSize).toImage());
    return m_small.add(icon.pixmap(SmallSize).toImage());
}

int TQvImageListProvider::addOverlay(const QIcon& icon)
{
    m_normalOverlays.add(icon.pixmap(NormalSize).toImage());
    return m_smallOverlays.add(icon.pixmap(SmallSize).toImage());
}

// Builds each icon on first request from the small image plus, when present, the normal one at the
// same index. QIcon then picks the size that fits the rect it is painted into.
QIcon TQvImageListProvider::combined(const TQvImageList& small, const TQvImageList& normal, int index, std::vector<QIcon>& cache)
{
    if (index < 0 || index >= small.count())
        return QIcon();
    // The cache follows the small list's count; any size mismatch refills it with null icons, e.g.
    // 3 cached entries for a list now holding 4 become 4 nulls.
    if (cache.size() != size_t(small.count()))
        cache.assign(size_t(small.count()), QIcon());
    QIcon& icon = cache[size_t(index)];
    // A null entry means not built yet. It is filled through the reference, so the cache keeps it.
    if (icon.isNull()) {
        icon.addPixmap(QPixmap::fromImage(small.image(index)));
        const QImage big = normal.image(index);
        // The normal list may lack this index; the icon then holds only the 16-pixel image.
        if (!big.isNull())
            icon.addPixmap(QPixmap::fromImage(big));
    }
    return icon;
}

QIcon TQvImageListProvider::image(int index) const
{
    return combined(m_small, m_normal, index, m_images);
}

QIcon TQvImageListProvider::overlay(int index) const
{
    return combined(m_smallOverlays, m_normalOverlays, index, m_overlays);
}
