// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvcustombutton.h"

#include "widgets/qvcolor.h"
#include "widgets/qvsyscolor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOption>

TQvCustomButton::TQvCustomButton(QWidget* parent)
    : QAbstractButton(parent)
{
    // StrongFocus takes the focus both by Tab and by click, which mousePressEvent relies on.
    setFocusPolicy(Qt::StrongFocus);
}

TQvCustomButton::~TQvCustomButton() = default;

void TQvCustomButton::setHotTrack(bool on)
{
    if (m_hotTrack == on)
        return;
    m_hotTrack = on;
    // Called before the repaint so a subclass can change the look (TQvButton changes
    // transparent()) within the same update.
    hotTrackChanged();
    update();
}

void TQvCustomButton::setHotTrackColor(const QColor& color)
{
    if (m_hotTrackColor == color)
        return;
    m_hotTrackColor = color;
    update();
}

void TQvCustomButton::setHotTrackColorType(THotTrackColorType type)
{
    if (m_hotTrackColorType == type)
        return;
    m_hotTrackColorType = type;
    update();
}

QColor TQvCustomButton::highlightColor() const
{
    return m_highlightColor.value_or(palette().color(QPalette::Active, QPalette::Highlight));
}

void TQvCustomButton::setHighlightColor(const QColor& color)
{
    if (m_highlightColor == color)
        return;
    m_highlightColor = color;
    update();
}

void TQvCustomButton::resetHighlightColor()
{
    if (!m_highlightColor)
        return;
    m_highlightColor.reset();
    update();
}

void TQvCustomButton::setThemeAware(bool on)
{
    m_themeAware = on;
}

void TQvCustomButton::setTransparent(bool on)
{
    if (m_transparent == on)
        return;
    m_transparent = on;
    update();
}

void TQvCustomButton::setAlignmentVertical(TAlignmentVertical alignment)
{
    if (m_alignmentVertical == alignment)
        return;
    m_alignmentVertical = alignment;
    update();
}

void TQvCustomButton::setTextStyle(TTextStyle style)
{
    if (m_textStyle == style)
        return;
    m_textStyle = style;
    update();
}

bool TQvCustomButton::canFocus() const
{
    // The shortcut and the Enter and Esc filter click only a button that is enabled and visible.
    return isEnabled() && isVisible();
}

QColor TQvCustomButton::hotRingTop() const
{
    // The complement is fixed at lightness 180 for the top; the bottom is the same colour 30
    // darker.
    if (m_hotTrackColorType == htctComplement)
        return qv::complement(m_hotTrackColor, 180);
    // Weight 190 of 255 makes the ring's top mostly white, fading to the plain hot-track colour at
    // the bottom.
    return qv::blend(Qt::white, m_hotTrackColor, 190);
}

QColor TQvCustomButton::hotRingBottom() const
{
    if (m_hotTrackColorType == htctComplement)
        return qv::darker(qv::complement(m_hotTrackColor, 180), 30);
    return m_hotTrackColor;
}

QSize TQvCustomButton::sizeHint() const
{
    return QSize(75, 25);
}

void TQvCustomButton::performClick()
{
    if (m_clicking)
        return;
    // The click's signal handlers may delete the button. m_clicking stays set during them, so a
    // nested performClick is ignored, and it is cleared only if the button still exists.
    QPointer<TQvCustomButton> guard(this);
    m_clicking = true;
    click();
    if (guard)
        m_clicking = false;
}

int TQvCustomButton::captionFlags(Qt::Alignment horizontal) const
{
    QStyleOption option;
    option.initFrom(this);
    // Mnemonics are underlined only when the style says so; otherwise the & markers are hidden.
    const bool underline = style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this);
    return int(horizontal & Qt::AlignHorizontal_Mask) | Qt::TextWordWrap | Qt::TextExpandTabs
        | (underline ? Qt::TextShowMnemonic : Qt::TextHideMnemonic);
}

QSize TQvCustomButton::captionSize(int width) const
{
    if (text().isEmpty())
        return QSize(0, 0);
    // A width of at least 1 and a tall box let the text wrap to its full height. Alignment does
    // not change the measured size, so AlignLeft is used.
    return fontMetrics().boundingRect(QRect(0, 0, qMax(1, width), 0x10000), captionFlags(Qt::AlignLeft), text()).size();
}

QColor TQvCustomButton::grayTextColor() const
{
    return qv::sysColor(palette(), qv::clGrayText);
}

QColor TQvCustomButton::btnFaceColor() const
{
    return qv::sysColor(palette(), qv::clBtnFace);
}

TQvCustomButton::CaptionOption TQvCustomButton::captionOption(const QRect& textRect, Qt::Alignment horizontal) const
{
    CaptionOption option;
    option.text = text();
    option.font = font();
    option.flags = captionFlags(horizontal);
    option.textRect = textRect;
    option.clip = rect().adjusted(2, 2, -2, -2);
    option.vertical = m_alignmentVertical;
    // Pressing moves the caption by one pixel only without hot tracking, the same rule as the
    // glyph.
    option.shifted = m_pressed && !m_hotTrack;
    option.enabled = isEnabled();
    option.style = m_textStyle;
    option.textColor = palette().color(QPalette::Active, foregroundRole());
    option.grayText = grayTextColor();
    option.light = palette().color(QPalette::Light);
    option.dark = palette().color(QPalette::Dark);
    return option;
}

TQvCustomButton::CaptionLook TQvCustomButton::captionLook(const CaptionOption& option)
{
    CaptionLook look;
    // Without text or width the box stays empty and drawCaption draws nothing.
    if (option.text.isEmpty() || option.textRect.width() <= 0)
        return look;
    const QRect& t = option.textRect;
    const int textHeight =
        QFontMetrics(option.font).boundingRect(QRect(0, 0, t.width(), 0x10000), option.flags, option.text).height();
    const int bottom = t.top() + t.height(); // exclusive, as the centring rule counts
    int top = t.top();
    // Example: top 5, height 15 (bottom 20) and text 14 high centre to (5 + 20 − 14) / 2 = 5.
    if (option.vertical == avCenter)
        top = (t.top() + bottom - textHeight) / 2;
    else if (option.vertical == avBottom)
        top = bottom - textHeight;
    look.box = QRect(t.left(), top, t.width(), textHeight);
    if (option.shifted)
        look.box.translate(1, 1);
    look.flags = option.flags;
    look.clip = option.clip;
    look.color = option.enabled ? option.textColor : option.grayText;
    if (option.enabled && option.style != tsNormal) {
        look.shaded = true;
        // Raised shades up-left and recessed down-right, both in light; shadow is offset 2, 2 in
        // dark. The shade is drawn first and the text over it.
        look.shadeOffset = option.style == tsRaised ? QPoint(-1, -1) : option.style == tsRecessed ? QPoint(1, 1) : QPoint(2, 2);
        look.shadeColor = option.style == tsShadow ? option.dark : option.light;
    }
    return look;
}

void TQvCustomButton::drawCaption(QPainter& painter, const CaptionLook& look) const
{
    if (look.box.isEmpty())
        return;
    painter.save();
    painter.setFont(font());
    // Clipped to the client rectangle inset by 2, so the text never paints over the frame.
    painter.setClipRect(look.clip);
    if (look.shaded) {
        painter.setPen(look.shadeColor);
        painter.drawText(look.box.translated(look.shadeOffset), look.flags, text());
    }
    painter.setPen(look.color);
    painter.drawText(look.box, look.flags, text());
    painter.restore();
}

bool TQvCustomButton::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        // The caption's accelerator: click when the button could take the focus. Two controls
        // with the same letter only move the focus, as the platform does.
        auto* shortcut = static_cast<QShortcutEvent*>(event);
        if (canFocus()) {
            if (shortcut->isAmbiguous())
                setFocus(Qt::ShortcutFocusReason);
            else
                performClick();
        }
        // The shortcut is consumed even when the button cannot take the focus.
        return true;
    }
    return QAbstractButton::event(event);
}

void TQvCustomButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_transparent)
        painter.fillRect(rect(), btnFaceColor());
    drawCaption(painter, captionLook(captionOption(rect().adjusted(5, 5, -5, -5), Qt::AlignHCenter)));
}

void TQvCustomButton::setPressed(bool pressed)
{
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    update();
}

void TQvCustomButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        // Ignored, so other buttons and clicks on a disabled button go on to the parent.
        event->ignore();
        return;
    }
    if ((focusPolicy() & Qt::ClickFocus) && window()->focusWidget() != this)
        setFocus(Qt::MouseFocusReason);
    // Only a button that holds the focus starts dragging; one that never takes the focus by
    // click still works with the mouse.
    if (window()->focusWidget() == this || !(focusPolicy() & Qt::ClickFocus)) {
        m_dragging = true;
        setPressed(true);
    }
    event->accept();
}

void TQvCustomButton::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging) {
        // Qt holds the leave event back while the button is held: the pointer's place decides.
        const bool inside = rect().contains(event->position().toPoint());
        // While dragging, pressed and hovered follow whether the pointer is inside, so leaving the
        // button shows it raised.
        setPressed(inside);
        setMouseOver(inside);
    }
    event->accept();
}

void TQvCustomButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging) {
        event->ignore();
        return;
    }
    m_dragging = false;
    setPressed(false);
    const bool inside = rect().contains(event->position().toPoint());
    setMouseOver(inside);
    event->accept();
    // Accepted first; a release outside the button ends the press without a click.
    if (inside)
        performClick();
}

void TQvCustomButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !(event->modifiers() & Qt::AltModifier)) {
        // Auto-repeated presses are accepted but change nothing.
        if (!event->isAutoRepeat()) {
            m_keyToggle = true;
            setPressed(true);
        }
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TQvCustomButton::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space) {
        // Held Space sends repeated releases; only the real one ends the press.
        if (event->isAutoRepeat()) {
            event->accept();
            return;
        }
        const bool toggled = m_keyToggle;
        m_keyToggle = false;
        setPressed(false);
        event->accept();
        // Clicks only when the press began on this button. A Space already held when the focus
        // arrived releases without a click.
        if (toggled)
            performClick();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void TQvCustomButton::focusInEvent(QFocusEvent* event)
{
    QAbstractButton::focusInEvent(event);
    update();
}

void TQvCustomButton::focusOutEvent(QFocusEvent* event)
{
    // Losing the focus mid-press cancels the press without a click.
    m_keyToggle = false;
    setPressed(false);
    // QAbstractButton would release its own down state here; ours is kept above.
    QWidget::focusOutEvent(event);
    update();
}

void TQvCustomButton::setMouseOver(bool over)
{
    if (m_mouseOver == over)
        return;
    m_mouseOver = over;
    update();
    if (over)
        emit mouseEntered();
    else
        emit mouseLeft();
}

void TQvCustomButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    setMouseOver(true);
}

void TQvCustomButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    setMouseOver(false);
}

void TQvCustomButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    // The press flag is cleared directly, so a disabled button ends the press without a click.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        // Qt moves the focus on by itself; the press in progress ends here.
        m_dragging = false;
        m_keyToggle = false;
        m_pressed = false;
        update();
    }
}
