// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvgroupbox.h"

#include "widgets/qvcolor.h"
#include "widgets/qvsyscolor.h"

#include <QPainter>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOption>

TQvGroupBox::TQvGroupBox(QWidget* parent)
    : QWidget(parent)
{
    // Sets the margins at once, so a layout added before the box is first shown already sees the
    // client area; later sizes arrive through event().
    resize(185, 105);
    updateClientArea();
}

TQvGroupBox::~TQvGroupBox() = default;

void TQvGroupBox::setTitle(const QString& title)
{
    // An unchanged title returns early, so the shortcut is not released and grabbed again.
    if (m_title == title)
        return;
    m_title = title;
    // An id of 0 means no shortcut is held; releasing the old one first keeps at most one
    // accelerator per box.
    if (m_shortcutId != 0)
        releaseShortcut(m_shortcutId);
    m_shortcutId = grabShortcut(QKeySequence::mnemonic(title));
    update();
}

void TQvGroupBox::setAlignment(Qt::Alignment alignment)
{
    // Only the horizontal bits are kept because textFlags() always adds Qt::AlignTop; AlignRight |
    // AlignVCenter is stored as AlignRight.
    alignment &= Qt::AlignHorizontal_Mask;
    if (m_alignment == alignment)
        return;
    m_alignment = alignment;
    update();
}

void TQvGroupBox::setGroupStyle(TGroupStyle style)
{
    if (m_groupStyle == style)
        return;
    m_groupStyle = style;
    updateClientArea();
    update();
}

QColor TQvGroupBox::color() const
{
    return qv::sysColor(palette(), qv::clBtnFace);
}

void TQvGroupBox::setColor(const QColor& color)
{
    // The comparison counts only when the window brush is set on this palette, so a colour that is
    // inherited but equal to `color` still becomes explicit.
    if (palette().isBrushSet(QPalette::Active, QPalette::Window) && this->color() == color)
        return;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    update();
}

QColor TQvGroupBox::flatColor() const
{
    // Without a set colour this reads the Active group's Dark role, whatever group the box is in.
    return m_flatColor.value_or(palette().color(QPalette::Active, QPalette::Dark));
}

void TQvGroupBox::setFlatColor(const QColor& color)
{
    if (m_flatColor == color)
        return;
    m_flatColor = color;
    update();
}

void TQvGroupBox::resetFlatColor()
{
    if (!m_flatColor)
        return;
    m_flatColor.reset();
    update();
}

void TQvGroupBox::setFlatColorAdjustment(int adjustment)
{
    if (m_flatColorAdjustment == adjustment)
        return;
    m_flatColorAdjustment = adjustment;
    update();
}

QColor TQvGroupBox::frameColor() const
{
    // With the default adjustment of 30 this returns qv::lighter(flatColor(), 30); with -30 it
    // returns qv::darker(flatColor(), 30).
    if (m_flatColorAdjustment > 0)
        return qv::lighter(flatColor(), m_flatColorAdjustment);
    if (m_flatColorAdjustment < 0)
        return qv::darker(flatColor(), -m_flatColorAdjustment);
    return flatColor();
}

QRect TQvGroupBox::clientRect(const QSize& size, int textHeight, TGroupStyle style)
{
    const int inset = style == gsFlat ? 1 : 2;
    // Worked case: 185 x 105 with a text height of 13 and gsFlat gives (0,13)-(184,104), inset by
    // 1 to (1,14)-(183,103).
    return QRect(QPoint(0, textHeight), QPoint(size.width() - 1, size.height() - 1))
        .adjusted(inset, inset, -inset, -inset);
}

void TQvGroupBox::updateClientArea()
{
    const QRect client = clientRect(size(), fontMetrics().height(), m_groupStyle);
    // Right and bottom are measured from the last pixel column and row because QRect::right() and
    // bottom() are inclusive; the example above gives margins of 1, 14, 1, 1.
    setContentsMargins(client.left(), client.top(), width() - 1 - client.right(), height() - 1 - client.bottom());
}

int TQvGroupBox::textFlags() const
{
    QStyleOption option;
    option.initFrom(this);
    // Underlining follows the style's hint; the "&" is hidden in either case, and only the
    // underline of the letter changes.
    const bool underline = style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this);
    return int(m_alignment) | Qt::AlignTop | Qt::TextSingleLine
        | (underline ? Qt::TextShowMnemonic : Qt::TextHideMnemonic);
}

QRect TQvGroupBox::captionRect() const
{
    return look(lookOption()).caption;
}

TQvGroupBox::LookOption TQvGroupBox::lookOption() const
{
    LookOption o;
    o.size = size();
    o.textHeight = fontMetrics().height();
    o.title = m_title;
    o.font = font();
    o.flags = textFlags();
    o.rightToLeft = layoutDirection() == Qt::RightToLeft;
    o.enabled = isEnabled();
    o.style = m_groupStyle;
    o.color = color();
    o.frame = frameColor();
    o.text = palette().color(QPalette::Active, QPalette::WindowText);
    o.grayText = palette().color(QPalette::Disabled, QPalette::WindowText);
    o.dark = palette().color(QPalette::Dark);
    o.light = palette().color(QPalette::Light);
    return o;
}

TQvGroupBox::Look TQvGroupBox::look(const LookOption& o)
{
    Look look;
    const int w = o.size.width();
    const int h = o.size.height();
    // For a text height of 13, frameTop gives 13 / 2 - 1 = 5.
    const int top = frameTop(o.textHeight);
    look.background = o.color;
    if (o.style == gsFlat) {
        // Lines stop 2 pixels short of each corner; the corner pixel sits diagonally inside.
        look.frameColor = o.frame;
        // With w 185, h 105 and top 5: the left line runs at x 0 over rows 7 to 102, the top line
        // at y 5 over columns 2 to 182, and the corner pixel sits at (1,6).
        look.frameRects = {QRect(0, top + 2, 1, h - top - 4), QRect(2, top, w - 4, 1),
                           QRect(w - 1, top + 2, 1, h - top - 4), QRect(2, h - 1, w - 4, 1),
                           QRect(1, top + 1, 1, 1), QRect(w - 2, top + 1, 1, 1),
                           QRect(w - 2, h - 2, 1, 1), QRect(1, h - 2, 1, 1)};
    } else {
        const QRect frame(0, top, w, h - top);
        // The dark outline runs from (0,top) to (w-2,h-2) and the light one is shifted a pixel
        // right and down; the light one is drawn second, so it wins wherever the two overlap.
        look.outlines[0] = frame.adjusted(0, 0, -1, -1);
        look.outlineColors[0] = o.dark;
        look.outlines[1] = frame.adjusted(1, 1, 0, 0);
        look.outlineColors[1] = o.light;
    }
    if (!o.title.isEmpty()) {
        // The caption rectangle is exactly the text's size at y 0, so the frame's top line crosses
        // it; paintEvent fills it to cut that line.
        const QSize size = QFontMetrics(o.font).boundingRect(QRect(), o.flags, o.title).size();
        // Right to left with w 185 and a caption 40 wide: x = 137, so the caption ends 8 pixels
        // before the right edge.
        look.caption = o.rightToLeft ? QRect(w - 8 - size.width(), 0, size.width(), size.height())
                                     : QRect(QPoint(8, 0), size);
        // Enabled text uses the Active group's colour, so the caption does not follow the inactive
        // palette.
        look.captionColor = o.enabled ? o.text : o.grayText;
        look.flags = o.flags;
    }
    return look;
}

QSize TQvGroupBox::sizeHint() const
{
    // The hint is fixed and ignores the font and the title.
    return QSize(185, 105);
}

void TQvGroupBox::focusFirstChild()
{
    // The first control of the box in tab order that takes the focus by keyboard.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        // The walk along the focus chain stops when it wraps back to the box; if no child
        // qualifies, the focus stays where it was.
        if (isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    }
}

bool TQvGroupBox::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Shortcut:
        // Shortcuts with any other id pass on to QWidget::event.
        if (static_cast<QShortcutEvent*>(event)->shortcutId() == m_shortcutId) {
            focusFirstChild();
            return true;
        }
        break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Resize:
        // These events change the text height or the size that the margins depend on; the event
        // still reaches QWidget::event.
        updateClientArea();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TQvGroupBox::paintEvent(QPaintEvent*)
{
    const Look look = TQvGroupBox::look(lookOption());
    QPainter painter(this);
    // Only one frame form is filled in by look(): with gsFlat the outlines stay empty, and with
    // gsStandard frameRects stays empty.
    painter.fillRect(rect(), look.background);
    for (const QRect& r : look.frameRects)
        painter.fillRect(r, look.frameColor);
    for (int i = 0; i < 2; ++i) {
        const QRect r = look.outlines[i];
        if (r.isEmpty())
            continue;
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), look.outlineColors[i]);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), look.outlineColors[i]);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), look.outlineColors[i]);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), look.outlineColors[i]);
    }
    if (look.caption.isEmpty())
        return;
    // Filling the caption with the background erases the frame line beneath the text before it is
    // drawn.
    painter.fillRect(look.caption, look.background);
    painter.setPen(look.captionColor);
    painter.drawText(look.caption, look.flags, m_title);
}
