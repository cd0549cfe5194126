// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "qvbutton.h"

#include <QBitmap>
#include <QPixmap>
#include <QShortcut>

TQvButton::TQvButton(QWidget* parent)
    : QPushButton(parent)
{
    resize(75, 25);
    setAutoDefault(false);
}

void TQvButton::setHotTrack(bool on)
{
    m_hotTrack = on;
}

void TQvButton::setFrameColor(const QColor& color)
{
    m_frameColor = color;
}

void TQvButton::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Button, color);
    setPalette(pal);
}

void TQvButton::setCancel(bool on)
{
    if (m_cancel == on)
        return;
    m_cancel = on;
    if (on) {
        m_cancelShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window());
        m_cancelShortcut->setContext(Qt::WindowShortcut);
        connect(m_cancelShortcut, &QShortcut::activated, this, [this] {
            if (isEnabled())
                click();
        });
    } else {
        delete m_cancelShortcut;
        m_cancelShortcut = nullptr;
    }
}

TQvBitBtn::TQvBitBtn(QWidget* parent)
    : TQvButton(parent)
{
}

void TQvBitBtn::setGlyph(const QImage& glyph)
{
    m_glyph = glyph;
    if (glyph.height() > 0 && glyph.width() % glyph.height() == 0) {
        const int n = glyph.width() / glyph.height();
        m_numGlyphs = (n >= 1 && n <= 4) ? n : 1;
    }
    updateIcon();
}

void TQvBitBtn::setNumGlyphs(int n)
{
    m_numGlyphs = qBound(1, n, 4);
    updateIcon();
}

void TQvBitBtn::updateIcon()
{
    if (m_glyph.isNull()) {
        setIcon(QIcon());
        return;
    }
    const int cell = m_glyph.width() / m_numGlyphs;
    QImage normal = m_glyph.copy(0, 0, cell, m_glyph.height()).convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = m_glyph.pixel(0, m_glyph.height() - 1);
    for (int y = 0; y < normal.height(); ++y)
        for (int x = 0; x < normal.width(); ++x)
            if ((normal.pixel(x, y) & 0xFFFFFF) == (transparent & 0xFFFFFF))
                normal.setPixel(x, y, 0);
    setIcon(QIcon(QPixmap::fromImage(normal)));
    setIconSize(normal.size());
}
