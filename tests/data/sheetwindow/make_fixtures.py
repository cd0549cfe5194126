#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Qelvo developers
#
# Writes formats.xlsx, the spreadsheet window's fixture: a payslip header as a spreadsheet program
# saves it (built-in number formats by id, merged title, border styles, fills, widths, heights).
# Run with Debian's python3 (python3-openpyxl).
import datetime
import os

import openpyxl
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side

wb = openpyxl.Workbook()
ws = wb.active
ws.title = "工资条"
ws["A1"] = "二〇二四年一月工资条"
ws.merge_cells("A1:E1")
ws["A1"].font = Font(name="宋体", size=16, bold=True)
ws["A1"].alignment = Alignment(horizontal="center", vertical="center")
ws.row_dimensions[1].height = 30
for col, caption in zip("ABCDE", ["姓名", "日期", "应发", "比例", "备注"]):
    c = ws[col + "2"]
    c.value = caption
    c.fill = PatternFill("solid", fgColor="FFD9E1F2")
    c.border = Border(bottom=Side(style="medium", color="FF0000FF"))
ws["A3"] = "张三"
ws["B3"] = datetime.date(2024, 1, 31)
ws["B3"].number_format = "yyyy/m/d"
ws["C3"] = 12345.678
ws["C3"].number_format = "#,##0.00"
ws["D3"] = 0.0825
ws["D3"].number_format = "0.00%"
ws["E3"] = "说明文字很长会写到右边去"
ws["C3"].border = Border(left=Side(style="thin"), right=Side(style="double"), top=Side(style="dashed"),
                         bottom=Side(style="thick"))
ws.column_dimensions["A"].width = 12.7109375
ws.column_dimensions["E"].width = 20.7109375
wb.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "formats.xlsx"))
