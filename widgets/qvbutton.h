// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QColor>
#include <QImage>
#include <QPushButton>

class QShortcut;

// Framed push button of the program's forms. The cancel button is clicked by Esc anywhere in
// its window.
class TQvButton : public QPushButton {
    Q_OBJECT
public:
    explicit TQvButton(QWidget* parent = nullptr);

    bool hotTrack() const { return m_hotTrack; }
    void setHotTrack(bool on);
    QColor frameColor() const { return m_frameColor; }
    void setFrameColor(const QColor& color);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool cancel() const { return m_cancel; }
    void setCancel(bool on);

private:
    bool m_hotTrack = false;
    QColor m_frameColor;
    QColor m_color;
    bool m_cancel = false;
    QShortcut* m_cancelShortcut = nullptr;
};

// Framed button with a glyph of NumGlyphs cells side by side (normal, disabled, ...); the
// colour of the bottom-left pixel is transparent.
class TQvBitBtn : public TQvButton {
    Q_OBJECT
public:
    explicit TQvBitBtn(QWidget* parent = nullptr);

    const QImage& glyph() const { return m_glyph; }
    void setGlyph(const QImage& glyph);
    int numGlyphs() const { return m_numGlyphs; }
    void setNumGlyphs(int n);

private:
    void updateIcon();

    QImage m_glyph;
    int m_numGlyphs = 1;
};
