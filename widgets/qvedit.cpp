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

TQvEdit::LookOption TQvEdit::lookOption() const
{
    LookOption o;
    o.size = size();
    o.ctl3D = m_ctl3D;
    o.base = palette().color(QPalette::Base);
    o.border = borderColor();
    return o;
}

TQvEdit::Look TQvEdit::look(const LookOption& o)
{
    Look look;
    if (o.ctl3D)
        return look;
    look.background = o.base;
    if (o.size.width() > 0 && o.size.height() > 0)
        look.border = QRect(QPoint(0, 0), o.size);
    look.borderColor = o.border;
    return look;
}

void TQvEdit::paintEvent(QPaintEvent* event)
{
    const Look look = TQvEdit::look(lookOption());
    if (look.background) {
        // Some styles round the corners of a frameless panel; the flat edit is square.
        QPainter painter(this);
        painter.fillRect(rect(), *look.background);
    }
    QLineEdit::paintEvent(event);
    const QRect r = look.border;
    if (r.isEmpty())
        return;
    QPainter painter(this);
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), look.borderColor);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), look.borderColor);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), look.borderColor);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), look.borderColor);
}
