// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvimagelist.h"

#include <cmath>

TQvImageList::TQvImageList(const QSize& imageSize, QObject* parent)
    : QObject(parent)
    , m_size(imageSize.expandedTo(QSize(1, 1)))
{
}

TQvImageList::~TQvImageList() = default;

QImage TQvImageList::fitted(const QImage& image) const
{
    QImage converted = image.convertToFormat(QImage::Format_ARGB32);
    // A null image is stored as null and still takes an index. Scaling ignores the aspect ratio,
    // so a 32 x 16 image is squeezed to 16 x 16.
    if (!converted.isNull() && converted.size() != m_size)
        converted = converted.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return converted;
}

int TQvImageList::add(const QImage& image)
{
    m_images.push_back(fitted(image));
    emit changed();
    // After the push_back, the new image's index is count() - 1.
    return count() - 1;
}

void TQvImageList::replace(int index, const QImage& image)
{
    if (index < 0 || index >= count())
        return;
    m_images[size_t(index)] = fitted(image);
    emit changed();
}

void TQvImageList::clear()
{
    if (m_images.empty())
        return;
    m_images.clear();
    emit changed();
}

QImage TQvImageList::image(int index) const
{
    if (index < 0 || index >= count())
        return QImage();
    return m_images[size_t(index)];
}

QImage TQvImageList::greyed(const QImage& image)
{
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb p = line[x];
            const long l = std::lround(0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p));
            // Black maps to 96 and white (l 255) to 96 + 127 = 223, so every grey falls between 96
            // and 223.
            const int v = int(96 + std::lround(l * 127.0 / 255.0));
            line[x] = qRgba(v, v, v, qAlpha(p));
        }
    }
    return grey;
}
