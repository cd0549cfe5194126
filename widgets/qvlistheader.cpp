// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvlistheader.h"

#include "widgets/qvcolor.h"
#include "widgets/qvitemlook.h"
#include "widgets/qvsyscolor.h"

#include <QMouseEvent>
#include <QStyle>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

// A pure layout of one section: the text area is the section inset by TextMargin on both sides,
// and the sort mark, when shown, takes MarkWidth plus MarkGap out of it.
TQvListHeader::SectionLook TQvListHeader::sectionLook(const QRect& section, int textWidth, Qt::Alignment alignment,
                                                      THeaderSortDisplayMode mode, std::optional<Qt::SortOrder> mark)
{
    SectionLook look;
    look.textAlignment = alignment & Qt::AlignHorizontal_Mask;
    const QRect area = section.adjusted(TextMargin, 0, -TextMargin, 0);
    look.textRect = area;
    // Without a mark, with hsdmNone, or with no width left after the margins, the text takes the
    // whole area and markRect stays empty, which paintSection reads as no mark.
    if (!mark || mode == hsdmNone || area.width() <= 0)
        return look;
    look.ascending = *mark == Qt::AscendingOrder;
    const int markTop = area.top() + (area.height() - MarkHeight) / 2;
    const int room = MarkWidth + MarkGap;
    switch (mode) {
    case hsdmLeftAlign:
        look.markRect = QRect(area.left(), markTop, MarkWidth, MarkHeight);
        look.textRect.setLeft(area.left() + room);
        break;
    case hsdmRightAlign:
        // Adding 1 puts the mark's last column on the area's last column.
        look.markRect = QRect(area.right() - MarkWidth + 1, markTop, MarkWidth, MarkHeight);
        look.textRect.setRight(area.right() - room);
        break;
    case hsdmRightOfText: {
        // The caption and the mark move together, as one block placed by the alignment.
        const int text = std::clamp(textWidth, 0, std::max(0, area.width() - room));
        const int block = text + room;
        int left = area.left();
        if (look.textAlignment & Qt::AlignRight)
            left = area.right() + 1 - block;
        else if (look.textAlignment & Qt::AlignHCenter)
            left = area.left() + (area.width() - block) / 2;
        // An area narrower than room clamps the text to 0 and the block overhangs; pinning its
        // left edge keeps the mark starting inside the area.
        left = std::max(left, area.left());
        look.textRect = QRect(left, area.top(), text, area.height());
        // The text rect is now exactly the text's width and the block already carries the
        // alignment, so the text is laid left-aligned inside it.
        look.textAlignment = Qt::AlignLeft;
        look.markRect = QRect(left + text + MarkGap, markTop, MarkWidth, MarkHeight);
        break;
    }
    case hsdmNone:
        break;
    }
    return look;
}

TQvListHeader::TQvListHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(false);
    setHighlightSections(false);
    setStretchLastSection(false);
    // Qt's own indicator stays off because paintSection draws the mark from setSortMark.
    setSortIndicatorShown(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

TQvListHeader::~TQvListHeader() = default;

void TQvListHeader::setSortDisplayMode(THeaderSortDisplayMode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    viewport()->update();
}

void TQvListHeader::setSortMark(int column, Qt::SortOrder order)
{
    // A negative column means no mark, so its order is irrelevant: going from (-1, descending) to
    // (-1, ascending) repaints nothing.
    if (m_markColumn == column && (column < 0 || m_markOrder == order))
        return;
    m_markColumn = column;
    m_markOrder = order;
    viewport()->update();
}

QSize TQvListHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // The height follows the font alone, 6 pixels above its line height, whatever the style's
    // header height.
    size.setHeight(fontMetrics().height() + 6);
    return size;
}

void TQvListHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    const QPalette& pal = palette();
    const QColor face = qv::sysColor(pal, qv::clBtnFace);
    // The pressed section is drawn darker from a qualifying press until any release.
    painter->fillRect(rect, logicalIndex == m_pressed ? qv::darker(face, 10) : face);
    painter->setPen(qv::flatFrameColor(pal));
    // The right and bottom lines separate neighbouring sections and the header from the rows
    // below.
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    const QString caption = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
    Qt::Alignment alignment = Qt::AlignLeft;
    if (model()) {
        const QVariant value = model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole);
        if (value.isValid())
            alignment = Qt::Alignment(value.toInt());
    }
    const QFontMetrics fm(font());
    std::optional<Qt::SortOrder> mark;
    if (logicalIndex == m_markColumn)
        mark = m_markOrder;
    // The rect loses its last column and row, where the separator lines were drawn, so text and
    // mark stay off them.
    const SectionLook look = sectionLook(rect.adjusted(0, 0, -1, -1), qv::textWidth(font(), caption), alignment, m_mode, mark);

    const QColor text = qv::sysColor(pal, isEnabled() ? qv::clBtnText : qv::clGrayText);
    painter->setPen(text);
    painter->drawText(look.textRect, int(look.textAlignment | Qt::AlignVCenter) | Qt::TextSingleLine,
                      fm.elidedText(caption, Qt::ElideRight, look.textRect.width()));
    if (!look.markRect.isEmpty()) {
        const QRect m = look.markRect;
        QPolygon triangle;
        // Ascending points up, with its base on the mark's bottom row and its apex at the top
        // centre; descending is the same triangle flipped.
        if (look.ascending)
            triangle << QPoint(m.left(), m.bottom()) << QPoint(m.right(), m.bottom()) << QPoint(m.center().x(), m.top());
        else
            triangle << QPoint(m.left(), m.top()) << QPoint(m.right(), m.top()) << QPoint(m.center().x(), m.bottom());
        painter->save();
        // Antialiasing is turned off so the small triangle fills whole pixels in the text colour;
        // save and restore keep the painter's state for the next section.
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(text);
        painter->setBrush(text);
        painter->drawPolygon(triangle);
        painter->restore();
    }
}

void TQvListHeader::mousePressEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    const int section = logicalIndexAt(x);
    // A press on the resize handle between sections resizes, it does not press a section.
    bool onHandle = false;
    if (section >= 0) {
        const int margin = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
        const int start = sectionViewportPosition(section);
        const int end = start + sectionSize(section);
        // The first visual section has no handle on its left, having no neighbour there to resize.
        // The right edge counts on every section, and its margin includes the boundary pixel (<=
        // rather than <).
        onHandle = (x - start < margin && visualIndex(section) > 0) || end - x <= margin;
    }
    // Only a left press on a clickable section, away from any handle, shows the pressed look.
    if (event->button() == Qt::LeftButton && sectionsClickable() && !onHandle && section >= 0) {
        m_pressed = section;
        viewport()->update();
    }
    // The base class still gets every press, to emit the click and start resizes.
    QHeaderView::mousePressEvent(event);
}

void TQvListHeader::mouseReleaseEvent(QMouseEvent* event)
{
    // Any release clears the pressed look, whichever button and wherever the cursor ends up.
    if (m_pressed >= 0) {
        m_pressed = -1;
        viewport()->update();
    }
    QHeaderView::mouseReleaseEvent(event);
}
