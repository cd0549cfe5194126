// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "widgets/qvimagelist.h"
#include "widgets/qvimageprovider.h"

#include <vector>

// Item images for the views from the control set's own image lists: the small (16) and normal
// (32) images under the same indexes, the overlays likewise. For a form's few images and for
// tests; the shell's process-wide icon list is a provider of its own.
class TQvImageListProvider : public TQvImageProvider {
public:
    TQvImageListProvider();
    ~TQvImageListProvider() override;

    TQvImageList& smallImages() { return m_small; }
    TQvImageList& normalImages() { return m_normal; }
    TQvImageList& smallOverlays() { return m_smallOverlays; }
    TQvImageList& normalOverlays() { return m_normalOverlays; }

    // Adds the icon at both sizes; returns its image index.
    int addImage(const QIcon& icon);
    // Adds the overlay at both sizes; returns its overlay index.
    int addOverlay(const QIcon& icon);
    int imageCount() const { return m_small.count(); }
    int overlayCount() const { return m_smallOverlays.count(); }

    QIcon image(int index) const override;
    QIcon overlay(int index) const override;

private:
    static QIcon combined(const TQvImageList& small, const TQvImageList& normal, int index, std::vector<QIcon>& cache);

    TQvImageList m_small{QSize(SmallSize, SmallSize)};
    TQvImageList m_normal{QSize(NormalSize, NormalSize)};
    TQvImageList m_smallOverlays{QSize(SmallSize, SmallSize)};
    TQvImageList m_normalOverlays{QSize(NormalSize, NormalSize)};
    // The icons made from the lists, dropped whenever a list changes.
    mutable std::vector<QIcon> m_images;
    mutable std::vector<QIcon> m_overlays;
};
