// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "widgets/qvcustombutton.h"
#include "widgets/qvimagelist.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>

#include <optional>


// Small image button that takes no focus and paints on its parent's background (transparent()
// is on by default): an image from images(), optionally with its caption, and an edge only
// while it is hovered, pressed or down when flat().
//
// Groups: buttons of one parent with the same groupIndex() other than 0 form a group of which
// at most one is down; isDown() and setDown() refer to that state (not to QAbstractButton's
// transient press). A down button of a group without allowAllUp() cannot be raised, by the
// mouse or by a program: another button of the group has to go down. A group shares one
// allowAllUp(): setting it, or joining a group, hands it to the others.
//
// Mouse: a left press gives the pressed look and is tracked; the look follows the pointer in
// and out; the release over the button clicks it (a group button first changes its down state
// and clicks only when that changed). Clicks emit QAbstractButton's pressed, released and
// clicked. The caption's accelerator clicks it when it is enabled and shown.
//
// Looks: no platform visual styles are asked for, so vsWinXP draws as a flat classic button;
// vsGradient lights the button with a framed vertical gradient instead of edges.
//
// Drop-down buttons (tsDropDown): the 14 pixels at the right (left when reading right to left)
// open dropDownMenu() under the button, as does a press anywhere on a button nobody listens to
// for clicks; a press within 100 ms of the menu closing (the press that closed it) does not
// open it again.
class TQvToolButton : public TQvCustomButton {
    Q_OBJECT
public:
    enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
    Q_ENUM(TButtonLayout)
    enum TVisualStyle { vsClassic, vsWinXP, vsGradient };
    Q_ENUM(TVisualStyle)
    enum TGradientColorStyle { gcsSystem, gcsCustom };
    Q_ENUM(TGradientColorStyle)
    enum TToolStyle { tsButton, tsDropDown };
    Q_ENUM(TToolStyle)
    enum TToolButtonState { tbsUp, tbsDisabled, tbsPressed, tbsDown, tbsDroppedDown };
    Q_ENUM(TToolButtonState)

    static constexpr int kDropDownWidth = 14;
    static constexpr int kReopenGuardMs = 100;

    explicit TQvToolButton(QWidget* parent = nullptr);
    ~TQvToolButton() override;

    int groupIndex() const { return m_groupIndex; }
    // Taken as 0 for a drop-down button.
    void setGroupIndex(int index);
    bool isDown() const { return m_down; }
    void setDown(bool down);
    bool allowAllUp() const { return m_allowAllUp; }
    void setAllowAllUp(bool on);

    TQvImageList* images() const { return m_images; }
    void setImages(TQvImageList* images);
    int imageIndex() const { return m_imageIndex; }
    void setImageIndex(int index);
    int hotIndex() const { return m_hotIndex; }
    void setHotIndex(int index);
    int downIndex() const { return m_downIndex; }
    void setDownIndex(int index);
    int disabledIndex() const { return m_disabledIndex; }
    void setDisabledIndex(int index);

    bool showCaption() const { return m_showCaption; }
    void setShowCaption(bool on);
    // Named glyphLayout because QWidget::layout() is taken.
    TButtonLayout glyphLayout() const { return m_layout; }
    void setGlyphLayout(TButtonLayout layout);
    // Horizontal placement of image and caption together: AlignLeft, AlignHCenter or AlignRight.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    bool flat() const { return m_flat; }
    void setFlat(bool on);
    TVisualStyle visualStyle() const { return m_visualStyle; }
    void setVisualStyle(TVisualStyle style);
    // The button's own colour, behind it when it is not transparent: the button face unless set.
    QColor color() const;
    void setColor(const QColor& color);
    // Colours of the vsGradient look, used as set with gcsCustom; gcsSystem derives its own from
    // the highlight colour. Defaults: button face, button shadow, dark 3-D shadow.
    QColor selectionColorStart() const;
    void setSelectionColorStart(const QColor& color);
    QColor selectionColorStop() const;
    void setSelectionColorStop(const QColor& color);
    QColor selectionFrameColor() const;
    void setSelectionFrameColor(const QColor& color);
    TGradientColorStyle gradientColorStyle() const { return m_gradientColorStyle; }
    void setGradientColorStyle(TGradientColorStyle style);
    TToolStyle toolStyle() const { return m_toolStyle; }
    // A drop-down button leaves its group.
    void setToolStyle(TToolStyle style);
    QMenu* dropDownMenu() const { return m_dropDownMenu; }
    void setDropDownMenu(QMenu* menu);

    TToolButtonState state() const { return m_state; }
    bool isTracking() const { return m_tracking; }

    QSize sizeHint() const override;

    // --- Pure rules, exposed for tests and for the look. ---

    struct ImageInput {
        int count = 0; // images in the list; 0 also without a list
        int imageIndex = -1;
        int hotIndex = -1;
        int downIndex = -1;
        int disabledIndex = -1;
        TToolButtonState state = tbsUp;
        bool mouseOver = false;
        bool clickHandled = true; // someone listens for clicks
    };
    struct ImageChoice {
        int index = -1; // -1: no image
        bool greyed = false;
        friend bool operator==(const ImageChoice&, const ImageChoice&) = default;
    };
    static ImageChoice chooseImage(const ImageInput& input);

    // Where a drop-down menu of `menu` size opens for a button at `button` (global coordinates):
    // under its lower left corner, or right-aligned with it when the menu would run past the
    // right edge of `workArea`.
    static QPoint dropDownMenuPos(const QRect& button, const QSize& menu, const QRect& workArea);

    enum TEdge { edNone, edRaised, edSunken };
    // Everything the look depends on, as the widget's state gives it.
    struct LookOption {
        QSize size;
        TToolButtonState state = tbsUp;
        bool mouseOver = false;
        bool flat = true;
        bool transparent = true;
        TVisualStyle visualStyle = vsWinXP;
        TToolStyle toolStyle = tsButton;
        bool rightToLeft = false;
        bool gradients = true; // the display shows more than 256 colours
        QSize image;           // empty: no image
        QString caption;       // empty: none shown
        QFont font;
        int textFlags = 0; // word wrapping, tabs and accelerator marks of the caption
        TButtonLayout layout = blGlyphLeft;
        Qt::Alignment alignment = Qt::AlignHCenter;
        QColor color;
        QColor btnFace;
        QColor btnHighlight;
        QColor btnShadow;
        QColor text;
        QColor highlightText;
        QColor selectionStart;
        QColor selectionStop;
        QColor selectionFrame;
    };
    struct Look {
        QRect body;              // the button less its drop-down part
        std::optional<QColor> background; // filled behind everything: not transparent
        TEdge edge = edNone;
        QColor edgeLight;
        QColor edgeDark;
        QRect checkered;         // filled with the two checker colours, (x + y) even takes the first
        QColor checker[2];
        QRect frame;             // one-pixel frame of the gradient look
        QColor frameColor;
        QRect gradient;          // vertical gradient, top to bottom colour
        QColor gradientTop;
        QColor gradientBottom;
        QRect dropDown;          // the drop-down part, with its own edge and arrow
        TEdge dropDownEdge = edNone;
        QRect arrow;             // box of the arrow pointing down: rows 5, 3 and 1 pixels wide
        QColor arrowColor;
        QRect content;           // image and caption stay inside it
        QRect imageRect;
        QRect captionRect;
        QColor captionColor;
    };
    static Look look(const LookOption& option);
    LookOption lookOption() const;

signals:
    // Told before the drop-down menu opens, so that it can be filled.
    void dropDown();

protected:
    void performClick() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setState(TToolButtonState state);
    TToolButtonState restingState() const;
    void tellGroup();
    void groupMemberWentDown(const TQvToolButton* sender);
    bool clickHandled() const;
    bool inDropDownPart(const QPoint& point) const;
    void openMenu();
    void menuClosed();

    int m_groupIndex = 0;
    bool m_down = false;
    bool m_allowAllUp = false;
    QPointer<TQvImageList> m_images;
    int m_imageIndex = -1;
    int m_hotIndex = -1;
    int m_downIndex = -1;
    int m_disabledIndex = -1;
    bool m_showCaption = false;
    TButtonLayout m_layout = blGlyphLeft;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    bool m_flat = true;
    TVisualStyle m_visualStyle = vsWinXP;
    std::optional<QColor> m_color;
    std::optional<QColor> m_selectionStart;
    std::optional<QColor> m_selectionStop;
    std::optional<QColor> m_selectionFrame;
    TGradientColorStyle m_gradientColorStyle = gcsSystem;
    TToolStyle m_toolStyle = tsButton;
    QPointer<QMenu> m_dropDownMenu;

    TToolButtonState m_state = tbsUp;
    bool m_tracking = false;
    QElapsedTimer m_menuClosed;
};
