// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/workbook.h"

#include <memory>
#include <string>

// A strips workbook as the payslip run leaves it: for every employee a copy of the header rows,
// the employee's row, then one empty row. The header carries what payslips carry: a merged,
// bold, filled title over the columns when there are two header rows or more, then a bordered
// row of captions; the employee row has bordered numbers with two decimals and thousands
// separators, a date and a Chinese name.
struct StripsShape {
    int employees = 10;
    int headerRows = 1;
    int columns = 6;
};

inline std::unique_ptr<ss::Workbook> makeStripsBook(const StripsShape& shape)
{
    auto book = std::make_unique<ss::Workbook>();
    ss::Sheet& sheet = book->addSheet("Sheet1");
    ss::CellStyle border;
    ss::BorderLine thin{ss::BorderStyle::Thin, ss::kAutoColor};
    border.borders = {thin, thin, thin, thin};
    ss::CellStyle caption = border;
    caption.font.bold = true;
    caption.fill = {ss::FillPattern::Solid, ss::rgb(0xDD, 0xEB, 0xF7), ss::kAutoColor};
    caption.alignment.horizontal = ss::HAlign::Center;
    ss::CellStyle title = caption;
    title.font.size = 14;
    title.fill.fgColor = ss::rgb(0xFF, 0xF2, 0xCC);
    ss::CellStyle money = border;
    money.numberFormat = "#,##0.00";
    ss::CellStyle date = border;
    date.numberFormat = "yyyy-mm-dd";
    const ss::StyleId sBorder = book->styles().intern(border);
    const ss::StyleId sCaption = book->styles().intern(caption);
    const ss::StyleId sTitle = book->styles().intern(title);
    const ss::StyleId sMoney = book->styles().intern(money);
    const ss::StyleId sDate = book->styles().intern(date);

    const int h = shape.headerRows;
    const int period = h + 2;
    for (ss::ColIndex c = 0; c < ss::ColIndex(shape.columns); ++c)
        sheet.setColumnWidth(c, c == 0 ? 12.7109375 : 10.7109375);
    for (int i = 0; i < shape.employees; ++i) {
        const ss::RowIndex top = ss::RowIndex(i * period);
        for (int k = 0; k < h; ++k) {
            const ss::RowIndex r = top + ss::RowIndex(k);
            const bool isTitle = k + 1 < h && k == 0;
            for (ss::ColIndex c = 0; c < ss::ColIndex(shape.columns); ++c) {
                if (isTitle && c == 0)
                    sheet.setText(r, c, "工资条", sTitle);
                else if (isTitle)
                    sheet.setEmpty(r, c, sTitle);
                else
                    sheet.setText(r, c, c == 0 ? "姓名" : c == 1 ? "发放日期" : "项目" + std::to_string(c), sCaption);
            }
            if (isTitle)
                sheet.addMerge({r, 0, r, ss::ColIndex(shape.columns - 1)});
        }
        const ss::RowIndex er = top + ss::RowIndex(h);
        sheet.setText(er, 0, "员工" + std::to_string(i + 1), sBorder);
        sheet.setNumber(er, 1, 45306 + i % 28, sDate); // 2024-01-15 onwards
        for (ss::ColIndex c = 2; c < ss::ColIndex(shape.columns); ++c)
            sheet.setNumber(er, c, 1234.5 * double(c) + i, sMoney);
    }
    return book;
}
