// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QImage>
#include <QObject>
#include <QSize>

#include <vector>

// An ordered list of images of one size, shown by index; the buttons that show them keep a
// pointer and repaint on changed(). An image added in another size is scaled to the list's.
// greyed() is how the list draws an image for a disabled control that has no image of its own.
class TQvImageList : public QObject {
    Q_OBJECT
public:
    explicit TQvImageList(const QSize& imageSize, QObject* parent = nullptr);
    ~TQvImageList() override;

    QSize imageSize() const { return m_size; }
    int count() const { return int(m_images.size()); }
    // Returns the new image's index.
    int add(const QImage& image);
    // Out-of-range indexes are ignored.
    void replace(int index, const QImage& image);
    void clear();
    // A null image for an index outside the list.
    QImage image(int index) const;

    // The image in grey, lightened towards the middle of the scale, alpha kept: each pixel's
    // luminance l (0.299 r + 0.587 g + 0.114 b, rounded) becomes 96 + l * 127 / 255, rounded.
    static QImage greyed(const QImage& image);

signals:
    void changed();

private:
    QImage fitted(const QImage& image) const;

    QSize m_size;
    std::vector<QImage> m_images;
};
