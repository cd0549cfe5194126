// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/types.h"
#include "spreadsheet/window/sheetrenderer.h"

#include <QAbstractScrollArea>

#include <memory>

namespace sheetwindow {

class CellPresenter;
class SheetLayout;

// One sheet on screen, as a spreadsheet shows it: column letters and row numbers as headers,
// the cells painted by SheetRenderer, a current cell moved by mouse and keys. Scrolls by whole
// rows and columns; paints only what is visible, so a sheet of a million rows costs what a
// screenful costs. The layout and presenter are not owned and must outlive their use here.
class SheetView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit SheetView(QWidget* parent = nullptr);
    ~SheetView() override;

    // Shows a sheet (or nothing with nulls); the view starts at A1.
    void setSheet(const SheetLayout* layout, const CellPresenter* presenter);
    const SheetLayout* layout() const { return m_layout; }

    ss::CellRef currentCell() const { return m_current; }
    // Moves the current cell (the anchor of a merged range stands for all of it) and scrolls
    // it into view.
    void setCurrentCell(ss::CellRef cell);

    ss::RowIndex topRow() const;
    ss::ColIndex leftColumn() const;
    void scrollToCell(ss::CellRef cell);

    int rowHeaderWidth() const;
    int columnHeaderHeight() const;
    // The cell (or merged range) at viewport coordinates; nothing over the headers.
    bool cellAt(QPoint pos, ss::CellRef& cell) const;
    // The rectangle of a cell or its merged range in viewport coordinates; empty when the
    // cell's row or column is not on screen.
    QRect cellRect(ss::CellRef cell) const;
    // The block of cells on screen, partly visible ones included.
    ss::Range visibleArea() const;

signals:
    void currentCellChanged(ss::CellRef cell);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollBars();
    int visibleRowsFrom(ss::RowIndex top, int height) const;
    int visibleColumnsFrom(ss::ColIndex left, int width) const;

    const SheetLayout* m_layout = nullptr;
    const CellPresenter* m_presenter = nullptr;
    std::unique_ptr<SheetRenderer> m_renderer;
    ss::CellRef m_current;
};

} // namespace sheetwindow
