// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QAbstractButton>
#include <QColor>

#include <optional>

// Base of the control set's owner-drawn buttons: hot tracking, caption drawing, and the mouse
// and keyboard state machine.
//
// State: mouse over (between enter and leave), dragging (left button went down here and is not
// yet released), drawn pressed (the pointer is held down inside, or Space is held) and key toggle
// (Space went down while focused). A left press gives the button the focus and, once it has it,
// starts dragging; while dragging it is drawn pressed exactly while the pointer is inside;
// release inside clicks. Space (without Alt) presses, its release clicks. Losing the focus or
// being disabled drops the pressed look and the key toggle. The caption's accelerator clicks the
// button when it can take the focus.
//
// Every click goes through performClick(), which emits the usual QAbstractButton signals
// (pressed, released, clicked) once; a click that arrives while one runs is dropped.
//
// No platform visual styles are applied, so themeAware() is kept for the property set only.
class TQvCustomButton : public QAbstractButton {
    Q_OBJECT
public:
    enum THotTrackColorType { htctActual, htctComplement };
    Q_ENUM(THotTrackColorType)
    enum TAlignmentVertical { avTop, avCenter, avBottom };
    Q_ENUM(TAlignmentVertical)
    enum TTextStyle { tsNormal, tsRaised, tsRecessed, tsShadow };
    Q_ENUM(TTextStyle)

    explicit TQvCustomButton(QWidget* parent = nullptr);
    ~TQvCustomButton() override;

    bool hotTrack() const { return m_hotTrack; }
    void setHotTrack(bool on);
    QColor hotTrackColor() const { return m_hotTrackColor; }
    void setHotTrackColor(const QColor& color);
    THotTrackColorType hotTrackColorType() const { return m_hotTrackColorType; }
    void setHotTrackColorType(THotTrackColorType type);
    // The system highlight colour unless one was set.
    QColor highlightColor() const;
    void setHighlightColor(const QColor& color);
    void resetHighlightColor();
    bool themeAware() const { return m_themeAware; }
    void setThemeAware(bool on);
    // A transparent button leaves the parent's background in the pixels it does not paint.
    bool transparent() const { return m_transparent; }
    void setTransparent(bool on);
    TAlignmentVertical alignmentVertical() const { return m_alignmentVertical; }
    void setAlignmentVertical(TAlignmentVertical alignment);
    TTextStyle textStyle() const { return m_textStyle; }
    void setTextStyle(TTextStyle style);

    bool isMouseOver() const { return m_mouseOver; }
    bool isDragging() const { return m_dragging; }
    bool isDrawnPressed() const { return m_pressed; }
    bool keyToggle() const { return m_keyToggle; }
    bool isClicking() const { return m_clicking; }
    // Enabled and visible (with all its parents), so it may take the focus.
    bool canFocus() const;

    // The two colours of the hot ring's gradient, top and bottom.
    QColor hotRingTop() const;
    QColor hotRingBottom() const;

    QSize sizeHint() const override;

    // What the caption's look depends on.
    struct CaptionOption {
        QString text;
        QFont font;
        int flags = 0;     // alignment, wrapping and accelerator marks
        QRect textRect;    // the text rectangle T
        QRect clip;        // nothing of the caption is drawn outside it
        TAlignmentVertical vertical = avCenter;
        bool shifted = false; // drawn pressed without hot tracking: 1 pixel right and down
        bool enabled = true;
        TTextStyle style = tsNormal;
        QColor textColor;  // the font's colour
        QColor grayText;
        QColor light;      // shade of raised and recessed text
        QColor dark;       // shade of shadowed text
    };
    struct CaptionLook {
        QRect box;         // where the text is drawn; empty: no caption
        int flags = 0;
        QRect clip;
        QColor color;
        bool shaded = false; // the text style draws the text once more, offset, under it
        QPoint shadeOffset;
        QColor shadeColor;
    };
    // The caption placed in its text rectangle: word-wrapped inside it, centred (top = (T.top +
    // T.bottom - text height) div 2, with T.bottom exclusive), at the top or at the bottom.
    static CaptionLook captionLook(const CaptionOption& option);

signals:
    void mouseEntered();
    void mouseLeft();

protected:
    // Runs one click: emits pressed, released and clicked.
    virtual void performClick();
    // Sets the mouse-over state, repaints and emits mouseEntered or mouseLeft on a change. Enter and leave events call it; so may a button that follows the
    // pointer itself while Qt holds the leave event back during a press.
    void setMouseOver(bool over);
    // Called after hotTrack changed.
    virtual void hotTrackChanged() {}

    // The caption option for the text rectangle `textRect`, word-wrapped and tab-expanded,
    // placed by `horizontal` and alignmentVertical(), in the font colour or grey when disabled,
    // clipped to the client rectangle inset by 2. A button without hot tracking moves it 1
    // pixel right and down while drawn pressed.
    CaptionOption captionOption(const QRect& textRect, Qt::Alignment horizontal) const;
    void drawCaption(QPainter& painter, const CaptionLook& look) const;
    // Size of the caption as it is laid out in `width` pixels.
    QSize captionSize(int width) const;
    int captionFlags(Qt::Alignment horizontal) const;
    QColor grayTextColor() const;
    // The system button face; system colours do not change with the widget's state.
    QColor btnFaceColor() const;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setPressed(bool pressed);

    bool m_hotTrack = false;
    QColor m_hotTrackColor{240, 155, 20};
    THotTrackColorType m_hotTrackColorType = htctActual;
    std::optional<QColor> m_highlightColor;
    bool m_themeAware = true;
    bool m_transparent = false;
    TAlignmentVertical m_alignmentVertical = avCenter;
    TTextStyle m_textStyle = tsNormal;

    bool m_mouseOver = false;
    bool m_dragging = false;
    bool m_pressed = false;
    bool m_keyToggle = false;
    bool m_clicking = false;
};
