// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <initializer_list>
#include <string>

// Helpers for reading the pixels of rendered widgets.
namespace qvtest {

inline std::string hex(const QColor& color)
{
    return color.name().toStdString();
}

inline std::string at(const QImage& image, int x, int y)
{
    return hex(QColor(image.pixel(x, y)));
}

// Renders `widget` (and its children) over a plain `background`, so pixels the widget leaves
// alone show that colour.
inline QImage render(QWidget* widget, const QColor& background)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(background);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Bounding box of the pixels in `area` that are darker than `threshold` in every channel.
inline QRect darkPixels(const QImage& image, const QRect& area, int threshold)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c(image.pixel(x, y));
            if (c.red() < threshold && c.green() < threshold && c.blue() < threshold)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

// Bounding box of the pixels in `area` that have none of the `plain` colours: where something
// else (text, usually) was drawn.
inline QRect inkBox(const QImage& image, const QRect& area, std::initializer_list<QColor> plain)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y) & RGB_MASK;
            if (std::none_of(plain.begin(), plain.end(), [&](const QColor& c) { return (c.rgb() & RGB_MASK) == pixel; }))
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

// Smallest channel value among the pixels of `area`.
inline int darkest(const QImage& image, const QRect& area)
{
    int least = 255;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c(image.pixel(x, y));
            least = std::min({least, c.red(), c.green(), c.blue()});
        }
    return least;
}

// Sends a synthetic mouse event: a left press, a move with the left button held, or a release.
inline void mouse(QWidget* widget, QEvent::Type type, const QPoint& pos)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

inline void enter(QWidget* widget)
{
    const QPointF pos(widget->width() / 2.0, widget->height() / 2.0);
    QEnterEvent event(pos, pos, widget->mapToGlobal(pos));
    QCoreApplication::sendEvent(widget, &event);
}

inline void leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

// A shown, active top-level window, for tests that need the keyboard focus.
class Window : public QWidget {
public:
    Window()
    {
        resize(320, 200);
        QFont small(QStringLiteral("MS Sans Serif"));
        small.setPixelSize(11);
        setFont(small);
    }
    bool showActive()
    {
        show();
        activateWindow();
        return QTest::qWaitForWindowActive(this);
    }
};

} // namespace qvtest
