// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "widgets/qvcustombutton.h"

#include <QImage>
#include <QPointer>

#include <optional>

// Framed push button of the program's forms, drawn by the control set's own rules (no platform
// visual styles): an outer edge shaded from the parent's colour, a frame with cut corners in
// frameColor(), and a face of color() that shows a gradient, the hot ring while the pointer is
// over it, the focus ring while it is active or focused (not in a group), a darker flat face
// while pressed, and a flat grey look when disabled. On displays of 256 colours or fewer the
// face is flat and no rings are drawn.
//
// Roles: the active button (the focused button, or the default button while the focus is on a
// control that is no button) is clicked by Enter; a cancel button by Esc; both only without
// Shift, Ctrl or Alt and when the button can take the focus, and the key is consumed. The keys
// reach the buttons through an event filter on their window, after every control on the way
// to it has left them alone. A click by mouse, key or accelerator first makes modalResult()
// (0 too) the result of the dialog it sits in, and closes that dialog once the click's
// handlers have run when its result is then not 0 (QAbstractButton::click() only emits the
// signals).
//
// Grouping: buttons of one parent with the same groupIndex() other than 0 stay down in turn;
// isDown() and setDown() refer to that state (not to QAbstractButton's transient press).
//
// Setting hotTrack() also sets transparent() to the same value, so the corners outside the
// outer edge show the parent's background. Default size 75 x 25.
class TQvButton : public TQvCustomButton {
    Q_OBJECT
public:
    explicit TQvButton(QWidget* parent = nullptr);
    ~TQvButton() override;

    // The system's dark 3-D shadow colour unless one was set.
    QColor frameColor() const;
    void setFrameColor(const QColor& color);
    void resetFrameColor();
    // The system's button face unless one was set.
    QColor color() const;
    void setColor(const QColor& color);
    void resetColor();
    // Horizontal placement of the caption (AlignLeft, AlignHCenter or AlignRight).
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    bool isDefault() const { return m_default; }
    void setDefault(bool on);
    bool cancel() const { return m_cancel; }
    void setCancel(bool on);
    int modalResult() const { return m_modalResult; }
    void setModalResult(int result);
    bool showFocusRect() const { return m_showFocusRect; }
    void setShowFocusRect(bool on);

    int groupIndex() const { return m_groupIndex; }
    void setGroupIndex(int index);
    bool isDown() const { return m_down; }
    // Ignored without a group; refused when it would raise the down button of a group that
    // does not allow all buttons up.
    void setDown(bool down);
    bool allowAllUp() const { return m_allowAllUp; }
    void setAllowAllUp(bool on);
    // Kept with the property set: the face of a grouped button, down or not, is the plain face,
    // so no down pattern is drawn; a glyph's fourth cell shows the down state.
    bool showDownPattern() const { return m_showDownPattern; }
    void setShowDownPattern(bool on);

    // Whether the button currently acts as its window's default button.
    bool isActive() const { return m_active; }

    // Rectangle of the dotted focus border in a button of `size`: the client rectangle inset
    // by 3, or by 4 without hot tracking.
    static QRect focusBorderRect(const QSize& size, bool hotTrack);

    // Everything the look depends on, as the button's state gives it.
    struct LookOption {
        QSize size;
        bool enabled = true;
        bool transparent = false;
        bool gradients = true;    // the display shows more than 256 colours
        bool drawnPressed = false; // the pointer is held inside, or Space is held
        bool mouseOver = false;
        bool hotTrack = false;
        bool grouped = false;
        bool active = false;
        bool focused = false;
        bool showFocusRect = true;
        QColor parent;            // P: the parent's background
        QColor frame;             // FrameColor
        QColor color;             // Color
        bool colorIsBtnFace = true; // Color is the system button face
        QColor btnFace;
        QColor btnShadow;
        QColor highlight;         // HighlightColor
        QColor hotTop;            // the hot ring's top and bottom colours
        QColor hotBottom;
        CaptionOption caption;
        // A glyph cell of this size at this place, or none (empty size).
        QSize glyph;
        QPoint glyphAt;
        int glyphCell = 0;
    };
    enum TRing { rnNone, rnHot, rnFocus };
    struct Look {
        std::optional<QColor> background; // behind everything: an opaque button
        bool outerEdge = false;   // lines and corner pixels on R, dark left and top, light right and bottom
        QColor edgeDark;
        QColor edgeLight;
        QRect frame;              // R inset 1, drawn without its corner pixels; empty: too small
        QColor frameColor;
        QRect face;               // F = R inset 2
        bool plainFace = false;   // a gradient over all rows but the last two, which take faceRows
        QColor faceTop;           // a flat face: top and bottom the same
        QColor faceBottom;
        QColor faceRows[2];       // the row above the last, and the last row
        TRing ring = rnNone;      // the two-pixel band inside F
        QColor ringTop;
        QColor ringBottom;
        CaptionLook caption;
        QRect glyph;              // where the glyph cell goes; empty: none
        int glyphCell = 0;
        QRect focusBorder;        // dotted; empty: none
    };
    static Look look(const LookOption& option);
    // The option from the button's state; TQvBitBtn adds its glyph and moves the text.
    virtual LookOption lookOption() const;

protected:
    // The image of glyph cell `cell`; the plain button has none.
    virtual QImage glyphImage(int cell) const;

    void performClick() override;
    void hotTrackChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void watchWindow();
    void focusChanged(QWidget* now);
    void setActive(bool active);
    void updateActiveFromFocus();
    void raiseGroupSiblings();
    QColor parentColor() const;

    std::optional<QColor> m_frameColor;
    std::optional<QColor> m_color;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    bool m_default = false;
    bool m_cancel = false;
    int m_modalResult = 0;
    bool m_showFocusRect = true;
    int m_groupIndex = 0;
    bool m_down = false;
    bool m_allowAllUp = false;
    bool m_showDownPattern = true;
    bool m_active = false;
    QPointer<QWidget> m_window;
};

// The look the program's forms give every button: hot tracking, a dark blue frame
// (RGB 0, 60, 116) and an off-white face (RGB 244, 244, 240).
void applyFormButtonLook(TQvButton& button);
