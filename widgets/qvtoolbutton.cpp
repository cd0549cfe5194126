// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvtoolbutton.h"

#include "widgets/qvcolor.h"
#include "widgets/qvimagelist.h"
#include "widgets/qvsyscolor.h"

#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {

// look() applies it only when both an image and a caption are shown; with just one of them the gap
// is 0.
constexpr int kGap = 4; // between image and caption

// Draws a one-pixel bevel: for edRaised the top and left lines take the first colour and the
// bottom and right the second, swapped for edSunken. Top and left stop one pixel short while
// bottom and right run the full length, so a 25x25 rect gets 24-pixel top and left lines and
// 25-pixel bottom and right ones. Passing one colour twice draws a plain frame.
void drawEdge(QPainter& painter, const QRect& r, TQvToolButton::TEdge edge, const QColor& light,
              const QColor& dark)
{
    // Under 2 pixels wide or high the shortened top or left line would be empty, so nothing is
    // drawn.
    if (edge == TQvToolButton::edNone || r.width() < 2 || r.height() < 2)
        return;
    const QColor topLeft = edge == TQvToolButton::edRaised ? light : dark;
    const QColor bottomRight = edge == TQvToolButton::edRaised ? dark : light;
    painter.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), topLeft);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), topLeft);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

} // namespace

TQvToolButton::TQvToolButton(QWidget* parent)
    : TQvCustomButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // With transparency on, look() sets no background, so the parent shows through.
    setTransparent(true);
    // Starts at the same 25x25 that sizeHint() reports.
    resize(25, 25);
}

TQvToolButton::~TQvToolButton() = default;

QSize TQvToolButton::sizeHint() const
{
    return QSize(25, 25);
}

// --- Group and down state ---

TQvToolButton::TToolButtonState TQvToolButton::restingState() const
{
    // The state to fall back to once no press or menu is active. Disabled wins over down, so a
    // disabled down button shows tbsDisabled.
    if (!isEnabled())
        return tbsDisabled;
    return m_down ? tbsDown : tbsUp;
}

void TQvToolButton::setState(TToolButtonState state)
{
    // Repaints only on a real change.
    if (m_state == state)
        return;
    m_state = state;
    update();
}

void TQvToolButton::setGroupIndex(int index)
{
    // Drop-down buttons cannot join a group, so any index becomes 0.
    if (m_toolStyle == tsDropDown)
        index = 0;
    if (m_groupIndex == index)
        return;
    m_groupIndex = index;
    // Leaving the group raises a down button directly; setDown(false) would refuse here when
    // allowAllUp is off.
    if (index == 0 && m_down) {
        m_down = false;
        setState(restingState());
    }
    // Joining a group raises a down member when this one is down, and every member takes this
    // button's allowAllUp. With index 0 nothing is sent.
    tellGroup();
}

void TQvToolButton::setDown(bool down)
{
    // Outside a group a button is never down.
    if (m_groupIndex == 0)
        down = false;
    if (m_down == down)
        return;
    // A group that needs one button down only lets it up when another goes down.
    if (m_down && !m_allowAllUp)
        return;
    m_down = down;
    setState(restingState());
    // Only going down is announced, so the others go up. A button going up leaves them alone.
    if (down)
        tellGroup();
}

void TQvToolButton::setAllowAllUp(bool on)
{
    if (m_allowAllUp == on)
        return;
    m_allowAllUp = on;
    // Every member of the group takes the new value.
    tellGroup();
}

void TQvToolButton::tellGroup()
{
    // A button without a parent has no group. The sibling list includes this button and buttons of
    // other groups; groupMemberWentDown skips both.
    if (m_groupIndex == 0 || !parentWidget())
        return;
    // Groups are per parent: buttons of another parent with the same index are another group.
    for (TQvToolButton* sibling : parentWidget()->findChildren<TQvToolButton*>(Qt::FindDirectChildrenOnly))
        sibling->groupMemberWentDown(this);
}

void TQvToolButton::groupMemberWentDown(const TQvToolButton* sender)
{
    if (sender == this || sender->m_groupIndex != m_groupIndex)
        return;
    // Only a down sender raises a down member, which keeps at most one button of the group down.
    // This bypasses setDown's allowAllUp refusal.
    if (m_down && sender->m_down) {
        m_down = false;
        setState(restingState());
    }
    // Copied whether or not the sender is down, which is how setAllowAllUp and setGroupIndex
    // spread one setting over the group.
    m_allowAllUp = sender->m_allowAllUp;
}

// --- Other properties ---

void TQvToolButton::setImages(TQvImageList* images)
{
    if (m_images == images)
        return;
    // Drops only the connections from the old list to this button.
    if (m_images)
        disconnect(m_images, nullptr, this, nullptr);
    m_images = images;
    // Any change to the list repaints. m_images is a QPointer, so it reads null once the list is
    // destroyed.
    if (images)
        connect(images, &TQvImageList::changed, this, qOverload<>(&QWidget::update));
    update();
}

void TQvToolButton::setImageIndex(int index)
{
    if (m_imageIndex == index)
        return;
    m_imageIndex = index;
    update();
}

void TQvToolButton::setHotIndex(int index)
{
    if (m_hotIndex == index)
        return;
    m_hotIndex = index;
    update();
}

void TQvToolButton::setDownIndex(int index)
{
    if (m_downIndex == index)
        return;
    m_downIndex = index;
    update();
}

void TQvToolButton::setDisabledIndex(int index)
{
    if (m_disabledIndex == index)
        return;
    m_disabledIndex = index;
    update();
}

void TQvToolButton::setShowCaption(bool on)
{
    if (m_showCaption == on)
        return;
    m_showCaption = on;
    update();
}

void TQvToolButton::setGlyphLayout(TButtonLayout layout)
{
    if (m_layout == layout)
        return;
    m_layout = layout;
    update();
}

void TQvToolButton::setAlignment(Qt::Alignment alignment)
{
    // Vertical flags are dropped, so AlignRight | AlignVCenter is stored as AlignRight. look()
    // centres for anything but AlignLeft or AlignRight.
    alignment &= Qt::AlignHorizontal_Mask;
    if (m_alignment == alignment)
        return;
    m_alignment = alignment;
    update();
}

void TQvToolButton::setFlat(bool on)
{
    if (m_flat == on)
        return;
    m_flat = on;
    update();
}

void TQvToolButton::setVisualStyle(TVisualStyle style)
{
    if (m_visualStyle == style)
        return;
    m_visualStyle = style;
    update();
}

QColor TQvToolButton::color() const
{
    // An unset colour is read from the current palette on every call, so it follows palette
    // changes; a set one stays fixed.
    return m_color.value_or(qv::sysColor(palette(), qv::clBtnFace));
}

void TQvToolButton::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QColor TQvToolButton::selectionColorStart() const
{
    return m_selectionStart.value_or(qv::sysColor(palette(), qv::clBtnFace));
}

void TQvToolButton::setSelectionColorStart(const QColor& color)
{
    m_selectionStart = color;
    update();
}

QColor TQvToolButton::selectionColorStop() const
{
    return m_selectionStop.value_or(qv::sysColor(palette(), qv::clBtnShadow));
}

void TQvToolButton::setSelectionColorStop(const QColor& color)
{
    m_selectionStop = color;
    update();
}

QColor TQvToolButton::selectionFrameColor() const
{
    return m_selectionFrame.value_or(qv::sysColor(palette(), qv::cl3DDkShadow));
}

void TQvToolButton::setSelectionFrameColor(const QColor& color)
{
    m_selectionFrame = color;
    update();
}

void TQvToolButton::setGradientColorStyle(TGradientColorStyle style)
{
    if (m_gradientColorStyle == style)
        return;
    m_gradientColorStyle = style;
    update();
}

void TQvToolButton::setToolStyle(TToolStyle style)
{
    if (m_toolStyle == style)
        return;
    m_toolStyle = style;
    // m_toolStyle is already tsDropDown here, so setGroupIndex takes 0, raising the button if it
    // was down and leaving its group.
    if (style == tsDropDown)
        setGroupIndex(0);
    update();
}

void TQvToolButton::setDropDownMenu(QMenu* menu)
{
    // No repaint is needed because the menu is only used when it opens. As a QPointer it reads
    // null after the menu is destroyed.
    m_dropDownMenu = menu;
}

// --- Pure rules ---

TQvToolButton::ImageChoice TQvToolButton::chooseImage(const ImageInput& in)
{
    ImageChoice choice;
    // Without a base image or with an empty list there is no image, whatever hot, down or disabled
    // indices are set.
    if (in.imageIndex == -1 || in.count == 0)
        return choice;
    const bool enabled = in.state != tbsDisabled;
    // A dropped-down button looks down only when someone listens for clicks; a menu-only button
    // keeps its normal image while its menu is open.
    const bool downLook =
        in.state == tbsPressed || in.state == tbsDown || (in.state == tbsDroppedDown && !in.clickHandled);
    // Hot needs an enabled button. Example: hotIndex 7 in a list of 5, hovered, gives no image at
    // all rather than falling back to imageIndex.
    const bool hot = enabled && in.mouseOver && in.hotIndex != -1;
    // The down image wins over hot. A disabled button never reaches it, because downLook needs a
    // pressed, down or dropped-down state.
    if (downLook && in.downIndex != -1) {
        choice.index = in.downIndex;
    } else if (in.disabledIndex == -1) {
        // Without a disabled image a disabled button shows imageIndex greyed, since hot is false
        // then. For example, imageIndex 2 gives index 2 with greyed set.
        choice.index = hot ? in.hotIndex : in.imageIndex;
        choice.greyed = !enabled;
    } else {
        // With a disabled image nothing is greyed; that image replaces the others.
        choice.index = !enabled ? in.disabledIndex : hot ? in.hotIndex : in.imageIndex;
    }
    // An index past the list shows nothing rather than somebody else's image.
    if (choice.index < 0 || choice.index >= in.count)
        return ImageChoice();
    return choice;
}

QPoint TQvToolButton::dropDownMenuPos(const QRect& button, const QSize& menu, const QRect& workArea)
{
    QPoint at(button.left(), button.bottom() + 1);
    // The work area's outer edge is right() + 1, because QRect::right() is left + width - 1.
    // Example: button x 900 to 924, menu 200 wide, work area right 1023: 900 + 200 = 1100 passes
    // 1024, so x becomes 925 - 200 = 725. y is always the line under the button.
    if (at.x() + menu.width() > workArea.right() + 1)
        at.setX(button.right() + 1 - menu.width());
    return at;
}

TQvToolButton::Look TQvToolButton::look(const LookOption& o)
{
    // Pure layout in widget coordinates from (0, 0). Content is the body inset by 2 pixels on each
    // side, and both lose the drop-down part.
    Look look;
    const QRect all(QPoint(0, 0), o.size);
    look.body = all;
    look.content = all.adjusted(2, 2, -2, -2);
    if (o.toolStyle == tsDropDown) {
        // The part is 14 pixels wide, or the whole width of a narrower button: a 10-pixel-wide
        // button gives all 10 to it.
        const int part = std::min(kDropDownWidth, std::max(0, o.size.width()));
        if (o.rightToLeft) {
            look.dropDown = QRect(0, 0, part, o.size.height());
            look.body.setLeft(part);
            look.content.setLeft(look.content.left() + part);
        } else {
            // For a 25x25 button the drop-down part is x 11 to 24, the body x 0 to 10 and the
            // content x 2 to 8.
            look.dropDown = QRect(o.size.width() - part, 0, part, o.size.height());
            look.body.setRight(look.body.right() - part);
            look.content.setRight(look.content.right() - part);
        }
    }
    if (!o.transparent)
        look.background = o.color;

    const bool disabled = o.state == tbsDisabled;
    const bool pressed = o.state == tbsPressed;
    const bool down = o.state == tbsDown;
    const bool sunk = pressed || down || o.state == tbsDroppedDown;
    // Hover counts only on an enabled button.
    const bool hovered = o.mouseOver && !disabled;

    // Edge and background.
    look.edgeLight = o.btnHighlight;
    look.edgeDark = o.btnShadow;
    // Pressed, down-and-hovered or dropped down put the stop colour on top. A down button not
    // hovered runs from start to a darkened stop, and plain hover runs start to stop. Other states
    // draw no frame or gradient, and look.edge stays edNone in this branch, so a resting button
    // shows nothing.
    if (o.visualStyle == vsGradient) {
        QColor top;
        QColor bottom;
        bool lit = true;
        if (pressed || (down && hovered) || o.state == tbsDroppedDown) {
            top = o.selectionStop;
            bottom = o.selectionStart;
        } else if (down) {
            top = o.selectionStart;
            bottom = qv::darker(o.selectionStop, 40);
        } else if (hovered) {
            top = o.selectionStart;
            bottom = o.selectionStop;
        } else {
            lit = false;
        }
        if (lit) {
            look.frame = look.body;
            look.frameColor = o.selectionFrame;
            // The gradient fills the area inside the one-pixel frame.
            look.gradient = look.body.adjusted(1, 1, -1, -1);
            look.gradientTop = top;
            // Without gradients the face is flat in its top colour.
            look.gradientBottom = o.gradients ? bottom : top;
        }
    } else {
        // Only vsClassic honours flat() being off; vsWinXP always follows the flat rule.
        const bool flat = o.flat || o.visualStyle != vsClassic;
        // Sunk states get a sunken edge. A flat button gets a raised edge only under an enabled
        // pointer; a non-flat one always gets it.
        if (sunk)
            look.edge = edSunken;
        else if (!flat || hovered)
            look.edge = edRaised;
        // A down button is checkered unless it is flat and hovered, when its sunken edge alone
        // shows it. Transparent buttons checker face and highlight; opaque ones use their own
        // colour and a lighter tint.
        if (down && (!hovered || !flat)) {
            look.checkered = look.body.adjusted(1, 1, -1, -1);
            look.checker[0] = o.transparent ? o.btnFace : o.color;
            look.checker[1] = o.transparent ? o.btnHighlight : qv::lighter(o.color, 20);
        }
        if (!look.dropDown.isEmpty())
            look.dropDownEdge = o.state == tbsDroppedDown ? edSunken : look.edge;
    }
    if (!look.dropDown.isEmpty()) {
        // A small arrow pointing down, in the middle of the drop-down part.
        const QPoint c = look.dropDown.center() + (o.state == tbsDroppedDown ? QPoint(1, 1) : QPoint());
        // The arrow is centred in the drop-down part and nudged by one pixel while the menu is
        // open. Example: a part spanning x 11 to 24 and y 0 to 24 has centre (17, 12), giving a
        // 5x3 arrow box at (15, 11).
        look.arrow = QRect(c.x() - 2, c.y() - 1, 5, 3);
        look.arrowColor = disabled ? o.btnShadow : o.text;
    }

    // Image and caption.
    const QRect box = look.content;
    const bool withImage = !o.image.isEmpty();
    const bool withCaption = !o.caption.isEmpty();
    // Left and right layouts put image and caption side by side; top and bottom stack them.
    const bool beside = o.layout == blGlyphLeft || o.layout == blGlyphRight;
    const int gap = withImage && withCaption ? kGap : 0;
    QSize caption(0, 0);
    if (withCaption) {
        // This is the width the caption may wrap into, never below 1. Example: content 21 wide
        // with a 16-pixel image beside gives 21 - (16 + 4) = 1. The 0x10000 height leaves wrapping
        // room for any caption.
        const int room = std::max(1, box.width() - (beside && withImage ? o.image.width() + gap : 0));
        caption = QFontMetrics(o.font).boundingRect(QRect(0, 0, room, 0x10000), o.textFlags, o.caption).size();
        // Clamped because the measured rect can come out wider than the room, as with a word that
        // cannot break.
        caption.setWidth(std::min(caption.width(), room));
    }
    const QSize image = withImage ? o.image : QSize(0, 0);
    // Example with a 16x16 image and a 30x13 caption: side by side gives 50x16, stacked gives
    // 30x33.
    const QSize pair = beside ? QSize(image.width() + gap + caption.width(), std::max(image.height(), caption.height()))
                              : QSize(std::max(image.width(), caption.width()), image.height() + gap + caption.height());
    // The pair is centred by default. AlignRight puts its right edge on box.right(). A pair wider
    // than the box starts left of it and is cut by the clip in paintEvent.
    int left = box.left() + (box.width() - pair.width()) / 2;
    if (o.alignment & Qt::AlignLeft)
        left = box.left();
    else if (o.alignment & Qt::AlignRight)
        left = box.right() + 1 - pair.width();
    // Always centred vertically in the content.
    const int top = box.top() + (box.height() - pair.height()) / 2;
    QPoint imageAt;
    QPoint captionAt;
    switch (o.layout) {
    case blGlyphLeft:
        // Within the pair the smaller item is centred on the other axis, as in the other three
        // cases.
        imageAt = QPoint(left, top + (pair.height() - image.height()) / 2);
        captionAt = QPoint(left + image.width() + gap, top + (pair.height() - caption.height()) / 2);
        break;
    case blGlyphRight:
        captionAt = QPoint(left, top + (pair.height() - caption.height()) / 2);
        imageAt = QPoint(left + caption.width() + gap, top + (pair.height() - image.height()) / 2);
        break;
    case blGlyphTop:
        imageAt = QPoint(left + (pair.width() - image.width()) / 2, top);
        captionAt = QPoint(left + (pair.width() - caption.width()) / 2, top + image.height() + gap);
        break;
    case blGlyphBottom:
        captionAt = QPoint(left + (pair.width() - caption.width()) / 2, top);
        imageAt = QPoint(left + (pair.width() - image.width()) / 2, top + caption.height() + gap);
        break;
    }
    // Classic and WinXP looks shift pressed or down content by one pixel. Dropped down does not
    // shift, and the gradient look never does.
    if ((pressed || down) && o.visualStyle != vsGradient) {
        imageAt += QPoint(1, 1);
        captionAt += QPoint(1, 1);
    }
    // An absent image or caption keeps an empty rect, which paintEvent skips.
    if (withImage)
        look.imageRect = QRect(imageAt, image);
    if (withCaption)
        look.captionRect = QRect(captionAt, caption);
    // highlightText shows only while pressed in a non-gradient look; down alone keeps the text
    // colour.
    look.captionColor = disabled ? o.btnShadow : (pressed && o.visualStyle != vsGradient) ? o.highlightText : o.text;
    return look;
}

TQvToolButton::LookOption TQvToolButton::lookOption() const
{
    LookOption o;
    o.size = size();
    o.state = m_state;
    o.mouseOver = isMouseOver();
    o.flat = m_flat;
    o.transparent = transparent();
    o.visualStyle = m_visualStyle;
    o.toolStyle = m_toolStyle;
    o.rightToLeft = layoutDirection() == Qt::RightToLeft;
    o.gradients = qv::hasGradients(this);
    ImageInput in;
    in.count = m_images ? m_images->count() : 0;
    in.imageIndex = m_imageIndex;
    in.hotIndex = m_hotIndex;
    in.downIndex = m_downIndex;
    in.disabledIndex = m_disabledIndex;
    in.state = m_state;
    in.mouseOver = isMouseOver();
    in.clickHandled = clickHandled();
    // chooseImage gives -1 when the list is missing (count 0), so m_images is set here. Only the
    // size is passed; paintEvent chooses the image again from the same state.
    if (chooseImage(in).index != -1)
        o.image = m_images->imageSize();
    // Unless showCaption is on, the caption is left empty and takes no room in the layout.
    if (m_showCaption)
        o.caption = text();
    o.font = font();
    o.textFlags = captionFlags(Qt::AlignHCenter);
    o.layout = m_layout;
    o.alignment = m_alignment;
    const QPalette& pal = palette();
    o.color = color();
    o.btnFace = qv::sysColor(pal, qv::clBtnFace);
    o.btnHighlight = qv::sysColor(pal, qv::clBtnHighlight);
    o.btnShadow = qv::sysColor(pal, qv::clBtnShadow);
    // Text colour follows the widget's foregroundRole in the active group.
    o.text = pal.color(QPalette::Active, foregroundRole());
    o.highlightText = qv::sysColor(pal, qv::clHighlightText);
    // With gcsCustom the getters apply, so unset colours still fall back to button face, button
    // shadow and dark 3-D shadow.
    if (m_gradientColorStyle == gcsCustom) {
        o.selectionStart = selectionColorStart();
        o.selectionStop = selectionColorStop();
        o.selectionFrame = selectionFrameColor();
    } else {
        // The system's selection: light tints of the highlight colour, framed in it.
        const QColor highlight = qv::sysColor(pal, qv::clHighlight);
        o.selectionStart = qv::blend(highlight, Qt::white, 50);
        o.selectionStop = qv::blend(highlight, Qt::white, 120);
        o.selectionFrame = highlight;
    }
    return o;
}

// --- Painting ---

void TQvToolButton::paintEvent(QPaintEvent*)
{
    // A zero-sized widget paints nothing.
    if (width() <= 0 || height() <= 0)
        return;
    const LookOption option = lookOption();
    const Look look = TQvToolButton::look(option);
    QPainter painter(this);
    painter.setClipRect(rect());
    if (look.background)
        painter.fillRect(rect(), *look.background);
    if (!look.checkered.isEmpty()) {
        // A 2x2 tile with checker[0] on its diagonal, tiled from the widget origin: pixel (x, y)
        // takes checker[0] when x + y is even, so the checkered area starting at (1, 1) begins
        // with checker[0].
        QImage tile(2, 2, QImage::Format_RGB32);
        tile.setPixel(0, 0, look.checker[0].rgb());
        tile.setPixel(1, 1, look.checker[0].rgb());
        tile.setPixel(1, 0, look.checker[1].rgb());
        tile.setPixel(0, 1, look.checker[1].rgb());
        painter.fillRect(look.checkered, QBrush(tile));
    }
    if (!look.frame.isEmpty()) {
        // One colour for both sides makes drawEdge a plain one-pixel frame.
        drawEdge(painter, look.frame, edRaised, look.frameColor, look.frameColor);
        const QRect g = look.gradient;
        // One horizontal line per row, coloured by gradientRow from the row index and the height.
        for (int i = 0; i < g.height(); ++i)
            painter.fillRect(QRect(g.left(), g.top() + i, g.width(), 1),
                             qv::gradientRow(look.gradientTop, look.gradientBottom, i, g.height()));
    }
    // Drawn after the fills so the edge lies on top; edNone draws nothing.
    drawEdge(painter, look.body, look.edge, look.edgeLight, look.edgeDark);
    if (!look.dropDown.isEmpty()) {
        drawEdge(painter, look.dropDown, look.dropDownEdge, look.edgeLight, look.edgeDark);
        // Rows of 5, 3 and 1 pixels, each one pixel lower and one further right, form a downward
        // triangle.
        for (int row = 0; row < 3; ++row)
            painter.fillRect(QRect(look.arrow.left() + row, look.arrow.top() + row, 5 - 2 * row, 1),
                             look.arrowColor);
    }

    // Keeps image and caption off the edge and the drop-down part.
    painter.setClipRect(look.content);
    if (!look.imageRect.isEmpty()) {
        ImageInput in;
        // imageRect is set only when lookOption found a valid image, so m_images is non-null and
        // the same image is chosen again.
        in.count = m_images->count();
        in.imageIndex = m_imageIndex;
        in.hotIndex = m_hotIndex;
        in.downIndex = m_downIndex;
        in.disabledIndex = m_disabledIndex;
        in.state = m_state;
        in.mouseOver = isMouseOver();
        in.clickHandled = clickHandled();
        const ImageChoice choice = chooseImage(in);
        const QImage image = m_images->image(choice.index);
        painter.drawImage(look.imageRect.topLeft(), choice.greyed ? TQvImageList::greyed(image) : image);
    }
    if (!look.captionRect.isEmpty()) {
        painter.setFont(font());
        painter.setPen(look.captionColor);
        // Uses the same flags the caption was measured with in look().
        painter.drawText(look.captionRect, option.textFlags, option.caption);
    }
}

// --- Mouse ---

bool TQvToolButton::clickHandled() const
{
    // Looked up once. The result is true while any receiver is connected to clicked().
    static const QMetaMethod clicked = QMetaMethod::fromSignal(&QAbstractButton::clicked);
    return isSignalConnected(clicked);
}

bool TQvToolButton::inDropDownPart(const QPoint& point) const
{
    if (m_toolStyle != tsDropDown)
        return false;
    // Reading right to left, the part is the leftmost 14 pixels.
    if (layoutDirection() == Qt::RightToLeft)
        return point.x() < kDropDownWidth;
    return point.x() >= width() - kDropDownWidth;
}

void TQvToolButton::mousePressEvent(QMouseEvent* event)
{
    // Ignored presses go on to the parent.
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    const QPoint point = event->position().toPoint();
    // On a drop-down button, a press on the arrow part, or anywhere when nothing listens for
    // clicks, opens the menu without tracking, so the release does nothing.
    if (m_toolStyle == tsDropDown && (inDropDownPart(point) || !clickHandled())) {
        openMenu();
        return;
    }
    if (!m_down || m_state == tbsDown)
        setState(tbsPressed);
    // Release clicks only while tracking.
    m_tracking = true;
}

void TQvToolButton::mouseMoveEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    // Without a held press, a move only updates hover.
    if (!m_tracking) {
        setMouseOver(inside);
        return;
    }
    // While tracked, a down button shows tbsDown inside and out; an up one shows pressed inside
    // and up outside.
    if (inside)
        setState(m_down ? tbsDown : tbsPressed);
    else
        setState(m_down ? tbsDown : tbsUp);
}

void TQvToolButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_tracking) {
        event->ignore();
        return;
    }
    event->accept();
    m_tracking = false;
    const bool inside = rect().contains(event->position().toPoint());
    bool click = false;
    // An ungrouped button goes back up and clicks only when released inside.
    if (m_groupIndex == 0) {
        setState(tbsUp);
        click = inside;
    } else if (inside) {
        const bool was = m_down;
        // setDown may refuse: a down button in a group without allowAllUp stays down, so m_down
        // still equals was and no click follows.
        setDown(!m_down);
        // Needed because setDown changes the state only when m_down changes; a refused toggle
        // would keep the pressed look.
        setState(restingState());
        click = m_down != was;
    } else {
        // Released outside, nothing toggles or clicks.
        setState(restingState());
    }
    // Qt holds the leave event back while the button is held; the pointer says where it is.
    setMouseOver(inside);
    update();
    // Calls the base directly, skipping this class's drop-down check. A tracked press on a
    // drop-down button happens only when clicks are listened for.
    if (click)
        TQvCustomButton::performClick();
}

void TQvToolButton::performClick()
{
    // The accelerator of a drop-down button that nobody listens to for clicks opens its menu.
    if (m_toolStyle == tsDropDown && !clickHandled()) {
        openMenu();
        return;
    }
    TQvCustomButton::performClick();
}

void TQvToolButton::openMenu()
{
    // The press that closed the menu arrives just after it; it must not open it again.
    if (m_menuClosed.isValid() && m_menuClosed.elapsed() < kReopenGuardMs)
        return;
    // Emitted even without a menu and before the menu is measured, so a receiver can fill it and
    // sizeHint() counts the new items.
    emit dropDown();
    if (!m_dropDownMenu)
        return;
    // Keeps the look sunk while the menu is open, and through leaveEvent keeps it lit.
    setState(tbsDroppedDown);
    const QRect button(mapToGlobal(QPoint(0, 0)), size());
    const QScreen* on = screen();
    // Without a screen the work area is so large that the menu is never right-aligned.
    const QRect work = on ? on->availableGeometry() : QRect(button.topLeft(), QSize(0x10000, 0x10000));
    // UniqueConnection stops repeated opens from connecting twice; menuClosed disconnects.
    connect(m_dropDownMenu, &QMenu::aboutToHide, this, &TQvToolButton::menuClosed, Qt::UniqueConnection);
    m_dropDownMenu->popup(dropDownMenuPos(button, m_dropDownMenu->sizeHint(), work));
}

void TQvToolButton::menuClosed()
{
    // Later hides of the same menu reach this button only after it opens the menu again.
    disconnect(m_dropDownMenu, &QMenu::aboutToHide, this, &TQvToolButton::menuClosed);
    // Starts the kReopenGuardMs window that openMenu checks.
    m_menuClosed.start();
    setState(restingState());
    // leaveEvent was skipped while dropped down, so hover is taken from underMouse().
    setMouseOver(underMouse());
    update();
}

void TQvToolButton::enterEvent(QEnterEvent* event)
{
    TQvCustomButton::enterEvent(event);
    update();
}

void TQvToolButton::leaveEvent(QEvent* event)
{
    // The open menu takes the pointer; the button stays lit under it.
    if (m_state == tbsDroppedDown)
        return;
    TQvCustomButton::leaveEvent(event);
    update();
}

void TQvToolButton::changeEvent(QEvent* event)
{
    TQvCustomButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // Disabling during a press ends tracking, so a later release is ignored. The state becomes
        // tbsDisabled, or tbsUp or tbsDown on enabling.
        m_tracking = false;
        setState(restingState());
    }
}
