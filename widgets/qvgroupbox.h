// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QColor>
#include <QWidget>

#include <optional>
#include <vector>

// Captioned frame that groups controls. With gsFlat (the default) it is filled with color() and
// shows a thin frame in frameColor() with its four corner pixels cut inwards, its top line
// half a text line down, and the caption cut into that line 8 pixels from the left edge (from
// the right edge when reading right to left), grey while the box is disabled. gsStandard draws
// the classic etched frame instead.
//
// Client area: contentsRect() is the box less the caption font's text height at the top and
// 1 pixel on every side (2 with gsStandard); layouts and filled children use it. Children
// placed by hand keep coordinates relative to the box itself.
//
// The caption's accelerator ("&" before a letter) moves the focus to the first control inside
// the box in tab order. Created 185 x 105.
class TQvGroupBox : public QWidget {
    Q_OBJECT
public:
    enum TGroupStyle { gsStandard, gsFlat };
    Q_ENUM(TGroupStyle)

    explicit TQvGroupBox(QWidget* parent = nullptr);
    ~TQvGroupBox() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString caption() const { return m_title; }
    void setCaption(const QString& caption) { setTitle(caption); }
    // Horizontal placement of the caption inside its own rectangle.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    TGroupStyle groupStyle() const { return m_groupStyle; }
    void setGroupStyle(TGroupStyle style);
    // The button face (the palette's window colour) unless one was set; children see it as
    // their parent's colour.
    QColor color() const;
    void setColor(const QColor& color);
    // The system's button shadow unless one was set.
    QColor flatColor() const;
    void setFlatColor(const QColor& color);
    void resetFlatColor();
    // Lightens flatColor() by this amount for the frame; a negative value darkens, 0 keeps it.
    int flatColorAdjustment() const { return m_flatColorAdjustment; }
    void setFlatColorAdjustment(int adjustment);
    // flatColor() adjusted: the colour the flat frame is drawn in.
    QColor frameColor() const;

    // Pure client-area rule for a box of `size` whose caption font is `textHeight` high.
    static QRect clientRect(const QSize& size, int textHeight, TGroupStyle style);
    // Row of the frame's top line for a caption font `textHeight` high.
    static int frameTop(int textHeight) { return textHeight / 2 - 1; }
    // Where the caption is cut into the top line.
    QRect captionRect() const;

    // Everything the look depends on, as the box's state gives it.
    struct LookOption {
        QSize size;
        int textHeight = 0; // of the caption font, which places the top line
        QString title;
        QFont font;
        int flags = 0;      // single line, alignment and accelerator marks of the caption
        bool rightToLeft = false;
        bool enabled = true;
        TGroupStyle style = gsFlat;
        QColor color;
        QColor frame;       // the flat frame's colour
        QColor text;
        QColor grayText;
        QColor dark;        // the etched frame of gsStandard
        QColor light;
    };
    struct Look {
        QColor background;             // fills the whole box
        std::vector<QRect> frameRects; // the flat frame: four lines and four corner pixels
        QColor frameColor;
        QRect outlines[2];             // the etched frame: two one-pixel outlines
        QColor outlineColors[2];
        QRect caption;                 // filled with the background, the caption drawn in it
        QColor captionColor;
        int flags = 0;
    };
    static Look look(const LookOption& option);
    LookOption lookOption() const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateClientArea();
    void focusFirstChild();
    int textFlags() const;

    QString m_title;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    TGroupStyle m_groupStyle = gsFlat;
    std::optional<QColor> m_flatColor;
    int m_flatColorAdjustment = 30;
    int m_shortcutId = 0;
};
