// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvlabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

TQvLabel::TQvLabel(QWidget* parent)
    : QWidget(parent)
{
    // autoSize is on by default, so a new label already takes the height of one blank in its font.
    fitToCaption();
}

TQvLabel::~TQvLabel() = default;

void TQvLabel::setCaption(const QString& caption)
{
    // An unchanged caption neither resizes nor repaints.
    if (m_caption == caption)
        return;
    m_caption = caption;
    fitToCaption();
    update();
}

void TQvLabel::setAutoSize(bool on)
{
    if (m_autoSize == on)
        return;
    m_autoSize = on;
    // Turning autoSize on resizes at once. Turning it off keeps the current size, since
    // fitToCaption then returns early.
    fitToCaption();
}

void TQvLabel::setAlignment(Qt::Alignment alignment)
{
    // Vertical bits are dropped; textFlags always adds AlignTop.
    alignment &= Qt::AlignHorizontal_Mask;
    if (m_alignment == alignment)
        return;
    m_alignment = alignment;
    // No refit: the horizontal alignment does not change the measured size, only where
    // fitToCaption anchors a later resize.
    update();
}

void TQvLabel::setWordWrap(bool on)
{
    if (m_wordWrap == on)
        return;
    m_wordWrap = on;
    fitToCaption();
    update();
}

void TQvLabel::setShowAccelChar(bool on)
{
    if (m_showAccelChar == on)
        return;
    m_showAccelChar = on;
    fitToCaption();
    update();
}

void TQvLabel::setTransparent(bool on)
{
    if (m_transparent == on)
        return;
    m_transparent = on;
    update();
}

void TQvLabel::setTextMargin(int margin)
{
    // Negative margins count as zero.
    margin = qMax(0, margin);
    if (m_textMargin == margin)
        return;
    m_textMargin = margin;
    fitToCaption();
    update();
}

int TQvLabel::textFlags() const
{
    int flags = int(m_alignment) | Qt::AlignTop | Qt::TextExpandTabs;
    if (m_wordWrap)
        flags |= Qt::TextWordWrap;
    if (m_showAccelChar) {
        QStyleOption option;
        option.initFrom(this);
        // Whether underlines show follows the style's hint. Either flag consumes the single "&",
        // so it is never drawn itself.
        flags |= style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this) ? Qt::TextShowMnemonic
                                                                                  : Qt::TextHideMnemonic;
    }
    return flags;
}

QSize TQvLabel::measuredSize() const
{
    // An empty caption still measures one blank, so the label keeps a line's height.
    const QString text = m_caption.isEmpty() ? QStringLiteral(" ") : m_caption;
    // Unwrapped text gets an effectively unbounded width so it never breaks. Wrapped text uses the
    // current width less both margins, at least 1.
    const int available = m_wordWrap ? qMax(1, width() - 2 * m_textMargin) : 0x100000;
    const QFontMetrics fm = fontMetrics();
    QSize textSize = fm.boundingRect(QRect(0, 0, available, 0x100000), textFlags(), text).size();
    // Unwrapped text is as high as its lines; the bounding box of some faces rounds a pixel
    // higher, which would make labels of the same font differ in height.
    if (!m_wordWrap)
        textSize.setHeight(fm.height() + int(text.count(QLatin1Char('\n'))) * fm.lineSpacing());
    // The margin applies on all four sides.
    return textSize + QSize(2 * m_textMargin, 2 * m_textMargin);
}

QSize TQvLabel::sizeHint() const
{
    // With autoSize off, layouts are offered the size the label already has.
    return m_autoSize ? measuredSize() : size();
}

QSize TQvLabel::minimumSizeHint() const
{
    // The minimum equals the hint, so a layout never squeezes the caption below what it measures.
    return sizeHint();
}

void TQvLabel::fitToCaption()
{
    if (!m_autoSize)
        return;
    const QSize wanted = measuredSize();
    if (m_wordWrap) {
        // The width stays, because the wrapped height was measured at this very width.
        resize(width(), wanted.height());
    } else if (m_alignment & Qt::AlignRight) {
        const int right = x() + width();
        // Example: a label at x 50 and 40 wide (right edge 90) that wants 60 moves to x 30.
        setGeometry(right - wanted.width(), y(), wanted.width(), wanted.height());
    } else {
        resize(wanted);
    }
    // Tells any layout that the size hint changed.
    updateGeometry();
}

TQvLabel::LookOption TQvLabel::lookOption() const
{
    LookOption o;
    o.size = size();
    o.caption = m_caption;
    o.font = font();
    o.flags = textFlags();
    o.textMargin = m_textMargin;
    o.transparent = m_transparent;
    o.enabled = isEnabled();
    // Colours come from the Active group; the Disabled group's foreground gives the grey used when
    // the label is disabled.
    o.background = palette().color(QPalette::Active, backgroundRole());
    o.text = palette().color(QPalette::Active, foregroundRole());
    o.grayText = palette().color(QPalette::Disabled, foregroundRole());
    return o;
}

TQvLabel::Look TQvLabel::look(const LookOption& o)
{
    Look look;
    if (!o.transparent)
        look.background = o.background;
    const int m = o.textMargin;
    look.area = QRect(QPoint(0, 0), o.size).adjusted(m, m, -m, -m);
    look.flags = o.flags;
    look.textColor = o.enabled ? o.text : o.grayText;
    if (!o.caption.isEmpty())
        look.textBox = QFontMetrics(o.font).boundingRect(look.area, o.flags, o.caption) & look.area;
    return look;
}

void TQvLabel::paintEvent(QPaintEvent*)
{
    const Look look = TQvLabel::look(lookOption());
    QPainter painter(this);
    if (look.background)
        painter.fillRect(rect(), *look.background);
    painter.setFont(font());
    painter.setPen(look.textColor);
    // Clipping to the margin area cuts a caption that outgrows a fixed-size label.
    painter.setClipRect(look.area);
    painter.drawText(look.area, look.flags, m_caption);
}

void TQvLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Font and style changes both alter the measurement (the style also decides the underline
    // hint), so the label refits after the base class handles them.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitToCaption();
}
