// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvcustompanel.h"

#include "widgets/qvsyscolor.h"

#include <QPainter>

TQvCustomPanel::TQvCustomPanel(QWidget* parent)
    : QWidget(parent)
{
}

TQvCustomPanel::~TQvCustomPanel() = default;

QColor TQvCustomPanel::color() const
{
    // Without a colour of its own the panel uses the system button face of the current palette, so
    // it follows palette changes until setColor() is called.
    return m_color.value_or(qv::sysColor(palette(), qv::clBtnFace));
}

void TQvCustomPanel::setColor(const QColor& color)
{
    // An empty optional never equals a colour, so the first setColor() always goes through, even
    // when it matches the button face.
    if (m_color == color)
        return;
    m_color = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    update();
}

void TQvCustomPanel::resetColor()
{
    if (!m_color)
        return;
    m_color.reset();
    // A default palette takes back the window colour setColor() put in, so children stop seeing
    // the old colour as their parent's background.
    setPalette(QPalette());
    update();
}

void TQvCustomPanel::setBorderWidth(int width)
{
    width = qMax(0, width);
    if (m_borderWidth == width)
        return;
    m_borderWidth = width;
    // Layouts keep children inside the contents margins, which leaves the border band clear of
    // them.
    setContentsMargins(width, width, width, width);
    update();
}

QRect TQvCustomPanel::clientRect() const
{
    return rect().adjusted(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
}

void TQvCustomPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The border band is filled too; it is blank only in that no child sits on it.
    painter.fillRect(rect(), color());
}
