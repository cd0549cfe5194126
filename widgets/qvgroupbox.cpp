// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvgroupbox.h"

#include "widgets/qvcolor.h"

#include <QPainter>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOption>

TQvGroupBox::TQvGroupBox(QWidget* parent)
    : QWidget(parent)
{
    resize(185, 105);
    updateClientArea();
}

TQvGroupBox::~TQvGroupBox() = default;

void TQvGroupBox::setTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    if (m_shortcutId != 0)
        releaseShortcut(m_shortcutId);
    m_shortcutId = grabShortcut(QKeySequence::mnemonic(title));
    update();
}

void TQvGroupBox::setAlignment(Qt::Alignment alignment)
{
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
    return palette().color(QPalette::Active, QPalette::Window);
}

void TQvGroupBox::setColor(const QColor& color)
{
    if (palette().isBrushSet(QPalette::Active, QPalette::Window) && this->color() == color)
        return;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    update();
}

QColor TQvGroupBox::flatColor() const
{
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
    if (m_flatColorAdjustment > 0)
        return qv::lighter(flatColor(), m_flatColorAdjustment);
    if (m_flatColorAdjustment < 0)
        return qv::darker(flatColor(), -m_flatColorAdjustment);
    return flatColor();
}

QRect TQvGroupBox::clientRect(const QSize& size, int textHeight, TGroupStyle style)
{
    const int inset = style == gsFlat ? 1 : 2;
    return QRect(QPoint(0, textHeight), QPoint(size.width() - 1, size.height() - 1))
        .adjusted(inset, inset, -inset, -inset);
}

void TQvGroupBox::updateClientArea()
{
    const QRect client = clientRect(size(), fontMetrics().height(), m_groupStyle);
    setContentsMargins(client.left(), client.top(), width() - 1 - client.right(), height() - 1 - client.bottom());
}

int TQvGroupBox::textFlags() const
{
    QStyleOption option;
    option.initFrom(this);
    const bool underline = style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this);
    return int(m_alignment) | Qt::AlignTop | Qt::TextSingleLine
        | (underline ? Qt::TextShowMnemonic : Qt::TextHideMnemonic);
}

QRect TQvGroupBox::captionRect() const
{
    if (m_title.isEmpty())
        return QRect();
    const QSize size = fontMetrics().boundingRect(QRect(), textFlags(), m_title).size();
    if (layoutDirection() == Qt::RightToLeft)
        return QRect(width() - 8 - size.width(), 0, size.width(), size.height());
    return QRect(QPoint(8, 0), size);
}

QSize TQvGroupBox::sizeHint() const
{
    return QSize(185, 105);
}

void TQvGroupBox::focusFirstChild()
{
    // The first control of the box in tab order that takes the focus by keyboard.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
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
        if (static_cast<QShortcutEvent*>(event)->shortcutId() == m_shortcutId) {
            focusFirstChild();
            return true;
        }
        break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Resize:
        updateClientArea();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TQvGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), color());
    const int top = frameTop(fontMetrics().height());

    if (m_groupStyle == gsFlat) {
        const QColor c = frameColor();
        // Lines stop 2 pixels short of each corner; the corner pixel sits diagonally inside.
        painter.fillRect(QRect(0, top + 2, 1, h - top - 4), c);
        painter.fillRect(QRect(2, top, w - 4, 1), c);
        painter.fillRect(QRect(w - 1, top + 2, 1, h - top - 4), c);
        painter.fillRect(QRect(2, h - 1, w - 4, 1), c);
        painter.fillRect(QRect(1, top + 1, 1, 1), c);
        painter.fillRect(QRect(w - 2, top + 1, 1, 1), c);
        painter.fillRect(QRect(w - 2, h - 2, 1, 1), c);
        painter.fillRect(QRect(1, h - 2, 1, 1), c);
    } else {
        const QRect frame(0, top, w, h - top);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(frame.adjusted(0, 0, -2, -2));
        painter.setPen(palette().color(QPalette::Light));
        painter.drawRect(frame.adjusted(1, 1, -1, -1));
    }

    if (m_title.isEmpty())
        return;
    const QRect caption = captionRect();
    painter.fillRect(caption, color());
    painter.setPen(isEnabled() ? palette().color(QPalette::Active, QPalette::WindowText)
                               : palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(caption, textFlags(), m_title);
}
