// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvedit.h"

#include <QPainter>

TQvEdit::TQvEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

TQvEdit::~TQvEdit() = default;

void TQvEdit::setCtl3D(bool on)
{
    if (m_ctl3D == on)
        return;
    m_ctl3D = on;
    // The flat border is ours: the style draws no frame and the text keeps clear of the line.
    setFrame(on);
    setContentsMargins(on ? QMargins() : QMargins(1, 1, 1, 1));
    update();
}

QColor TQvEdit::borderColor() const
{
    return palette().color(QPalette::Shadow);
}

void TQvEdit::paintEvent(QPaintEvent* event)
{
    if (m_ctl3D) {
        QLineEdit::paintEvent(event);
        return;
    }
    {
        // Some styles round the corners of a frameless panel; the flat edit is square.
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Base));
    }
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setPen(borderColor());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
