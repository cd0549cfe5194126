// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "qvlabel.h"

#include <QEvent>

TQvLabel::TQvLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void TQvLabel::setCaption(const QString& caption)
{
    if (caption == text())
        return;
    setText(caption);
    fitToCaption();
}

void TQvLabel::setAutoSize(bool on)
{
    if (m_autoSize == on)
        return;
    m_autoSize = on;
    fitToCaption();
}

void TQvLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToCaption();
}

void TQvLabel::fitToCaption()
{
    if (!m_autoSize)
        return;
    const QSize size = fontMetrics().size(Qt::TextShowMnemonic, text());
    const int right = geometry().right();
    if (alignment() & Qt::AlignRight)
        setGeometry(right - size.width() + 1, y(), size.width(), size.height());
    else
        resize(size);
}
