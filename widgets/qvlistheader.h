// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QHeaderView>

#include <optional>

// The column header of the list's report view, drawn flat in the control set's colours: each
// section on the button face (darker by 10 while pressed) with a one-pixel line at its right
// and bottom edges, its caption placed by the column's alignment, and the sort mark (a small
// triangle pointing up for ascending, down for descending) on the one column that carries it.
// Where the mark goes is sortDisplayMode(): not at all, at the section's left, right after the
// caption, or at the section's right.
//
// The mark is set by the owner only; clicking a section reports the click and changes nothing.
class TQvListHeader : public QHeaderView {
    Q_OBJECT
public:
    enum THeaderSortDisplayMode { hsdmNone, hsdmLeftAlign, hsdmRightOfText, hsdmRightAlign };
    Q_ENUM(THeaderSortDisplayMode)

    static constexpr int TextMargin = 6;
    static constexpr int MarkWidth = 9;
    static constexpr int MarkHeight = 5;
    static constexpr int MarkGap = 6;

    struct SectionLook {
        QRect textRect;
        // Empty when no mark is drawn.
        QRect markRect;
        bool ascending = true;
        Qt::Alignment textAlignment = Qt::AlignLeft;
    };

    // Pure placement of a section's caption and sort mark: `section` is the section's
    // rectangle, `textWidth` the caption's width in the header's font, `mark` the sort order
    // when this section carries the mark.
    static SectionLook sectionLook(const QRect& section, int textWidth, Qt::Alignment alignment,
                                   THeaderSortDisplayMode mode, std::optional<Qt::SortOrder> mark);

    explicit TQvListHeader(QWidget* parent = nullptr);
    ~TQvListHeader() override;

    THeaderSortDisplayMode sortDisplayMode() const { return m_mode; }
    void setSortDisplayMode(THeaderSortDisplayMode mode);
    // The column carrying the mark, -1 for none.
    int sortMarkColumn() const { return m_markColumn; }
    Qt::SortOrder sortMarkOrder() const { return m_markOrder; }
    void setSortMark(int column, Qt::SortOrder order);
    void clearSortMark() { setSortMark(-1, Qt::AscendingOrder); }

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    THeaderSortDisplayMode m_mode = hsdmRightOfText;
    int m_markColumn = -1;
    Qt::SortOrder m_markOrder = Qt::AscendingOrder;
    int m_pressed = -1;
};
