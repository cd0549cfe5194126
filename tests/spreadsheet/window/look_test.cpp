// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/window/cellpresenter.h"
#include "spreadsheet/window/sheetlayout.h"
#include "spreadsheet/window/sheetrenderer.h"
#include "spreadsheet/window/sheetview.h"
#include "tests/support/stripsbook.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace sheetwindow;

namespace {

// Wraps the presenter's autoRowHeight as the layout's row-height callback. p and sheet are
// captured by reference, so both must outlive any use of the returned function.
SheetLayout::AutoHeight autoHeight(const CellPresenter& p, const ss::Sheet& sheet)
{
    return [&p, &sheet](const ss::Row& row, const SheetLayout& l) { return p.autoRowHeight(sheet, row, l); };
}

// Truncates the coordinates to whole pixels and masks off alpha, so results compare with plain
// 0xRRGGBB values.
QRgb rgbAt(const QImage& img, double x, double y)
{
    return img.pixel(int(x), int(y)) & 0xFFFFFF;
}

// A pixel counts as ink when every channel is below 100. That takes in black text and borders but
// not the D4D4D4 grid or the 808080 cut dashes.
bool isDark(QRgb c)
{
    return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100;
}

} // namespace

TEST(SheetSizes, ConvertLikeExcel)
{
    struct Width {
        double chars;
        int digit;
        int px;
    };
    // Each case is a width in characters, a digit width in pixels and the expected pixels. For
    // example, 9.140625 characters is 64 px with 7-px digits and 73 px with 8-px digits, and width
    // 0 gives 0.
    const Width widths[] = {{9.140625, 7, 64}, {12.7109375, 7, 89}, {20, 7, 140}, {0, 7, 0}, {9.140625, 8, 73}};
    for (const Width& w : widths)
        EXPECT_EQ(columnPixels(w.chars, w.digit), w.px) << w.chars << " at " << w.digit;
    // The model's standard column: 64 px with Calibri 11, 72 px with an 8-pixel digit.
    EXPECT_EQ(defaultColumnPixels(8.43, 7), 64);
    EXPECT_EQ(defaultColumnPixels(8.43, 8), 72);
    // Heights convert from points at 96 dpi, that is points times 4/3: 15 pt is 20 px, 13.5 pt is
    // 18 px, and 14.25 pt is 19 px.
    const std::pair<double, int> heights[] = {{15, 20}, {13.5, 18}, {14.25, 19}, {30, 40}, {0, 0}};
    for (const auto& [pt, px] : heights)
        EXPECT_EQ(rowPixels(pt), px) << pt;

    // Calibri's digits are 7 px wide at 11 pt, as in Excel.
    ss::Workbook book;
    book.addSheet("S");
    EXPECT_EQ(CellPresenter(book).maxDigitWidth(), 7);
}

TEST(SheetLayoutTest, StripsBookSizesMergesAndEmptyRows)
{
    auto book = makeStripsBook({4, 2, 6});
    ss::Sheet& sheet = book->sheet(0);
    sheet.setRowHeight(3, 30);
    // Row 3 gets 30 pt and row 6 is hidden, to check that a set height lays out as 40 px and a
    // hidden row as 0 px.
    sheet.rowForWrite(6).hidden = true;
    CellPresenter presenter(*book);
    const SheetLayout layout(sheet, presenter.maxDigitWidth(), autoHeight(presenter, sheet));

    // Columns A and B take the strips book's own widths. Column U has none and falls back to the
    // 64-px default column.
    EXPECT_EQ(layout.columnWidth(0), 89);
    EXPECT_EQ(layout.columnWidth(1), 75);
    EXPECT_EQ(layout.columnWidth(20), 64);
    // The 14 pt title row grows as a spreadsheet fits it: 15 pt * 14 / 11, to whole pixels.
    EXPECT_EQ(layout.rowHeight(0), 26);
    EXPECT_EQ(layout.rowHeight(1), 20);
    EXPECT_EQ(layout.rowHeight(3), 40);
    EXPECT_EQ(layout.rowHeight(6), 0);
    // rowSpan(0, 3) adds rows 0, 1 and 2, so its end is exclusive. columnSpan(1, 0) runs backwards
    // and gives minus column A's width.
    EXPECT_EQ(layout.rowSpan(0, 3), 26 + 20 + 20);
    EXPECT_EQ(layout.columnSpan(1, 0), -89);

    ASSERT_TRUE(layout.usedRange());
    EXPECT_EQ(*layout.usedRange(), (ss::Range{0, 0, 14, 5}));
    // mergeAt returns the merge containing the cell: D5 sits in the strip title A5:F5, while D6 is
    // in no merge.
    const ss::Range* title = layout.mergeAt(4, 3);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(*title, (ss::Range{4, 0, 4, 5}));
    EXPECT_EQ(layout.mergeAt(5, 3), nullptr);

    EXPECT_FALSE(layout.isEmptyRow(2));
    EXPECT_TRUE(layout.isEmptyRow(3));
    EXPECT_TRUE(layout.isEmptyRow(100));
    // A merge running down through a row keeps it from being a separator.
    sheet.addMerge({7, 7, 9, 7});
    // The merge H8:H10 passes through row index 8, which then no longer counts as an empty row.
    const SheetLayout merged(sheet, 7);
    EXPECT_FALSE(merged.isEmptyRow(7 + 1));
}

TEST(SheetLook, DisplayTextAlignmentAndStyles)
{
    auto book = makeStripsBook({2, 2, 6});
    ss::Sheet& sheet = book->sheet(0);
    sheet.setBoolean(20, 0, true);
    sheet.setError(20, 1, ss::ErrorCode::Div0);
    sheet.setNumber(20, 2, 0.25);
    CellPresenter p(*book);

    struct Expect {
        ss::RowIndex row;
        ss::ColIndex col;
        const char* text;
        Qt::Alignment horizontal;
        bool numeric;
    };
    // Alignment under the general style puts text left, dates and numbers right, and booleans and
    // errors centred. The row-1 caption is centred, and A4 is an empty cell.
    const Expect cases[] = {
        {2, 0, "员工1", Qt::AlignLeft, false},
        {2, 1, "2024-01-15", Qt::AlignRight, true},
        {2, 2, "2,469.00", Qt::AlignRight, true},
        {1, 0, "姓名", Qt::AlignHCenter, false},
        {20, 0, "TRUE", Qt::AlignHCenter, false},
        {20, 1, "#DIV/0!", Qt::AlignHCenter, false},
        {20, 2, "0.25", Qt::AlignRight, true},
        {3, 0, "", Qt::AlignLeft, false},
    };
    for (const Expect& e : cases) {
        const CellLook l = p.look(sheet, e.row, e.col);
        EXPECT_EQ(l.text, QString::fromUtf8(e.text)) << ss::cellName(e.row, e.col);
        EXPECT_EQ(l.alignment & Qt::AlignHorizontal_Mask, e.horizontal) << ss::cellName(e.row, e.col);
        EXPECT_EQ(l.numeric, e.numeric) << ss::cellName(e.row, e.col);
    }
    const CellLook caption = p.look(sheet, 1, 2);
    EXPECT_TRUE(caption.font.bold());
    EXPECT_EQ(caption.fill, QColor(0xDD, 0xEB, 0xF7));
    EXPECT_EQ(caption.borders.bottom.style, ss::BorderStyle::Thin);
    const CellLook title = p.look(sheet, ss::RowIndex(0), ss::ColIndex(0));
    // 14 pt × 96 / 72 = 18.67, shown as 19 px.
    EXPECT_EQ(title.font.pixelSize(), 19); // 14 pt at 96 dpi
    EXPECT_EQ(title.alignment & Qt::AlignVertical_Mask, Qt::AlignBottom);
    EXPECT_FALSE(p.look(sheet, 3, 3).fill.isValid());
}

TEST(SheetLook, PaintsFillsBordersMergesAndCutLines)
{
    ss::Workbook book;
    ss::Sheet& sheet = book.addSheet("S");
    ss::CellStyle red;
    red.fill = {ss::FillPattern::Solid, ss::rgb(255, 0, 0), ss::kAutoColor};
    ss::CellStyle thick;
    thick.borders.bottom = {ss::BorderStyle::Thick, ss::rgb(0, 0, 0)};
    ss::CellStyle dbl;
    dbl.borders.bottom = {ss::BorderStyle::Double, ss::rgb(0, 0, 0)};
    ss::CellStyle centred;
    centred.alignment.horizontal = ss::HAlign::Center;
    sheet.setEmpty(0, 0, book.styles().intern(red));
    sheet.setText(1, 1, "x", book.styles().intern(thick));
    sheet.setText(1, 2, "y");
    sheet.setText(3, 3, "合并单元格", book.styles().intern(centred));
    sheet.addMerge({3, 3, 3, 5});
    sheet.setText(5, 1, "z", book.styles().intern(dbl));
    sheet.setText(7, 0, "after the empty row 7");
    CellPresenter p(book);
    const SheetLayout layout(sheet, 7);
    const SheetRenderer renderer(layout, p);

    QImage img(700, 300, QImage::Format_RGB32);
    img.fill(Qt::white);
    const QPointF o(10, 10);
    {
        QPainter painter(&img);
        PaintOptions opt;
        opt.cutLines = true;
        // Paints rows 0 to 9 and columns 0 to 7 with the sheet's top-left corner at o, drawing cut
        // lines on empty rows.
        renderer.paint(painter, {0, 0, 9, 7}, o, opt);
    }
    // x(c) and y(r) are the image positions of the left edge of column c and the top edge of row
    // r, so y(2) is the boundary under row index 1.
    auto x = [&](ss::ColIndex c) { return o.x() + double(layout.columnSpan(0, c)); };
    auto y = [&](ss::RowIndex r) { return o.y() + double(layout.rowSpan(0, r)); };
    const QRgb grid = QColor(0xD4, 0xD4, 0xD4).rgb() & 0xFFFFFF;

    // A1 is filled (its row is empty, so the cut line runs through its middle).
    EXPECT_EQ(rgbAt(img, x(0) + 30, y(0) + 5), 0xFF0000u);
    // B2's thick bottom border covers its edge and the pixel either side; C2's edge is a
    // plain gridline.
    EXPECT_TRUE(isDark(rgbAt(img, x(1) + 30, y(2) - 1)));
    EXPECT_TRUE(isDark(rgbAt(img, x(1) + 30, y(2))));
    EXPECT_EQ(rgbAt(img, x(2) + 30, y(2) - 1), grid);
    // B6's double border: two lines with white between them.
    EXPECT_TRUE(isDark(rgbAt(img, x(1) + 30, y(6) - 2)));
    EXPECT_EQ(rgbAt(img, x(1) + 30, y(6) - 1), 0xFFFFFFu);
    EXPECT_TRUE(isDark(rgbAt(img, x(1) + 30, y(6))));
    // D4:F4 is one cell: no gridline between D and E inside it, one below it.
    EXPECT_EQ(rgbAt(img, x(4) - 1, y(3) + 2), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(img, x(4) - 1, y(4) + 2), grid);
    // Its text is centred on the whole range, not on D4.
    int left = 10000, right = -1;
    // Scans D to F across row index 3, stopping short of its bottom gridline, for the leftmost and
    // rightmost dark pixels. Their midpoint must lie within 4 px of the merge's centre.
    for (int px = int(x(3)); px < int(x(6)); ++px) {
        for (int py = int(y(3)); py < int(y(4)) - 1; ++py) {
            if (isDark(rgbAt(img, px, py))) {
                left = std::min(left, px);
                right = std::max(right, px);
            }
        }
    }
    ASSERT_GE(right, left);
    EXPECT_NEAR((left + right) / 2.0, (x(3) + x(6)) / 2.0, 4);
    // The empty row 7 (index 6) carries a dashed cut line: grey dashes and gaps.
    const double cutY = std::floor(y(6) + layout.rowHeight(6) / 2.0);
    int dashes = 0, gaps = 0;
    // Counts grey and white pixels along that row, from just inside column A to the start of
    // column D. More than 20 of each means the line is dashed, not solid.
    for (int px = int(x(0)) + 1; px < int(x(3)); ++px) {
        const QRgb c = rgbAt(img, px, cutY);
        if (c == (QColor(0x80, 0x80, 0x80).rgb() & 0xFFFFFF))
            ++dashes;
        else if (c == 0xFFFFFFu)
            ++gaps;
    }
    EXPECT_GT(dashes, 20);
    EXPECT_GT(gaps, 20);
    // Rows with values get no cut line.
    EXPECT_EQ(rgbAt(img, x(2) + 30, std::floor(y(1) + layout.rowHeight(1) / 2.0)), 0xFFFFFFu);
}

TEST(SheetLook, NumbersTooWideShowHashesAndTextRunsOn)
{
    ss::Workbook book;
    ss::Sheet& sheet = book.addSheet("S");
    sheet.setColumnWidth(0, 3);
    sheet.setNumber(0, 0, 123456789);
    sheet.setText(1, 1, "一段很长的文字会延伸到右边的空单元格里");
    CellPresenter p(book);
    const SheetLayout layout(sheet, 7);
    const SheetRenderer renderer(layout, p);
    QImage a(400, 80, QImage::Format_RGB32), b(400, 80, QImage::Format_RGB32);
    a.fill(Qt::white);
    b.fill(Qt::white);
    {
        QPainter painter(&a);
        renderer.paint(painter, {0, 0, 2, 4}, QPointF(0, 0), {});
    }
    // The same sheet with the cell holding hashes as text.
    ss::Workbook book2;
    ss::Sheet& sheet2 = book2.addSheet("S");
    sheet2.setColumnWidth(0, 3);
    ss::CellStyle right;
    right.alignment.horizontal = ss::HAlign::Right;
    // Takes as many # as fit in column A's pixel width less 5, measured in the default font. Drawn
    // right-aligned as text, they must give exactly the same image as the number.
    const int hashes = int((layout.columnWidth(0) - 5) / QFontMetricsF(CellPresenter::qtFont({})).horizontalAdvance('#'));
    sheet2.setText(0, 0, std::string(std::size_t(hashes), '#'), book2.styles().intern(right));
    sheet2.setText(1, 1, "一段很长的文字会延伸到右边的空单元格里");
    CellPresenter p2(book2);
    const SheetLayout layout2(sheet2, 7);
    {
        QPainter painter(&b);
        SheetRenderer(layout2, p2).paint(painter, {0, 0, 2, 4}, QPointF(0, 0), {});
    }
    // Pixel-for-pixel equality shows the number was replaced by that row of hashes, right-aligned.
    EXPECT_EQ(a, b);
    // The long text is drawn across C2 and D2, and the gridlines it crosses are gone.
    const int gx = layout.columnWidth(0) + layout.columnWidth(1) - 1;
    bool inkRight = false;
    for (int px = gx + 2; px < gx + 60; ++px) {
        // Rows 21 to 38 lie inside row index 1 when rows have the default height of 20 px.
        for (int py = 21; py < 39; ++py)
            inkRight = inkRight || isDark(a.pixel(px, py) & 0xFFFFFF);
    }
    EXPECT_TRUE(inkRight);
    // The text runs over the B|C gridline, so that pixel is not grid-coloured.
    EXPECT_NE(a.pixel(gx, 22) & 0xFFFFFF, QColor(0xD4, 0xD4, 0xD4).rgb() & 0xFFFFFF);
}

TEST(SheetViewTest, ThreeHundredThousandRowsScrollAndSelect)
{
    auto book = makeStripsBook({100000, 1, 6});
    const ss::Sheet& sheet = book->sheet(0);
    CellPresenter presenter(*book);
    const SheetLayout layout(sheet, presenter.maxDigitWidth(), autoHeight(presenter, sheet));
    // The strips book's last used row is 299998, which Ctrl+End must reach.
    ASSERT_EQ(layout.usedRange()->lastRow, 299998u);

    SheetView view;
    view.resize(800, 500);
    view.setSheet(&layout, &presenter);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    // Ctrl+End jumps to the last used cell and scrolls it into view, so the first visible row must
    // then be past 299900.
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view.currentCell(), (ss::CellRef{299998, 5}));
    const ss::Range vis = view.visibleArea();
    EXPECT_GT(vis.firstRow, 299900u);
    EXPECT_TRUE(vis.contains(299998, 5));
    // Painting the end of the sheet draws its values.
    QImage img(view.viewport()->size(), QImage::Format_RGB32);
    view.viewport()->render(&img);
    // cellRect maps the cell to viewport pixels. It must be non-empty, that is on screen, before
    // the middle of its row is scanned for ink.
    const QRect cell = view.cellRect({299998, 2});
    ASSERT_FALSE(cell.isEmpty());
    bool ink = false;
    for (int px = cell.left() + 2; px < cell.right() - 2; ++px)
        ink = ink || isDark(img.pixel(px, cell.center().y()) & 0xFFFFFF);
    EXPECT_TRUE(ink);

    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view.currentCell(), (ss::CellRef{0, 0}));
    EXPECT_EQ(view.topRow(), 0u);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cellRect({2, 1}).center());
    EXPECT_EQ(view.currentCell(), (ss::CellRef{2, 1}));
    // Page Down scrolls by more than 10 rows and takes the current cell with it.
    QTest::keyClick(&view, Qt::Key_PageDown);
    EXPECT_GT(view.topRow(), 10u);
    EXPECT_GT(view.currentCell().row, 12u);
}

TEST(SheetViewTest, MergedCellsSelectAsOne)
{
    auto book = makeStripsBook({3, 2, 6});
    CellPresenter presenter(*book);
    const SheetLayout layout(book->sheet(0), presenter.maxDigitWidth());
    SheetView view;
    view.resize(800, 400);
    view.setSheet(&layout, &presenter);
    view.show();
    // A click on the title's right half selects the merged title, anchored at A1.
    const QRect title = view.cellRect({0, 0});
    // The title cell's rectangle spans columns A to F, the width of the whole merge.
    EXPECT_EQ(title.width(), int(layout.columnSpan(0, 6)));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(title.right() - 5, title.center().y()));
    EXPECT_EQ(view.currentCell(), (ss::CellRef{0, 0}));
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.currentCell(), (ss::CellRef{1, 0}));
    QTest::keyClick(&view, Qt::Key_Up);
    QTest::keyClick(&view, Qt::Key_Right);
    // Right from the title leaves the whole merged range.
    EXPECT_EQ(view.currentCell(), (ss::CellRef{0, 6}));
}
